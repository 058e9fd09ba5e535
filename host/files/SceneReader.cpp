#include "host/files/SceneReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {

// The deepest level a scene may give; deeper is a typing error, not a hierarchy.
const long long kMaxDepth = 1000000;
// The most arrays and objects open at once: a scene itself needs seven, and a
// value read over is not kept, but the reader holds one entry per level.
const size_t kMaxNesting = 64;
// The most bytes of a key or a number a reason repeats.
const size_t kEchoLength = 40;
// A UTF-8 byte-order mark, which editors on Windows put before the text.
const char kByteOrderMark[] = "\xEF\xBB\xBF";
// The parser checks a whole UTF-8 sequence once it has read its lead byte:
// a text that ends on a lead byte is read up to three bytes past its end.
const size_t kCopyPadding = 4;

// What a container of the scene text is.
enum class Kind {
    Top,       // outside the scene's outer object
    Scene,     // the outer object: current, objects
    Objects,   // the object slots
    Object,    // one object's fields
    Floats,    // three floats: scaling, rotation, translation or a vertex
    Vertices,  // an object's vertices
    Faces,     // an object's faces
    Face,      // one face's vertex indices
    Select,    // an object's selection lists
    Indices,   // selected vertices or faces
    Lines,     // selected lines
    Line,      // one selected line: [face, edge]
    Skipped,   // a value read over (an object's "global")
};

// What the next value read must be, from the container it is in and its field.
enum class Slot {
    SceneObject,
    Current,
    ObjectList,
    ObjectSlot,
    Name,
    Depth,
    Triple,
    Coordinate,
    VertexList,
    FaceList,
    FaceArray,
    VertexIndex,
    Selection,
    IndexList,
    LineList,
    LinePair,
    LineIndex,
    Any,
};

// The fields a scene, an object and a selection may have.
enum class Field {
    None,
    Current,
    Objects,
    Name,
    Depth,
    Scaling,
    Rotation,
    Translation,
    Vertices,
    Faces,
    Select,
    Global,
    SelectVertices,
    SelectFaces,
    SelectLines,
};

struct FieldName {
    Kind container;  // the container the field belongs to
    const char* name;
    Field field;
};

const FieldName kFields[] = {
    {Kind::Scene, "current", Field::Current},
    {Kind::Scene, "objects", Field::Objects},
    {Kind::Object, "name", Field::Name},
    {Kind::Object, "depth", Field::Depth},
    {Kind::Object, "scaling", Field::Scaling},
    {Kind::Object, "rotation", Field::Rotation},
    {Kind::Object, "translation", Field::Translation},
    {Kind::Object, "vertices", Field::Vertices},
    {Kind::Object, "faces", Field::Faces},
    {Kind::Object, "select", Field::Select},
    {Kind::Object, "global", Field::Global},
    {Kind::Select, "vertices", Field::SelectVertices},
    {Kind::Select, "faces", Field::SelectFaces},
    {Kind::Select, "lines", Field::SelectLines},
};

// One open container, innermost last on the reader's stack.
struct Frame {
    Kind kind;
    const char* field;  // the field whose value it is, or null for an array element
    int index;          // its index in the enclosing array
    int count;          // values read in it so far
    unsigned seen;      // fields given so far, one bit per Field (objects only)
    Field pending;      // the field whose value comes next (objects only)
};

// How a number's text reads as an integer.
enum class IntegerText { Integer, Fraction, TooLarge };

IntegerText ReadInteger(const char* text, size_t length, long long* out) {
    const std::from_chars_result read = std::from_chars(text, text + length, *out);
    if (read.ec != std::errc()) return IntegerText::TooLarge;
    // The digits stopped at a point or an exponent.
    return read.ptr == text + length ? IntegerText::Integer : IntegerText::Fraction;
}

