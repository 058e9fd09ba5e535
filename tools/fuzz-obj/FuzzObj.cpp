// Reads any text as an OBJ file, then writes the document and reads that
// back; builds a document from the same bytes, as a scene file could give
// it, and writes and reads that too. Checks what must hold whatever the input:
//  - no crash and no memory out of bounds (the sanitizers), also while the
//    check and the library read a malformed text side by side;
//  - a refused text gives a reason that names its line and column;
//  - a read document has its first object current, every object at depth
//    0 with the identity frame, every face of a point or more naming the
//    object's own vertices, every coordinate finite;
//  - a written document reads back without a warning as what OBJ holds of
//    it: every object, with or without faces, its name as an o statement
//    holds it, its vertices bit for bit and its faces of a point or more;
//  - a document with a coordinate that is not finite is refused in words
//    that name the object, and no text is given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"

namespace {

void Check(bool holds, const char* what, const std::string& detail = std::string()) {
    if (holds) return;
    std::fprintf(stderr, "fuzz-obj: %s %s\n", what, detail.c_str());
    std::abort();
}

bool SameBits(const Point3& a, const Point3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void CheckDocument(const HostDocument& document) {
    Check(!document.objects.empty() && document.current == 0, "the first object is current");
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        Check(object != nullptr, "no empty slot");
        Check(object->depth == 0 && object->scaling.x == 1.0f && object->rotation.yaw == 0.0f && object->translation.z == 0.0f,
              "the identity frame at the top", object->name);
        for (const Point3& vertex : object->vertices) Check(Finite(vertex), "finite vertices", object->name);
        for (const HostFaceList::Face face : object->faces) {
            Check(face.size() >= 1, "faces of a point or more", object->name);
            for (const int point : face) {
                Check(point >= 0 && size_t(point) < object->vertices.size(), "points among the object's vertices",
                      object->name);
            }
        }
    }
}

// The name an o statement gives back: one line, without the blanks around it, never empty.
std::string NameReadBack(const std::string& name, size_t slot) {
    std::string line = name;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return "object" + std::to_string(slot);
    return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

// Writes `document` and reads it back; checks that the file keeps what OBJ can hold of it.
void CheckRoundTrip(const HostDocument& document) {
    std::string written = "untouched";
    std::string error;
    bool finite = true;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        for (const Point3& vertex : object ? object->vertices : std::vector<Point3>())
            finite = finite && Finite(vertex);
    }
    if (!ObjText(document, KeepNameBytes, &written, &error)) {
        Check(!finite, "only a coordinate that is not finite is refused", error);
        Check(error.compare(0, 8, "objects[") == 0 && error.find("vertices[") != std::string::npos,
              "the refusal names the object and the vertex", error);
        Check(written == "untouched", "a refusal gives no text");
        return;
    }
    Check(finite, "a coordinate that is not finite is refused");
    HostDocument back;
    std::vector<std::string> said;
    Check(ReadObj(written, "fuzz", TakeNameBytes, &back, &said, &error), "the written file reads back", error);
    Check(said.empty(), "the written file reads back without a warning", said.empty() ? "" : said[0]);
    size_t read = 0;
    for (size_t slot = 0; slot < document.objects.size(); ++slot) {
        if (!document.objects[slot]) continue;
        Check(read < back.objects.size(), "every object reads back", written);
        const HostObject& a = *document.objects[slot];
        const HostObject& b = *back.objects[read++];
        Check(b.name == NameReadBack(a.name, slot), "the same names", a.name + " / " + b.name);
        Check(a.vertices.size() == b.vertices.size(), "as many vertices", a.name);
        for (size_t v = 0; v < a.vertices.size(); ++v)
            Check(SameBits(a.vertices[v], b.vertices[v]), "the same vertices");
        HostFaceList kept;
        for (const HostFaceList::Face face : a.faces) {
            if (face.size() == 0) continue;
            for (const int point : face) kept.addPoint(point);
            kept.endFace();
        }
        Check(kept == *b.faces, "the same faces", a.name);
    }
    Check(read == back.objects.size() || (read == 0 && back.objects.size() == 1), "no other object", written);
}

float PickFloat(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return std::numeric_limits<float>::denorm_min();
        case 3: return std::numeric_limits<float>::max();
        case 4: return in.ConsumeIntegralInRange<int>(0, 15) == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0f;
        case 5: return in.ConsumeIntegralInRange<int>(0, 15) == 0 ? -std::numeric_limits<float>::infinity() : -1.0f;
        default: {
            // Any bits that make a finite float.
            const uint32_t bits = in.ConsumeIntegral<uint32_t>();
            float value = 0.0f;
            std::memcpy(&value, &bits, sizeof value);
            return std::isfinite(value) ? value : 2.0f;
        }
    }
}

// A document as a scene file may hold it: empty slots, objects with and
// without vertices and faces, faces of any point count (none included),
// frames, depths, selections and names of blanks and line ends.
HostDocument BuildDocument(FuzzedDataProvider& in) {
    HostDocument document;
    const int slots = in.ConsumeIntegralInRange<int>(0, 5);
    const char kNameCharacters[] = {'a', 'B', ' ', '\t', '\n', '\r', '#', '\\'};
    for (int slot = 0; slot < slots; ++slot) {
        if (in.ConsumeIntegralInRange<int>(0, 5) == 0) {
            document.objects.push_back(nullptr);
            continue;
        }
        auto object = std::make_unique<HostObject>();
        const int length = in.ConsumeIntegralInRange<int>(0, 4);
        for (int i = 0; i < length; ++i) object->name += kNameCharacters[in.ConsumeIntegralInRange<int>(0, 7)];
        object->depth = in.ConsumeIntegralInRange<int>(0, 2);
        if (in.ConsumeBool()) object->translation.x = PickFloat(in);
        const int vertices = in.ConsumeIntegralInRange<int>(0, 8);
        for (int v = 0; v < vertices; ++v)
            object->vertices.edit().push_back(Point3{PickFloat(in), PickFloat(in), PickFloat(in)});
        const int faces = in.ConsumeIntegralInRange<int>(0, 6);
        for (int f = 0; f < faces; ++f) {
            const int points = vertices == 0 ? 0 : in.ConsumeIntegralInRange<int>(0, 5);
            for (int p = 0; p < points; ++p) object->faces.edit().addPoint(in.ConsumeIntegralInRange<int>(0, vertices - 1));
            object->faces.edit().endFace();
            if (in.ConsumeBool()) object->selectedFaces.edit().insert(f);
        }
        document.objects.push_back(std::move(object));
    }
    document.current = in.ConsumeIntegralInRange<int>(-1, slots);
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    CheckRoundTrip(BuildDocument(in));

    const std::string text(reinterpret_cast<const char*>(data), size);
    HostDocument document;
    std::vector<std::string> warnings;
    std::string error;
    if (!ReadObj(text, "fuzz", TakeNameBytes, &document, &warnings, &error)) {
        Check(error.compare(0, 5, "line ") == 0 && error.find(", column ") != std::string::npos,
              "a refusal names its place", error);
        return 0;
    }
    CheckDocument(document);
    CheckRoundTrip(document);
    return 0;
}
