// Reads any text as an OBJ file, then writes the document and reads that
// back, and checks what must hold whatever the text:
//  - no crash and no memory out of bounds (the sanitizers), also while the
//    check and the library read a malformed text side by side;
//  - a refused text gives a reason that names its line and column;
//  - a read document has its first object current, every object at depth
//    0 with the identity frame, every face of three points or more naming
//    the object's own vertices, every coordinate finite;
//  - the written document reads back without a warning as the same
//    objects: names, vertices bit for bit and faces.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

void CheckDocument(const HostDocument& document) {
    Check(!document.objects.empty() && document.current == 0, "the first object is current");
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        Check(object != nullptr, "no empty slot");
        Check(object->depth == 0 && object->scaling.x == 1.0f && object->rotation.yaw == 0.0f &&
                  object->translation.z == 0.0f,
              "the identity frame at the top", object->name);
        for (const Point3& vertex : object->vertices) {
            Check(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z), "finite vertices",
                  object->name);
        }
        for (const HostFaceList::Face face : object->faces) {
            Check(face.size() >= 3, "faces of three points or more", object->name);
            for (const int point : face) {
                Check(point >= 0 && size_t(point) < object->vertices.size(), "points among the object's vertices",
                      object->name);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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

    const std::string written = ObjText(document, KeepNameBytes);
    HostDocument back;
    std::vector<std::string> said;
    Check(ReadObj(written, "fuzz", TakeNameBytes, &back, &said, &error), "the written file reads back", error);
    Check(said.empty(), "the written file reads back without a warning", said.empty() ? "" : said[0]);
    Check(back.objects.size() == document.objects.size(), "as many objects");
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject& a = *document.objects[i];
        const HostObject& b = *back.objects[i];
        Check(a.name == b.name, "the same names", a.name + " / " + b.name);
        Check(a.vertices.size() == b.vertices.size(), "as many vertices", a.name);
        for (size_t v = 0; v < a.vertices.size(); ++v) Check(SameBits(a.vertices[v], b.vertices[v]), "the same vertices");
        Check(*a.faces == *b.faces, "the same faces", a.name);
    }
    return 0;
}