// Whether a JSON number's text is below 1 in magnitude (zero included):
// the decimal exponent of its first significant digit is negative.
bool BelowOne(const char* text, size_t length) {
    const char* end = text + length;
    const char* p = text + (*text == '-' ? 1 : 0);
    long long integerDigits = 0;    // digits before the point, from the first significant one
    long long zerosAfterPoint = 0;  // zeros after the point before the first significant digit
    bool found = false;
    bool fraction = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraction = true;
        } else if (!fraction) {
            if (found || *p != '0') {
                found = true;
                ++integerDigits;
            }
        } else if (!found) {
            if (*p == '0') {
                ++zerosAfterPoint;
            } else {
                found = true;
            }
        }
    }
    if (!found) return true;
    const long long leading = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    long long exponent = 0;
    if (p < end && std::from_chars(p + 1 + (p[1] == '+'), end, exponent).ec != std::errc()) {
        return p[1] == '-';  // an exponent too large to hold decides on its own
    }
    return exponent < -leading;  // leading + exponent < 0, without overflow at the largest exponent
}

bool StartsWithByteOrderMark(const std::string& text) { return text.compare(0, 3, kByteOrderMark) == 0; }

// The line and column (from 1, in bytes) of an offset in the text; a
// byte-order mark is no part of the first line.
std::string LineAndColumn(const std::string& text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1;
    size_t lineStart = StartsWithByteOrderMark(text) && offset >= 3 ? 3 : 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as a reason repeats it: its head and tail when it is long.
std::string NumberEcho(const char* chars, size_t length) {
    if (length <= kEchoLength) return std::string(chars, length);
    return std::string(chars, 24) + "..." + std::string(chars + length - 12, 12);
}

bool PlainWord(const char* chars, size_t length) {
    if (length == 0 || length > kEchoLength || IsDigit(chars[0])) return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = chars[i];
        if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') return false;
    }
    return true;
}

// A key as a step of a path: `.name` for a plain word (`name` at the start
// of the path), otherwise `["..."]` with control characters and lone
// surrogates escaped and at most kEchoLength bytes of it given, the rest
// shown as `...` after the quote: the reason stays one short line, whatever
// the key holds.
std::string KeyStep(const char* chars, size_t length, bool first) {
    if (PlainWord(chars, length)) return (first ? "" : ".") + std::string(chars, length);
    std::string step = "[\"";
    size_t i = 0;
    while (i < length) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        const size_t n = std::min(length - i, size_t(c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4));
        if (i + n > kEchoLength) break;
        const unsigned next = n > 1 ? static_cast<unsigned char>(chars[i + 1]) & 0x3Fu : 0;
        const unsigned code = n == 2 ? (c & 0x1Fu) << 6 | next
                              : n == 3 ? (c & 0x0Fu) << 12 | next << 6 | (static_cast<unsigned char>(chars[i + 2]) & 0x3Fu)
                                       : c;
        // Below U+0020, U+007F to U+009F (a lone byte past 0x7F only in a text the parser refused), surrogates.
        const bool escaped = n == 1   ? c < 0x20 || c >= 0x7F
                             : n == 2 ? code < 0xA0
                                      : n == 3 && code >= 0xD800 && code < 0xE000;
        if (escaped) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", code);
            step += hex;
        } else {
            if (c == '"' || c == '\\') step += '\\';
            step.append(chars + i, n);
        }
        i += n;
    }
    return step + (i < length ? "\"...]" : "\"]");
}

// The escape of the lone surrogate in the string whose opening quote is at
// `quote`, or the quote when it has none: the parser has checked that every
// high surrogate has its low one, so a low one alone is the lone one.
size_t LoneSurrogateEscape(const std::string& text, size_t quote) {
    for (size_t i = quote + 1; i + 5 < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\') continue;
        if (text[i + 1] != 'u') {
            ++i;
            continue;
        }
        unsigned code = 0;
        std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
        if (code >= 0xDC00 && code <= 0xDFFF) return i;
        i += code >= 0xD800 && code <= 0xDBFF ? 11 : 5;
    }
    return quote;
}

// Whether UTF-8 text from the parser holds a surrogate, which it lets an
// escape give (as ED A0..BF ..) although UTF-8 has no such character.
bool HoldsSurrogate(const char* chars, size_t length) {
    for (size_t i = 0; i + 1 < length; ++i) {
        if (static_cast<unsigned char>(chars[i]) == 0xED && static_cast<unsigned char>(chars[i + 1]) >= 0xA0)
            return true;
    }
    return false;
}

// A number whose digits the parser's double cannot hold: more than about 308
// before the point, or an exponent past 308. The parser refuses it; the
// reader reads it as written while the parser is shown a 0 in its place.
struct LongNumber {
    size_t offset;  // where it starts in the text
    size_t length;  // its bytes
};

