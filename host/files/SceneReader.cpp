#include "host/files/SceneReader.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace {

// The deepest level a scene may give; deeper is a typing error, not a hierarchy.
const long long kMaxDepth = 1000000;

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
    return leading + exponent < 0;
}

// The line and column (from 1, in bytes) of an offset in the text.
std::string LineAndColumn(const std::string& text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The selection of the object being read, kept aside until the object ends:
// its indices can be checked only once the vertices and faces are known.
struct PendingSelection {
    std::vector<int> vertices;
    std::vector<int> faces;
    std::vector<std::pair<int, int>> lines;
};

class SceneHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SceneHandler> {
public:
    SceneHandler(const std::string& text, rapidjson::InsituStringStream& stream, NameToHost toHost,
                 HostDocument* document, std::vector<std::string>* warnings)
        : text(text), stream(stream), toHost(toHost), document(document), warnings(warnings) {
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
    bool RawNumber(const char* chars, rapidjson::SizeType length, bool) {
        const Slot slot = Expected();
        switch (slot) {
            case Slot::Coordinate: {
                float value = 0.0f;
                if (!ReadFloatText(chars, length, &value)) {
                    return Fail(Location(0), std::string(chars, length) + " is outside the 32-bit float range");
                }
                return Store(value);
            }
            case Slot::VertexIndex:
            case Slot::LineIndex: {
                long long value = 0;
                const IntegerText read = ReadInteger(chars, length, &value);
                if (read == IntegerText::Fraction) return Refuse(slot, 0);
                if (read == IntegerText::TooLarge || value < 0 || value > INT_MAX) {
                    return Fail(Location(0), "index " + std::string(chars, length) + " out of range");
                }
                return StoreIndex(int(value));
            }
            case Slot::Current: {
                long long value = 0;
                const IntegerText read = ReadInteger(chars, length, &value);
                if (read == IntegerText::Fraction) return Refuse(slot, 0);
                if (read == IntegerText::TooLarge || value < INT_MIN || value > INT_MAX) {
                    return Fail(Location(0), std::string(chars, length) + " does not fit in a 32-bit index");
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
        const std::string name(chars, length);
        return Fail(Path() + (top.kind == Kind::Scene ? name : "." + name) + At(0), "unknown field");
    }

    bool StartObject() {
        const Slot slot = Expected();
        switch (slot) {
            case Slot::SceneObject: return Open(Kind::Scene);
            case Slot::ObjectSlot:
                document->objects.push_back(std::make_unique<HostObject>());
                object = document->objects.back().get();
                selection = PendingSelection();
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
                    object->vertices.emplace_back();
                    target = &object->vertices.back().x;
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
                indexList = stack.back().pending == Field::SelectVertices ? &selection.vertices : &selection.faces;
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
        if (top.kind == Kind::Face) object->faces.endFace();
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

    // An index of a face or a selection; checked against the object once it ends.
    bool StoreIndex(int value) {
        Frame& top = stack.back();
        switch (top.kind) {
            case Kind::Face: object->faces.addPoint(value); break;
            case Kind::Indices: indexList->push_back(value); break;
            default:
                if (top.count >= 2) return Fail(Path() + At(0), "expected [face, edge]");
                if (top.count == 0) {
                    selection.lines.push_back({value, 0});
                } else {
                    selection.lines.back().second = value;
                }
        }
        return Done();
    }

    bool Open(Kind kind) {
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

    // The indices of the object just read against its vertices and faces,
    // then its depth against the object before it.
    bool FinishObject() {
        const int vertexCount = int(object->vertices.size());
        const int faceCount = int(object->faces.size());
        const std::string at = Path();
        for (int f = 0; f < faceCount; ++f) {
            const HostFaceList::Face face = object->faces[f];
            for (size_t p = 0; p < face.size(); ++p) {
                if (face[p] >= vertexCount) {
                    return Fail(at + ".faces" + Index(f) + Index(int(p)), OutOfRange(face[p], vertexCount, "vertices"));
                }
            }
        }
        for (size_t i = 0; i < selection.vertices.size(); ++i) {
            const int vertex = selection.vertices[i];
            if (vertex >= vertexCount) {
                return Fail(at + ".select.vertices" + Index(int(i)), OutOfRange(vertex, vertexCount, "vertices"));
            }
            object->selectedVertices.insert(vertex);
        }
        for (size_t i = 0; i < selection.faces.size(); ++i) {
            const int face = selection.faces[i];
            if (face >= faceCount)
                return Fail(at + ".select.faces" + Index(int(i)), OutOfRange(face, faceCount, "faces"));
            object->selectedFaces.insert(face);
        }
        object->selectedLines.reserve(selection.lines.size());
        for (size_t i = 0; i < selection.lines.size(); ++i) {
            const std::pair<int, int> line = selection.lines[i];
            const std::string lineAt = at + ".select.lines" + Index(int(i));
            if (line.first >= faceCount) return Fail(lineAt + "[0]", OutOfRange(line.first, faceCount, "faces"));
            const int edges = int(object->faces[line.first].size());
            if (line.second >= edges) return Fail(lineAt + "[1]", OutOfRange(line.second, edges, "edges"));
            object->selectedLines.insert(line);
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
    std::string Path() const {
        std::string path;
        for (size_t i = 2; i < stack.size(); ++i) {
            if (stack[i].field) {
                if (stack[i - 1].kind != Kind::Scene) path += ".";
                path += stack[i].field;
            } else {
                path += Index(stack[i].index);
            }
        }
        return path;
    }

    // Where the value being read is: the container's path and the value's own
    // field or index, then the line and column of the text `back` bytes
    // before the reader's position.
    std::string Location(size_t back) const {
        const Frame& top = stack.back();
        std::string path = Path();
        if (top.kind == Kind::Scene || top.kind == Kind::Object || top.kind == Kind::Select) {
            if (top.kind != Kind::Scene) path += ".";
            path += PendingName(top);
        } else if (top.kind != Kind::Top) {
            path += Index(top.count);
        }
        return path + At(back);
    }

    std::string At(size_t back) const {
        const size_t offset = stream.Tell();
        return " (" + LineAndColumn(text, offset >= back ? offset - back : 0) + ")";
    }

    bool Refuse(Slot slot, size_t back) { return Fail(Location(back), Expectation(slot)); }

    bool Fail(const std::string& where, const std::string& reason) {
        const bool located = !where.empty() && where[0] != ' ';
        error = (located ? where : "scene" + where) + ": " + reason;
        return false;
    }

    const std::string& text;                // the scene text, for line and column
    rapidjson::InsituStringStream& stream;  // the reader's position in its copy
    NameToHost toHost;                      // the name conversion
    HostDocument* document;                 // filled as the text is read
    std::vector<std::string>* warnings;     // what the reader says of odd parts
    std::vector<Frame> stack;               // open containers, innermost last
    HostObject* object = nullptr;           // the object being read
    float* target = nullptr;                // the triple being read
    std::vector<int>* indexList = nullptr;  // the selection list being read
    PendingSelection selection;             // the selection of the object being read
    int previous = -1;                      // index of the last object read, -1 before the first
    std::string error;                      // what stopped the reading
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
    // Read in place in a copy: the numbers are handed over where they stand,
    // not copied out one by one, and the text stays as given for the messages.
    std::vector<char> copy(text.c_str(), text.c_str() + text.size() + 1);
    rapidjson::InsituStringStream stream(copy.data());
    SceneHandler handler(text, stream, toHost, &read, &said);
    rapidjson::Reader reader;
    const rapidjson::ParseResult parsed =
        reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                     rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag>(stream, handler);
    if (!parsed) {
        *error = handler.Error().empty() ? SyntaxError(text, parsed.Code(), parsed.Offset()) : handler.Error();
        return 0;
    }
    // A NUL inside the text would end the reader early.
    if (stream.Tell() < text.size()) {
        *error = "scene: not valid JSON at " + LineAndColumn(text, stream.Tell()) + ": a NUL character";
        return 0;
    }
    *document = std::move(read);
    warnings->insert(warnings->end(), said.begin(), said.end());
    return 1;
}
