#include "host/files/ObjReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <istream>
#include <streambuf>
#include <thread>
#include <utility>

#include "host/files/Plural.h"

// The library calls these three for every number and index. Under Wine the
// C runtime's own take three times as long as the whole rest of its reading
// (scripts/bench-obj.sh), so its namespace gets these, which its unqualified
// calls find first; they do what the standard's do.
namespace tinyobj {

inline bool IsIn(char c, const char* set) {
    for (; *set; ++set) {
        if (*set == c) return true;
    }
    return false;
}

inline size_t strspn(const char* text, const char* accepted) {
    size_t length = 0;
    while (text[length] && IsIn(text[length], accepted)) ++length;
    return length;
}

inline size_t strcspn(const char* text, const char* rejected) {
    size_t length = 0;
    while (text[length] && !IsIn(text[length], rejected)) ++length;
    return length;
}

// A value past the int range, which the standard leaves undefined, is held at its bound.
inline int atoi(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = std::min(value * 10 + (*text - '0'), 2147483648LL);
    return int(negative ? std::max(-value, -2147483648LL) : std::min(value, 2147483647LL));
}

}  // namespace tinyobj

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

namespace {

// A statement the document has no place for, counted for its warning.
struct IgnoredStatement {
    std::string keyword;
    size_t count;
    size_t firstLine;
};

// The statements the reader reads over, with what they hold.
struct IgnoredKind {
    const char* keyword;
    const char* holds;
};

const IgnoredKind kIgnoredKinds[] = {
    {"vt", "texture coordinates"},
    {"vn", "normals"},
    {"vp", "parameter-space vertices"},
    {"s", "smoothing groups"},
    {"usemtl", "materials: the document has none"},
    {"mtllib", "material libraries, not opened: the document has no materials"},
};

// Where a face of an l or p statement stands among the statements the library reads.
struct StatementPlace {
    size_t faces;    // f statements before it
    size_t objects;  // o statements before it
    size_t groups;   // g statements with a name or a blank before it (those the library reads)
};

// What the check found in the whole text. Written by CheckObjText; read by ReadObj.
struct ObjSurvey {
    size_t vertices = 0;        // v statements
    size_t faceStatements = 0;  // f statements
    HostFaceList pointFaces;    // the faces of the l and p statements, vertices of the file counted from 0
    std::vector<StatementPlace> pointFacePlaces;  // where each stands
    size_t objectStatements = 0;                  // o statements: with any, the g statements only name groups
    size_t groupStatements = 0;                   // g statements
    size_t firstGroupLine = 0;                    // the line of the first
    size_t bareGroupStatements = 0;               // g statements ending at the keyword, which the reader passes over
    size_t firstBareGroupLine = 0;                // the line of the first
    size_t verticesWithExtras = 0;                // v statements with numbers after x y z (a weight, a colour)
    size_t firstExtrasLine = 0;                   // the line of the first
    size_t facesWithAttributes = 0;               // f statements with texture or normal indices
    size_t firstAttributesLine = 0;               // the line of the first
    long long largestIndex = 0;                   // the largest vertex index counted from 1, checked once all are known
    size_t largestIndexLine = 0;                  // where it stands
    size_t largestIndexColumn = 0;
    std::vector<IgnoredStatement> ignored;  // by keyword, in the order of their first lines
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAboveReturn(char c) { return static_cast<unsigned char>(c) > '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

const char* WordEnd(const char* p, const char* end) {
    while (p < end && !IsBlank(*p)) ++p;
    return p;
}

bool WordIs(const char* p, const char* end, const char* word) {
    const size_t length = std::strlen(word);
    return size_t(end - p) == length && std::memcmp(p, word, length) == 0;
}

// A word of the text for a message, cut short when long.
std::string Quoted(const char* p, const char* end) {
    const size_t kShown = 32;
    const size_t length = size_t(end - p);
    return "\"" + std::string(p, std::min(length, kShown)) + (length > kShown ? "...\"" : "\"");
}

std::string Place(size_t line, size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// How a vertex coordinate's word reads.
enum class NumberWord { Number, NotNumber, OutOfRange, Misread };

// The words tinyobjloader reads whole as a number ([+-] digits [. digits]
// or [+-] . digits, then [eE] [+-] digits); anything after them it would
// drop without a word.
NumberWord CheckNumber(const char* p, const char* end) {
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    size_t integerDigits = 0;
    while (p < end && IsDigit(*p)) ++p, ++integerDigits;
    size_t digits = integerDigits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return NumberWord::NotNumber;
    bool exponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        exponent = true;
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        size_t exponentDigits = 0;
        while (p < end && IsDigit(*p)) ++p, ++exponentDigits;
        if (exponentDigits == 0) return NumberWord::NotNumber;
    }
    if (p != end) return NumberWord::NotNumber;
    // Only an exponent or a long integer part can leave the float range, so
    // only those are converted here as well.
    if (!exponent && integerDigits <= 38) return NumberWord::Number;
    const char* digitsStart = *start == '+' ? start + 1 : start;
    float value = 0.0f;
    if (!ReadFloatText(digitsStart, size_t(end - digitsStart), &value)) return NumberWord::OutOfRange;
    // The library scales by a power of 5 in double precision, which runs out
    // for exponents past about 440: 0e500 becomes NaN. Such a word is
    // refused rather than read as something else.
    double read = 0.0;
    if (!tinyobj::tryParseDouble(start, end, &read) || !(std::fabs(read) <= 3.5e38)) return NumberWord::Misread;
    const float rounded = float(read);
    return rounded == value && std::signbit(rounded) == std::signbit(value) ? NumberWord::Number : NumberWord::Misread;
}

// An integer with an optional sign; the position after its digits, or null
// without any. Values beyond any index are held at a bound.
const char* ReadIndex(const char* p, const char* end, long long* value) {
    const long long kBound = 1000000000000LL;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* digits = p;
    while (p < end && IsDigit(*p)) ++p;
    if (p == digits) return nullptr;
    long long read = kBound;
    if (p - digits <= 12) {
        read = 0;
        for (const char* digit = digits; digit < p; ++digit) read = read * 10 + (*digit - '0');
    }
    *value = negative ? -read : read;
    return p;
}

// A face point's word: v, v/vt, v//vn or v/vt/vn, each index not 0; false
// for anything else. `attributes` is set when texture or normal indices are given.
bool ReadFacePoint(const char* p, const char* end, long long* vertex, bool* attributes) {
    long long other = 0;
    p = ReadIndex(p, end, vertex);
    if (!p || *vertex == 0) return false;
    if (p == end) return true;
    if (*p != '/') return false;
    *attributes = true;
    ++p;
    if (p < end && *p == '/') {
        p = ReadIndex(p + 1, end, &other);
        return p == end && other != 0;
    }
    p = ReadIndex(p, end, &other);
    if (!p || other == 0) return false;
    if (p == end) return true;
    if (*p != '/') return false;
    p = ReadIndex(p + 1, end, &other);
    return p == end && other != 0;
}

void CountIgnored(const char* keyword, const char* keywordEnd, size_t line, ObjSurvey* survey) {
    for (IgnoredStatement& ignored : survey->ignored) {
        if (WordIs(keyword, keywordEnd, ignored.keyword.c_str())) {
            ++ignored.count;
            return;
        }
    }
    survey->ignored.push_back(IgnoredStatement{std::string(keyword, keywordEnd), 1, line});
}

bool CheckVertex(const char* p, const char* end, size_t line, const char* lineStart, ObjSurvey* survey, std::string* error) {
    int numbers = 0;
    for (p = SkipBlanks(p, end); p < end && *p != '#'; p = SkipBlanks(p, end)) {
        const char* wordEnd = WordEnd(p, end);
        // Words after x y z are a weight or a colour, which the document has no place for.
        if (numbers < 3) {
            const NumberWord read = CheckNumber(p, wordEnd);
            if (read != NumberWord::Number) {
                const std::string at = Place(line, size_t(p - lineStart) + 1) + ": ";
                if (read == NumberWord::OutOfRange) {
                    *error = at + std::string(p, wordEnd) + " is outside the 32-bit float range";
                } else if (read == NumberWord::Misread) {
                    *error = at + Quoted(p, wordEnd) +
                             " is not read as its value by the OBJ library: write it with a smaller exponent";
                } else {
                    *error = at + Quoted(p, wordEnd) + " is not a number" +
                             (WordIs(p, wordEnd, "\\") ? " (a line continued with \\ is not read: join the lines)" : "");
                }
                return false;
            }
        }
        ++numbers;
        p = wordEnd;
    }
    if (numbers < 3) {
        *error = Place(line, size_t(p - lineStart) + 1) + ": a vertex needs x, y and z";
        return false;
    }
    if (numbers > 3 && survey->verticesWithExtras++ == 0) survey->firstExtrasLine = line;
    ++survey->vertices;
    return true;
}

// The statements whose points make faces: f one face of them all, l a
// face of two points for each segment, p a face of one point for each.
enum class FaceStatement { Face, Line, Point };

bool CheckFace(FaceStatement kind, const char* p, const char* end, size_t line, const char* lineStart,
               ObjSurvey* survey, std::string* error) {
    size_t points = 0;
    bool attributes = false;
    long long previous = 0;  // a line's previous point, counted from 0
    for (p = SkipBlanks(p, end); p < end && *p != '#'; p = SkipBlanks(p, end)) {
        const char* wordEnd = WordEnd(p, end);
        const size_t column = size_t(p - lineStart) + 1;
        long long vertex = 0;
        if (!ReadFacePoint(p, wordEnd, &vertex, &attributes)) {
            *error = Place(line, column) + ": " + Quoted(p, wordEnd) +
                     " is not a face point (v, v/vt, v//vn or v/vt/vn, each counted from 1, or back from -1)";
            return false;
        }
        // A negative index counts back from the vertices read so far; a
        // positive one may name a vertex further on, so it is checked at the end.
        if (vertex < 0 && -vertex > (long long)survey->vertices) {
            *error = Place(line, column) + ": vertex " + std::to_string(vertex) + " out of range (" +
                     Plural(survey->vertices, "vertex", "vertices") + " before this line)";
            return false;
        }
        if (vertex > survey->largestIndex) {
            survey->largestIndex = vertex;
            survey->largestIndexLine = line;
            survey->largestIndexColumn = column;
        }
        // The library reads f statements only: the faces of l and p are
        // built here, each with its place among them. An index beyond the
        // file's vertices refuses the text at its end, before any is used.
        const long long index = std::min(vertex > 0 ? vertex - 1 : (long long)survey->vertices + vertex, 2147483647LL);
        if (kind == FaceStatement::Point || (kind == FaceStatement::Line && points > 0)) {
            if (kind == FaceStatement::Line) survey->pointFaces.addPoint(int(previous));
            survey->pointFaces.addPoint(int(index));
            survey->pointFaces.endFace();
            survey->pointFacePlaces.push_back(StatementPlace{survey->faceStatements, survey->objectStatements,
                                                             survey->groupStatements - survey->bareGroupStatements});
        }
        previous = index;
        ++points;
        p = wordEnd;
    }
    const size_t needed = kind == FaceStatement::Line ? 2 : 1;
    if (points < needed) {
        *error = Place(line, size_t(p - lineStart) + 1) + (kind == FaceStatement::Face   ? ": a face needs a vertex"
                                                           : kind == FaceStatement::Line ? ": a line needs 2 vertices"
                                                                                         : ": a point needs a vertex");
        return false;
    }
    if (kind == FaceStatement::Face) ++survey->faceStatements;
    if (attributes && survey->facesWithAttributes++ == 0) survey->firstAttributesLine = line;
    return true;
}

// One line, without its line end.
bool CheckLine(const char* lineStart, const char* end, size_t line, ObjSurvey* survey, std::string* error) {
    const char* keyword = SkipBlanks(lineStart, end);
    if (keyword == end || *keyword == '#') return true;
    const char* keywordEnd = WordEnd(keyword, end);
    if (WordIs(keyword, keywordEnd, "v")) return CheckVertex(keywordEnd, end, line, lineStart, survey, error);
    if (WordIs(keyword, keywordEnd, "f")) {
        return CheckFace(FaceStatement::Face, keywordEnd, end, line, lineStart, survey, error);
    }
    if (WordIs(keyword, keywordEnd, "l")) {
        return CheckFace(FaceStatement::Line, keywordEnd, end, line, lineStart, survey, error);
    }
    if (WordIs(keyword, keywordEnd, "p")) {
        return CheckFace(FaceStatement::Point, keywordEnd, end, line, lineStart, survey, error);
    }
    if (WordIs(keyword, keywordEnd, "o")) {
        if (SkipBlanks(keywordEnd, end) == end) {
            *error = Place(line, size_t(keywordEnd - lineStart) + 1) + ": an object needs a name";
            return false;
        }
        ++survey->objectStatements;
        return true;
    }
    if (WordIs(keyword, keywordEnd, "g")) {
        if (survey->groupStatements++ == 0) survey->firstGroupLine = line;
        // The reader takes a g only with a blank after it.
        if (keywordEnd == end && survey->bareGroupStatements++ == 0) survey->firstBareGroupLine = line;
        return true;
    }
    CountIgnored(keyword, keywordEnd, line, survey);
    return true;
}

// Every line of the text, as tinyobjloader splits them (at \n, \r\n or a lone \r).
bool CheckObjText(const char* begin, const char* end, ObjSurvey* survey, std::string* error) {
    if (end - begin >= 2 && ((begin[0] == '\xFF' && begin[1] == '\xFE') || (begin[0] == '\xFE' && begin[1] == '\xFF'))) {
        *error = Place(1, 1) + ": UTF-16 text; save the file as UTF-8";
        return false;
    }
    size_t line = 0;
    for (const char* p = begin; p < end;) {
        ++line;
        // Most bytes lie above \r: one comparison each, the few below it looked at again.
        const char* lineEnd = p;
        for (;;) {
            while (lineEnd < end && IsAboveReturn(*lineEnd)) ++lineEnd;
            if (lineEnd == end || *lineEnd == '\n' || *lineEnd == '\r' || *lineEnd == '\0') break;
            ++lineEnd;
        }
        if (lineEnd < end && *lineEnd == '\0') {
            *error = Place(line, size_t(lineEnd - p) + 1) + ": a NUL character";
            return false;
        }
        if (!CheckLine(p, lineEnd, line, survey, error)) return false;
        p = lineEnd;
        if (p < end) p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
    }
    if (survey->largestIndex > (long long)survey->vertices) {
        *error = Place(survey->largestIndexLine, survey->largestIndexColumn) + ": vertex " +
                 std::to_string(survey->largestIndex) + " out of range (" +
                 Plural(survey->vertices, "vertex", "vertices") + " in the file)";
        return false;
    }
    return true;
}

// An object as the callbacks started it: its name, its first face and its first vertex.
struct ObjPart {
    std::string name;    // UTF-8, as the file gives it
    size_t firstFace;    // the faces up to the next part's first are its own
    size_t firstVertex;  // the vertices up to the next part's first that no face uses are its own
};

// What the callbacks build. Written by the callbacks; read by BuildDocument.
struct ObjBuild {
    std::vector<Point3> vertices;  // every v, in the file's order
    HostFaceList faces;            // every face in the host's winding, with the file's vertex indices counted from 0
    std::vector<ObjPart> objects;  // the parts the o statements start
    std::vector<ObjPart> groups;   // the parts the g statements start, the objects of a file without o
};

void OnVertex(void* data, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t) {
    static_cast<ObjBuild*>(data)->vertices.push_back(Point3{x, y, z});
}

// OBJ's front is where a face's points run counter-clockwise, the host's
// where they run clockwise: the face keeps its first point and takes the
// others from the last back, so that its normal points the way the file's does.
void OnFace(void* data, tinyobj::index_t* indices, int count) {
    ObjBuild* build = static_cast<ObjBuild*>(data);
    const int read = int(build->vertices.size());
    // The words of a comment at the line's end read as index 0, which the
    // check lets through nowhere else.
    int points = 0;
    while (points < count && indices[points].vertex_index != 0) ++points;
    for (int i = 0; i < points; ++i) {
        const int vertex = indices[i == 0 ? 0 : points - i].vertex_index;
        build->faces.addPoint(vertex > 0 ? vertex - 1 : read + vertex);
    }
    build->faces.endFace();
}

void OnObject(void* data, const char* name) {
    const char* end = name + std::strlen(name);
    const char* start = SkipBlanks(name, end);
    while (end > start && IsBlank(end[-1])) --end;
    ObjBuild* build = static_cast<ObjBuild*>(data);
    build->objects.push_back(ObjPart{std::string(start, end), build->faces.size(), build->vertices.size()});
}

void OnGroup(void* data, const char** names, int count) {
    ObjBuild* build = static_cast<ObjBuild*>(data);
    // A face in several groups belongs to one object, named after them all.
    std::string name = count == 0 ? "default" : names[0];
    for (int i = 1; i < count; ++i) name += std::string(" ") + names[i];
    build->groups.push_back(ObjPart{std::move(name), build->faces.size(), build->vertices.size()});
}

// The text for tinyobjloader's stream, read where it stands.
class TextBuffer : public std::streambuf {
public:
    TextBuffer(const char* begin, const char* end) {
        char* first = const_cast<char*>(begin);
        setg(first, first, const_cast<char*>(end));
    }
};

// The UTF-8 sequence starting at `at`: its length, 1 for a byte that starts none.
size_t SequenceLength(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// The name in the host's character set, a character without a form there
// read as "?" and said in the warnings.
std::string HostName(const std::string& name, int index, NameToHost toHost, std::vector<std::string>* warnings) {
    std::string converted;
    if (toHost(name, &converted)) return converted;
    converted.clear();
    std::string shown;
    for (size_t at = 0; at < name.size();) {
        const size_t length = SequenceLength(name, at);
        std::string character;
        if (toHost(name.substr(at, length), &character)) {
            converted += character;
            shown += name.substr(at, length);
        } else {
            converted += '?';
            shown += '?';
        }
        at += length;
    }
    warnings->push_back("objects[" + std::to_string(index) + "].name \"" + name +
                        "\" has characters outside the host's character set; read as \"" + shown + "\"");
    return converted;
}

// The faces of the l and p statements put among those of the f statements
// in the file's order, and each part's first face moved past those before
// its statement.
void MergePointFaces(const ObjSurvey& survey, ObjBuild* build) {
    const size_t count = survey.pointFaces.size();
    if (count == 0) return;
    const std::vector<StatementPlace>& places = survey.pointFacePlaces;
    HostFaceList faces;
    faces.reserve(build->faces.size() + count, build->faces.allPoints().size() + survey.pointFaces.allPoints().size());
    size_t next = 0;
    for (size_t f = 0; f <= build->faces.size(); ++f) {
        for (; next < count && places[next].faces == f; ++next) {
            for (const int vertex : survey.pointFaces[next]) faces.addPoint(vertex);
            faces.endFace();
        }
        if (f == build->faces.size()) break;
        for (const int vertex : build->faces[f]) faces.addPoint(vertex);
        faces.endFace();
    }
    build->faces = std::move(faces);
    size_t before = 0;
    for (size_t j = 0; j < build->objects.size(); ++j) {
        while (before < count && places[before].objects <= j) ++before;
        build->objects[j].firstFace += before;
    }
    before = 0;
    for (size_t j = 0; j < build->groups.size(); ++j) {
        while (before < count && places[before].groups <= j) ++before;
        build->groups[j].firstFace += before;
    }
}

// The file's vertices a part holds, in the order found: those its faces
// [firstFace, endFace) use, then those of its lines [firstVertex,
// endVertex) that no face uses; and how many points its faces have.
// `owner` holds one slot per file vertex: the last part that took it, -1 for none.
size_t CollectPart(const ObjBuild& build, const std::vector<char>& usedByFace, size_t firstFace, size_t endFace,
                   size_t firstVertex, size_t endVertex, int part, std::vector<int>* owner, std::vector<int>* used) {
    size_t points = 0;
    used->clear();
    for (size_t f = firstFace; f < endFace; ++f) {
        const HostFaceList::Face face = build.faces[f];
        points += face.size();
        for (const int vertex : face) {
            if ((*owner)[vertex] == part) continue;
            (*owner)[vertex] = part;
            used->push_back(vertex);
        }
    }
    for (size_t vertex = firstVertex; vertex < endVertex; ++vertex) {
        if (!usedByFace[vertex]) used->push_back(int(vertex));
    }
    return points;
}

// An object's vertices and faces from faces [firstFace, endFace) of the
// file and the vertices `used` names, in the file's order. `position` is
// scratch of one slot per file vertex.
void CopyPart(const ObjBuild& build, size_t firstFace, size_t endFace, size_t points, std::vector<int>* used,
              std::vector<int>* position, HostObject* object) {
    std::sort(used->begin(), used->end());
    std::vector<Point3>& vertices = object->vertices.edit();
    vertices.reserve(used->size());
    for (size_t i = 0; i < used->size(); ++i) {
        (*position)[(*used)[i]] = int(i);
        vertices.push_back(build.vertices[(*used)[i]]);
    }
    HostFaceList& faces = object->faces.edit();
    faces.reserve(endFace - firstFace, points);
    for (size_t f = firstFace; f < endFace; ++f) {
        for (const int vertex : build.faces[f]) faces.addPoint((*position)[vertex]);
        faces.endFace();
    }
}

// The document from what the callbacks built: an object for each o
// statement, with or without faces; in a file without o one for each g
// statement that holds anything, and for what stands before the first o
// or g when it holds anything, named `defaultName`. Each holds the
// vertices its faces use and those of its own lines that no face uses, in
// the file's order. Nothing held: one empty object, named by the first g
// or `defaultName`.
void BuildDocument(ObjBuild* build, const std::string& defaultName, NameToHost toHost, HostDocument* document,
                   std::vector<std::string>* warnings) {
    const bool objectStatements = !build->objects.empty();
    std::vector<ObjPart> parts{ObjPart{defaultName, 0, 0}};
    for (ObjPart& part : objectStatements ? build->objects : build->groups) parts.push_back(std::move(part));
    const size_t vertexCount = build->vertices.size();
    const size_t faceCount = build->faces.size();
    std::vector<char> usedByFace(vertexCount, 0);
    for (const int vertex : build->faces.allPoints()) usedByFace[vertex] = 1;
    std::vector<int> owner(vertexCount, -1);
    std::vector<int> position;
    std::vector<int> used;
    document->current = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const ObjPart& part = parts[i];
        const bool last = i + 1 == parts.size();
        const size_t endFace = last ? faceCount : parts[i + 1].firstFace;
        const size_t endVertex = last ? vertexCount : parts[i + 1].firstVertex;
        const size_t points =
            CollectPart(*build, usedByFace, part.firstFace, endFace, part.firstVertex, endVertex, int(i), &owner, &used);
        if (used.empty() && !(objectStatements && i > 0)) continue;
        auto object = std::make_unique<HostObject>();
        object->name = HostName(part.name, int(document->objects.size()), toHost, warnings);
        if (part.firstFace == 0 && endFace == faceCount && used.size() == vertexCount) {
            // Every face and every vertex: the file's order is the object's own.
            object->vertices = std::move(build->vertices);
            object->faces = std::move(build->faces);
        } else {
            position.resize(vertexCount);
            CopyPart(*build, part.firstFace, endFace, points, &used, &position, object.get());
        }
        document->objects.push_back(std::move(object));
    }
    if (!document->objects.empty()) return;
    auto object = std::make_unique<HostObject>();
    object->name = HostName(parts.size() > 1 ? parts[1].name : defaultName, 0, toHost, warnings);
    document->objects.push_back(std::move(object));
}

void WarnOfIgnored(const ObjSurvey& survey, std::vector<std::string>* warnings) {
    if (survey.objectStatements > 0 && survey.groupStatements > 0) {
        warnings->push_back("ignored " + Plural(survey.groupStatements, "g statement", "g statements") +
                            " (groups: the objects are the o statements), the first on line " +
                            std::to_string(survey.firstGroupLine));
    } else if (survey.bareGroupStatements > 0) {
        warnings->push_back("ignored " + Plural(survey.bareGroupStatements, "g statement", "g statements") +
                            " without a name, the first on line " + std::to_string(survey.firstBareGroupLine));
    }
    if (survey.verticesWithExtras > 0) {
        warnings->push_back("ignored the numbers after x y z (a weight or a colour) of " +
                            Plural(survey.verticesWithExtras, "vertex", "vertices") + ", the first on line " +
                            std::to_string(survey.firstExtrasLine));
    }
    if (survey.facesWithAttributes > 0) {
        warnings->push_back("ignored the texture and normal indices of " +
                            Plural(survey.facesWithAttributes, "face", "faces") + ", the first on line " +
                            std::to_string(survey.firstAttributesLine));
    }
    for (const IgnoredStatement& ignored : survey.ignored) {
        std::string holds;
        for (const IgnoredKind& kind : kIgnoredKinds) {
            if (ignored.keyword == kind.keyword) holds = std::string(" (") + kind.holds + ")";
        }
        warnings->push_back("ignored " + std::to_string(ignored.count) + " " + ignored.keyword +
                            (ignored.count == 1 ? " statement" : " statements") + holds +
                            (ignored.count == 1 ? ", on line " : ", the first on line ") + std::to_string(ignored.firstLine));
    }
}

}  // namespace

bool IsObjPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".obj";
}

std::string ObjDefaultName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool ReadObj(const std::string& text, const std::string& defaultName, NameToHost toHost, HostDocument* document,
             std::vector<std::string>* warnings, std::string* error) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A byte order mark would read as part of the first keyword.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) begin += 3;
    // The check and the library go over the text side by side, each on a
    // thread of its own: what the library built counts only once the check
    // has passed, and nothing it does with a malformed line reaches memory
    // outside what it builds.
    ObjSurvey survey;
    std::string checkError;
    bool checked = false;
    std::thread check([&] { checked = CheckObjText(begin, end, &survey, &checkError); });

    ObjBuild build;
    tinyobj::callback_t callbacks;
    callbacks.vertex_cb = OnVertex;
    callbacks.index_cb = OnFace;
    callbacks.object_cb = OnObject;
    callbacks.group_cb = OnGroup;
    TextBuffer buffer(begin, end);
    std::istream stream(&buffer);
    // Without a material reader the library opens no file: materials have
    // no place in the document, so a missing library costs nothing.
    tinyobj::LoadObjWithCallback(stream, callbacks, &build, nullptr, nullptr, nullptr);
    check.join();
    if (!checked) {
        *error = checkError;
        return false;
    }

    HostDocument read;
    std::vector<std::string> said;
    MergePointFaces(survey, &build);
    BuildDocument(&build, defaultName, toHost, &read, &said);
    WarnOfIgnored(survey, &said);
    *document = std::move(read);
    warnings->insert(warnings->end(), said.begin(), said.end());
    return true;
}

bool ReadSceneFile(const std::string& path, const std::string& text, NameToHost toHost, HostDocument* document,
                   std::vector<std::string>* warnings, std::string* error) {
    if (IsObjPath(path)) return ReadObj(text, ObjDefaultName(path), toHost, document, warnings, error);
    return ReadScene(text, toHost, document, warnings, error) != 0;
}