// The numbers of the text that the parser would refuse as too big, found the
// way the parser goes over strings, up to the end or a NUL.
std::vector<LongNumber> FindLongNumbers(const std::string& text) {
    std::vector<LongNumber> found;
    const size_t end = std::strlen(text.c_str());
    size_t i = StartsWithByteOrderMark(text) ? 3 : 0;
    while (i < end) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < end && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c != '-' && !IsDigit(c)) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (c == '-') ++i;
        const size_t integer = i;
        while (i < end && IsDigit(text[i])) ++i;
        const size_t integerDigits = i - integer;
        if (i < end && text[i] == '.') {
            for (++i; i < end && IsDigit(text[i]);) ++i;
        }
        size_t exponentDigits = 0;
        bool positive = false;
        if (i < end && (text[i] == 'e' || text[i] == 'E')) {
            ++i;
            positive = i >= end || text[i] != '-';
            if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
            const size_t digits = i;
            while (i < end && IsDigit(text[i])) ++i;
            exponentDigits = i - digits;
        }
        if (integerDigits > 300 || (positive && exponentDigits >= 3)) found.push_back(LongNumber{start, i - start});
    }
    return found;
}

// The largest index of a list read before the count that bounds it was
// known, and where it stands: the list is in range when this one is.
struct LargestIndex {
    int value = -1;
    size_t offset = 0;  // where in the text
    int outer = 0;      // the face of a face's point
    int inner = 0;      // its place in the face or the list
};

// A selected line read before the object's faces.
struct PendingLine {
    int face;
    int edge;
    size_t faceOffset;  // where each stands in the text
    size_t edgeOffset;
};

// The indices of the object being read that came before the vertices or
// faces they name, checked when the object ends. The selected ones are kept
// out of the object's sets until then: a set holds a flag for every index
// up to its largest.
struct PendingIndices {
    LargestIndex facePoint;          // the faces' points, against the vertices
    LargestIndex selectedVertex;     // against the vertices
    LargestIndex selectedFace;       // against the faces
    std::vector<int> vertices;       // selected vertices
    std::vector<int> faces;          // selected faces
    std::vector<PendingLine> lines;  // selected lines
};

class SceneHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SceneHandler> {
public:
    SceneHandler(const std::string& text, rapidjson::InsituStringStream& stream, NameToHost toHost,
                 const std::vector<LongNumber>& longNumbers, HostDocument* document, std::vector<std::string>* warnings)
        : text(text), stream(stream), toHost(toHost), longNumbers(longNumbers), document(document), warnings(warnings) {
        stack.reserve(16);
        stack.push_back(Frame{Kind::Top, nullptr, 0, 0, 0, Field::None});
    }

    const std::string& Error() const { return error; }

    bool Null() {
        const Slot slot = Expected();
        if (slot == Slot::ObjectSlot) {
            document->objects.emplace_back();
            return Done();
        }
        return slot == Slot::Any ? Done() : Refuse(slot, 4);
    }

    bool Bool(bool value) { return Expected() == Slot::Any ? Done() : Refuse(Expected(), value ? 4 : 5); }

    bool String(const char* chars, rapidjson::SizeType length, bool) {
        // The reader calls this with its position still at the opening quote.
        const Slot slot = Expected();
        if (slot == Slot::Name) {
            if (HoldsSurrogate(chars, length)) {
                const size_t escape = LoneSurrogateEscape(text, stream.Tell());
                return Fail(ValuePath() + AtOffset(escape),
                            text.substr(escape, 6) + " is a lone surrogate, not a character");
            }
            if (!toHost(std::string(chars, length), &object->name)) {
                return Fail(Location(0), "has characters outside the host's character set");
            }
            return Done();
        }
        if (slot == Slot::Coordinate) {
            // Values that are not finite are written as these strings, so that they read back.
            const float infinity = std::numeric_limits<float>::infinity();
            float value = 0.0f;
            if (length == 3 && std::memcmp(chars, "NaN", 3) == 0) {
                value = std::numeric_limits<float>::quiet_NaN();
            } else if (length == 8 && std::memcmp(chars, "Infinity", 8) == 0) {
                value = infinity;
            } else if (length == 9 && std::memcmp(chars, "-Infinity", 9) == 0) {
                value = -infinity;
            } else {
                return Fail(Location(0), "expected a number (or \"NaN\", \"Infinity\", \"-Infinity\")");
            }
            return Store(value);
        }
        return slot == Slot::Any ? Done() : Refuse(slot, 0);
    }

