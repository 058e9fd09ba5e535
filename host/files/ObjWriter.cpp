#include "host/files/ObjWriter.h"

#include <charconv>

namespace {

void AppendNumber(std::string* out, float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    out->append(text, written.ptr);
}

void AppendIndex(std::string* out, size_t value) {
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    out->append(text, written.ptr);
}

// An o statement's name: one line, and never empty, which OBJ has no form for.
std::string StatementName(const std::string& name, size_t slot) {
    if (name.find_first_not_of(" \t") == std::string::npos) return "object" + std::to_string(slot);
    std::string line = name;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

}  // namespace

std::string ObjText(const HostDocument& document, NameConversion toUtf8) {
    size_t bound = 128;
    size_t objects = 0;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        if (!object) continue;
        ++objects;
        bound += 16 + object->name.size() * 3 + object->vertices.size() * (4 + 3 * 16) + object->faces.size() * 3 +
                 object->faces->allPoints().size() * 12;
    }
    std::string out;
    out.reserve(bound);
    out += "# vossimer-host: " + std::to_string(objects) + (objects == 1 ? " object" : " objects") +
           ", vertices in world space\n";
    size_t firstVertex = 1;  // OBJ counts the file's vertices from 1, across objects
    for (size_t slot = 0; slot < document.objects.size(); ++slot) {
        if (!document.objects[slot]) continue;
        const HostObject& object = *document.objects[slot];
        out += "o ";
        out += StatementName(toUtf8(object.name), slot);
        out += '\n';
        for (const Point3& vertex : object.vertices) {
            out += "v ";
            AppendNumber(&out, vertex.x);
            out += ' ';
            AppendNumber(&out, vertex.y);
            out += ' ';
            AppendNumber(&out, vertex.z);
            out += '\n';
        }
        for (const HostFaceList::Face face : object.faces) {
            // OBJ's faces have 3 points or more: a face of two is a line, of one a point, of none nothing.
            if (face.size() == 0) continue;
            out += face.size() >= 3 ? 'f' : face.size() == 2 ? 'l' : 'p';
            // Back to OBJ's winding, counter-clockwise from the front: the
            // first point, then the others from the last back, as the reader
            // turns them. A line or a point reads the same either way.
            for (size_t i = 0; i < face.size(); ++i) {
                out += ' ';
                AppendIndex(&out, firstVertex + size_t(face[i == 0 ? 0 : face.size() - i]));
            }
            out += '\n';
        }
        firstVertex += object.vertices.size();
    }
    return out;
}