    // The reader calls this with its position still at the number's start.
    bool RawNumber(const char* chars, rapidjson::SizeType given, bool) {
        size_t length = given;
        while (nextLong < longNumbers.size() && longNumbers[nextLong].offset < stream.Tell()) ++nextLong;
        if (nextLong < longNumbers.size() && longNumbers[nextLong].offset == stream.Tell()) {
            chars = text.data() + longNumbers[nextLong].offset;
            length = longNumbers[nextLong].length;
            ++nextLong;
        }
        const Slot slot = Expected();
        switch (slot) {
            case Slot::Coordinate: {
                float value = 0.0f;
                if (!ReadFloatText(chars, length, &value)) {
                    return Fail(Location(0), NumberEcho(chars, length) + " is outside the 32-bit float range");
                }
                return Store(value);
            }
            case Slot::VertexIndex:
            case Slot::LineIndex: {
                long long value = 0;
                const IntegerText read = ReadInteger(chars, length, &value);
                if (read == IntegerText::Fraction) return Refuse(slot, 0);
                if (read == IntegerText::TooLarge || value < 0 || value > INT_MAX) {
                    return Fail(Location(0), "index " + NumberEcho(chars, length) + " out of range");
                }
                return StoreIndex(int(value));
            }
            case Slot::Current: {
                long long value = 0;
                const IntegerText read = ReadInteger(chars, length, &value);
                if (read == IntegerText::Fraction) return Refuse(slot, 0);
                if (read == IntegerText::TooLarge || value < INT_MIN || value > INT_MAX) {
                    return Fail(Location(0), NumberEcho(chars, length) + " does not fit in a 32-bit index");
                }
                document->current = int(value);
                return Done();
            }
            case Slot::Depth: {
                long long value = 0;
                if (ReadInteger(chars, length, &value) != IntegerText::Integer || value < 0 || value > kMaxDepth) {
                    return Refuse(slot, 0);
                }
                object->depth = int(value);
                return Done();
            }
            case Slot::Any: return Done();
            default: return Refuse(slot, 0);
        }
    }

    bool Key(const char* chars, rapidjson::SizeType length, bool) {
        Frame& top = stack.back();
        if (top.kind == Kind::Skipped) return true;
        for (const FieldName& field : kFields) {
            if (field.container != top.kind || std::strlen(field.name) != length ||
                std::memcmp(field.name, chars, length) != 0) {
                continue;
            }
            const unsigned bit = 1u << unsigned(field.field);
            top.pending = field.field;
            if (top.seen & bit) return Fail(Location(0), "given twice");
            top.seen |= bit;
            return true;
        }
        top.pending = Field::None;
        return Fail(Path() + KeyStep(chars, length, top.kind == Kind::Scene) + At(0), "unknown field");
    }

    bool StartObject() {
        const Slot slot = Expected();
        switch (slot) {
            case Slot::SceneObject: return Open(Kind::Scene);
            case Slot::ObjectSlot:
                document->objects.push_back(std::make_unique<HostObject>());
                object = document->objects.back().get();
                pending = PendingIndices();
                return Open(Kind::Object);
            case Slot::Selection: return Open(Kind::Select);
            case Slot::Any: return Open(Kind::Skipped);
            default: return Refuse(slot, 0);
        }
    }

    bool StartArray() {
        const Slot slot = Expected();
        switch (slot) {
            case Slot::ObjectList: return Open(Kind::Objects);
            case Slot::Triple: {
                const Field field = stack.back().pending;
                if (stack.back().kind == Kind::Vertices) {
                    std::vector<Point3>& vertices = object->vertices.edit();
                    vertices.emplace_back();
                    target = &vertices.back().x;
                } else {
                    target = field == Field::Scaling    ? &object->scaling.x
                             : field == Field::Rotation ? &object->rotation.yaw
                                                        : &object->translation.x;
                }
                return Open(Kind::Floats);
            }
            case Slot::VertexList: return Open(Kind::Vertices);
            case Slot::FaceList: return Open(Kind::Faces);
            case Slot::FaceArray: return Open(Kind::Face);
            case Slot::IndexList:
                selectingVertices = stack.back().pending == Field::SelectVertices;
                return Open(Kind::Indices);
            case Slot::LineList: return Open(Kind::Lines);
            case Slot::LinePair: return Open(Kind::Line);
            case Slot::Any: return Open(Kind::Skipped);
            default: return Refuse(slot, 0);
        }
    }

    bool EndArray(rapidjson::SizeType) {
        const Frame& top = stack.back();
        if (top.kind == Kind::Floats && top.count != 3) return Fail(Path() + At(0), "expected an array of 3 numbers");
        if (top.kind == Kind::Line && top.count != 2) return Fail(Path() + At(0), "expected [face, edge]");
        if (top.kind == Kind::Face) object->faces.edit().endFace();
        return Close();
    }

    bool EndObject(rapidjson::SizeType) {
        if (stack.back().kind == Kind::Object && !FinishObject()) return false;
        return Close();
    }

private:
    // The slot of the value about to be read.
    Slot Expected() const {
        const Frame& top = stack.back();
        switch (top.kind) {
            case Kind::Top: return Slot::SceneObject;
            case Kind::Scene: return top.pending == Field::Current ? Slot::Current : Slot::ObjectList;
            case Kind::Objects: return Slot::ObjectSlot;
            case Kind::Object:
                switch (top.pending) {
                    case Field::Name: return Slot::Name;
                    case Field::Depth: return Slot::Depth;
                    case Field::Vertices: return Slot::VertexList;
                    case Field::Faces: return Slot::FaceList;
                    case Field::Select: return Slot::Selection;
                    case Field::Global: return Slot::Any;
                    default: return Slot::Triple;
                }
            case Kind::Floats: return Slot::Coordinate;
            case Kind::Vertices: return Slot::Triple;
            case Kind::Faces: return Slot::FaceArray;
            case Kind::Face: return Slot::VertexIndex;
            case Kind::Select: return top.pending == Field::SelectLines ? Slot::LineList : Slot::IndexList;
            case Kind::Indices: return Slot::VertexIndex;
            case Kind::Lines: return Slot::LinePair;
            case Kind::Line: return Slot::LineIndex;
            case Kind::Skipped: return Slot::Any;
        }
        return Slot::Any;
    }

    static const char* Expectation(Slot slot) {
        switch (slot) {
            case Slot::SceneObject: return "expected an object";
            case Slot::Current: return "expected an integer";
            case Slot::ObjectList: return "expected an array";
            case Slot::ObjectSlot: return "expected an object or null";
            case Slot::Name: return "expected a string";
            case Slot::Depth: return "expected a depth of 0 to 1000000";
            case Slot::Triple: return "expected an array of 3 numbers";
            case Slot::Coordinate: return "expected a number";
            case Slot::VertexList: return "expected an array of points";
            case Slot::FaceList: return "expected an array of faces";
            case Slot::FaceArray: return "expected an array of vertex indices";
            case Slot::VertexIndex: return "expected an integer";
            case Slot::Selection: return "expected an object";
            case Slot::IndexList: return "expected an array";
            case Slot::LineList: return "expected an array";
            case Slot::LinePair: return "expected [face, edge]";
            case Slot::LineIndex: return "expected an integer";
            case Slot::Any: return "";
        }
        return "";
    }

    // A float of the triple being read.
    bool Store(float value) {
        Frame& top = stack.back();
        if (top.count >= 3) return Fail(Path() + At(0), "expected an array of 3 numbers");
        target[top.count] = value;
        return Done();
    }

    // An index of a face or a selection: checked here when the count it is
    // bounded by is known, else noted and checked when the object ends.
    bool StoreIndex(int value) {
        const Frame& top = stack.back();
        const size_t at = stream.Tell();
        switch (top.kind) {
            case Kind::Face:
                if (!Known(Field::Vertices)) {
                    Note(&pending.facePoint, value, at, top.index, top.count);
                } else if (value >= int(object->vertices.size())) {
                    return Fail(Location(0), OutOfRange(value, int(object->vertices.size()), "vertices"));
                }
                object->faces.edit().addPoint(value);
                break;
            case Kind::Indices: {
                const Field bound = selectingVertices ? Field::Vertices : Field::Faces;
                if (!Known(bound)) {
                    Note(selectingVertices ? &pending.selectedVertex : &pending.selectedFace, value, at, 0, top.count);
                    (selectingVertices ? pending.vertices : pending.faces).push_back(value);
                    break;
                }
                const int count = selectingVertices ? int(object->vertices.size()) : int(object->faces.size());
                if (value >= count)
                    return Fail(Location(0), OutOfRange(value, count, selectingVertices ? "vertices" : "faces"));
                (selectingVertices ? object->selectedVertices : object->selectedFaces).edit().insert(value);
                break;
            }
            default:
                if (top.count >= 2) return Fail(Path() + At(0), "expected [face, edge]");
                if (!Known(Field::Faces)) {
                    if (top.count == 0) {
                        pending.lines.push_back(PendingLine{value, 0, at, 0});
                    } else {
                        pending.lines.back().edge = value;
                        pending.lines.back().edgeOffset = at;
                    }
                } else if (top.count == 0) {
                    if (value >= int(object->faces.size())) {
                        return Fail(Location(0), OutOfRange(value, int(object->faces.size()), "faces"));
                    }
                    lineFace = value;
                } else {
                    const int edges = int(object->faces[lineFace].size());
                    if (value >= edges) return Fail(Location(0), OutOfRange(value, edges, "edges"));
                    object->selectedLines.edit().insert({lineFace, value});
                }
        }
        return Done();
    }

    // Whether a field of the object being read has been read whole: a field
    // is given once, and indices are read inside another field.
    bool Known(Field field) const { return (stack[3].seen & (1u << unsigned(field))) != 0; }

    static void Note(LargestIndex* largest, int value, size_t offset, int outer, int inner) {
        if (value > largest->value) *largest = LargestIndex{value, offset, outer, inner};
    }

    bool Open(Kind kind) {
        if (stack.size() > kMaxNesting) {
            return Fail(OuterSkippedPath() + At(0),
                        "arrays and objects nested more than " + std::to_string(kMaxNesting) + " deep");
        }
        const Frame& parent = stack.back();
        const bool member = parent.kind == Kind::Scene || parent.kind == Kind::Object || parent.kind == Kind::Select;
        stack.push_back(Frame{kind, member ? PendingName(parent) : nullptr, parent.count, 0, 0, Field::None});
        return true;
    }

    bool Close() {
        stack.pop_back();
        return Done();
    }

    // A value ended in the innermost container.
    bool Done() {
        ++stack.back().count;
        return true;
    }

    // The indices of the object just read that came before what bounds
    // them, then its depth against the object before it.
    bool FinishObject() {
        const int vertexCount = int(object->vertices.size());
        const int faceCount = int(object->faces.size());
        const std::string at = Path();
        const LargestIndex& point = pending.facePoint;
        if (point.value >= vertexCount) {
            return Fail(at + ".faces" + Index(point.outer) + Index(point.inner) + AtOffset(point.offset),
                        OutOfRange(point.value, vertexCount, "vertices"));
        }
        const LargestIndex& vertex = pending.selectedVertex;
        if (vertex.value >= vertexCount) {
            return Fail(at + ".select.vertices" + Index(vertex.inner) + AtOffset(vertex.offset),
                        OutOfRange(vertex.value, vertexCount, "vertices"));
        }
        const LargestIndex& face = pending.selectedFace;
        if (face.value >= faceCount) {
            return Fail(at + ".select.faces" + Index(face.inner) + AtOffset(face.offset),
                        OutOfRange(face.value, faceCount, "faces"));
        }
        for (size_t i = 0; i < pending.lines.size(); ++i) {
            const PendingLine& line = pending.lines[i];
            const std::string lineAt = at + ".select.lines" + Index(int(i));
            if (line.face >= faceCount) {
                return Fail(lineAt + "[0]" + AtOffset(line.faceOffset), OutOfRange(line.face, faceCount, "faces"));
            }
            const int edges = int(object->faces[line.face].size());
            if (line.edge >= edges) {
                return Fail(lineAt + "[1]" + AtOffset(line.edgeOffset), OutOfRange(line.edge, edges, "edges"));
            }
        }
        for (int index : pending.vertices) object->selectedVertices.edit().insert(index);
        for (int index : pending.faces) object->selectedFaces.edit().insert(index);
        if (!pending.lines.empty()) {
            HostLineSet& lines = object->selectedLines.edit();
            lines.reserve(lines.size() + pending.lines.size());
            for (const PendingLine& line : pending.lines) lines.insert({line.face, line.edge});
        }
        WarnOfDepth();
        previous = int(document->objects.size()) - 1;
        return true;
    }

    // The parent is the nearest earlier object higher up: a depth that skips
    // levels still reads, and the warning says what it became.
    void WarnOfDepth() {
        const int index = int(document->objects.size()) - 1;
        const std::string at = "objects" + Index(index) + ".depth: ";
        const std::string depth = std::to_string(object->depth);
        if (previous < 0) {
            if (object->depth > 0) {
                warnings->push_back(at + depth +
                                    " on the first object; read as a top-level object (no parent), "
                                    "its depth kept at " +
                                    depth);
            }
            return;
        }
        const int before = document->objects[previous]->depth;
        if (object->depth > before + 1) {
            warnings->push_back(at + depth + " after depth " + std::to_string(before) +
                                " skips levels; read as a child of objects" + Index(previous) + ", its depth kept at " + depth);
        }
    }

    static std::string OutOfRange(int index, int limit, const char* what) {
        return "index " + std::to_string(index) + " out of range (" + std::to_string(limit) + " " + what + ")";
    }

    static std::string Index(int index) { return "[" + std::to_string(index) + "]"; }

    static const char* PendingName(const Frame& frame) {
        for (const FieldName& field : kFields) {
            if (field.container == frame.kind && field.field == frame.pending) return field.name;
        }
        return "";
    }

    // Where the innermost container is, as a path from the scene: objects[2].vertices[7].
    std::string Path() const { return Path(stack.size()); }

    // The path of the container `levels` entries up the stack.
    std::string Path(size_t levels) const {
        std::string path;
        for (size_t i = 2; i < levels; ++i) {
            if (stack[i].field) {
                if (stack[i - 1].kind != Kind::Scene) path += ".";
                path += stack[i].field;
            } else {
                path += Index(stack[i].index);
            }
        }
        return path;
    }

    // The path of the outermost value read over, where the innermost is.
    std::string OuterSkippedPath() const {
        for (size_t i = 0; i < stack.size(); ++i) {
            if (stack[i].kind == Kind::Skipped) return Path(i + 1);
        }
        return Path();
    }

    // Where the value being read is: the container's path and the value's own
    // field or index, then the line and column of the text `back` bytes
    // before the reader's position.
    std::string Location(size_t back) const { return ValuePath() + At(back); }

    // The path of the value being read.
    std::string ValuePath() const {
        const Frame& top = stack.back();
        std::string path = Path();
        if (top.kind == Kind::Scene || top.kind == Kind::Object || top.kind == Kind::Select) {
            if (top.kind != Kind::Scene) path += ".";
            path += PendingName(top);
        } else if (top.kind != Kind::Top) {
            path += Index(top.count);
        }
        return path;
    }

    std::string At(size_t back) const {
        const size_t offset = stream.Tell();
        return AtOffset(offset >= back ? offset - back : 0);
    }

    std::string AtOffset(size_t offset) const { return " (" + LineAndColumn(text, offset) + ")"; }

    bool Refuse(Slot slot, size_t back) { return Fail(Location(back), Expectation(slot)); }

    bool Fail(const std::string& where, const std::string& reason) {
        const bool located = !where.empty() && where[0] != ' ';
        error = (located ? where : "scene" + where) + ": " + reason;
        return false;
    }

    const std::string& text;                     // the scene text, for line and column
    rapidjson::InsituStringStream& stream;       // the reader's position in its copy
    NameToHost toHost;                           // the name conversion
    const std::vector<LongNumber>& longNumbers;  // numbers the parser is shown as 0, in order
    size_t nextLong = 0;                         // the next of them to come
    HostDocument* document;                      // filled as the text is read
    std::vector<std::string>* warnings;          // what the reader says of odd parts
    std::vector<Frame> stack;                    // open containers, innermost last
    HostObject* object = nullptr;                // the object being read
    float* target = nullptr;                     // the triple being read
    bool selectingVertices = false;              // the selection list being read: vertices, else faces
    int lineFace = 0;                            // the face of the selected line being read
    PendingIndices pending;                      // what of the object being read waits for its end
    int previous = -1;                           // index of the last object read, -1 before the first
    std::string error;                           // what stopped the reading
};

// The reader's own reason for a text that is not JSON, with a hint where
// the text holds a literal JSON has no place for.
std::string SyntaxError(const std::string& text, rapidjson::ParseErrorCode code, size_t offset) {
    std::string reason = rapidjson::GetParseError_En(code);
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
    const char* at = text.c_str() + (offset < text.size() ? offset : text.size());
    if (std::strncmp(at, "NaN", 3) == 0 || std::strncmp(at, "Infinity", 8) == 0) {
        reason = "NaN and Infinity are not JSON numbers; write the strings \"NaN\", \"Infinity\" or \"-Infinity\"";
    }
    return "scene: not valid JSON at " + LineAndColumn(text, offset) + ": " + reason;
}

// One reading of the text into `read`, the numbers too long for the parser
// handed over as written; false with the reason, or with none on a first
// reading that the parser stopped at such a number.
bool ReadOnce(const std::string& text, NameToHost toHost, bool first, const std::vector<LongNumber>& longNumbers,
              HostDocument* read, std::vector<std::string>* said, std::string* reason) {
    // Read in place in a copy: the numbers are handed over where they stand,
    // not copied out one by one, and the text stays as given for the messages.
    std::vector<char> copy(text.size() + kCopyPadding, '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    for (const LongNumber& number : longNumbers) {
        copy[number.offset] = '0';
        std::memset(copy.data() + number.offset + 1, ' ', number.length - 1);
    }
    rapidjson::InsituStringStream stream(copy.data());
    if (StartsWithByteOrderMark(text)) {
        for (int i = 0; i < 3; ++i) stream.Take();
        said->push_back(
            "scene: starts with a UTF-8 byte-order mark, which JSON has no place for; read as if it were not there");
    }
    SceneHandler handler(text, stream, toHost, longNumbers, read, said);
    rapidjson::Reader reader;
    const rapidjson::ParseResult parsed =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                     rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag>(stream, handler);
    if (!parsed) {
        if (!handler.Error().empty()) {
            *reason = handler.Error();
        } else if (!first || parsed.Code() != rapidjson::kParseErrorNumberTooBig) {
            *reason = SyntaxError(text, parsed.Code(), parsed.Offset());
        }
        return false;
    }
    // A NUL inside the text would end the reader early.
    if (stream.Tell() < text.size()) {
        *reason = "scene: not valid JSON at " + LineAndColumn(text, stream.Tell()) + ": a NUL character";
        return false;
    }
    return true;
}

}  // namespace

int TakeNameBytes(const std::string& name, std::string* converted) {
    *converted = name;
    return 1;
}

bool ReadFloatText(const char* text, size_t length, float* out) {
    const std::from_chars_result read = std::from_chars(text, text + length, *out);
    if (read.ec == std::errc() && read.ptr == text + length) return true;
    if (read.ec != std::errc::result_out_of_range || !BelowOne(text, length)) return false;
    *out = text[0] == '-' ? -0.0f : 0.0f;
    return true;
}

int ReadScene(const std::string& text, NameToHost toHost, HostDocument* document, std::vector<std::string>* warnings,
              std::string* error) {
    HostDocument read;
    std::vector<std::string> said;
    std::string reason;
    bool readWhole = ReadOnce(text, toHost, true, std::vector<LongNumber>(), &read, &said, &reason);
    if (!readWhole && reason.empty()) {
        // Numbers too long for the parser: read again, with those handed over as written.
        read = HostDocument();
        said.clear();
        readWhole = ReadOnce(text, toHost, false, FindLongNumbers(text), &read, &said, &reason);
    }
    if (!readWhole) {
        *error = reason;
        return 0;
    }
    *document = std::move(read);
    warnings->insert(warnings->end(), said.begin(), said.end());
    return 1;
}
