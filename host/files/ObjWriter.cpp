#include "host/files/ObjWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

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
    std::string line = name;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (line.find_first_not_of(" \t") == std::string::npos) return "object" + std::to_string(slot);
    return line;
}

// The name as the reader reads the o statement back: without the blanks around it.
std::string NameReadBack(const std::string& name, size_t slot) {
    const std::string line = StatementName(name, slot);
    const size_t first = line.find_first_not_of(" \t");
    return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

const char* NotFiniteWord(float value) { return value != value ? "NaN" : value > 0 ? "Infinity" : "-Infinity"; }

// Why the vertex can't be written, naming the object by its slot and a short, printable form of its name.
std::string NotFiniteReason(const std::string& name, size_t slot, size_t vertex, const Point3& point) {
    // At most 32 bytes, cut before a character, never inside one.
    size_t cut = std::min(name.size(), size_t(32));
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    std::string shown;
    for (size_t i = 0; i < cut; ++i)
        shown += static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7F ? '?' : name[i];
    if (cut < name.size()) shown += "...";
    const float values[3] = {point.x, point.y, point.z};
    size_t axis = 0;
    while (std::isfinite(values[axis])) ++axis;
    return "objects[" + std::to_string(slot) + "] \"" + shown + "\", vertices[" + std::to_string(vertex) +
           "]: " + "xyz"[axis] + " is " + NotFiniteWord(values[axis]) +
           ", which OBJ has no form for: make it finite or save the scene as JSON";
}

bool IdentityFrame(const HostObject& object) {
    return object.scaling.x == 1.0f && object.scaling.y == 1.0f && object.scaling.z == 1.0f &&
           object.rotation.yaw == 0.0f && object.rotation.pitch == 0.0f && object.rotation.roll == 0.0f &&
           object.translation.x == 0.0f && object.translation.y == 0.0f && object.translation.z == 0.0f;
}

}  // namespace

bool ObjText(const HostDocument& document, NameConversion toUtf8, std::string* text, std::string* error) {
    size_t bound = 128;
    size_t objects = 0;
    for (size_t slot = 0; slot < document.objects.size(); ++slot) {
        const HostObject* object = document.objects[slot].get();
        if (!object) continue;
        ++objects;
        bound += 16 + object->name.size() * 3 + object->vertices.size() * (4 + 3 * 16) + object->faces.size() * 3 +
                 object->faces->allPoints().size() * 12;
        for (size_t v = 0; v < object->vertices.size(); ++v) {
            const Point3& vertex = object->vertices[v];
            if (std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z)) continue;
            *error = NotFiniteReason(toUtf8(object->name), slot, v, vertex);
            return false;
        }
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
    *text = std::move(out);
    return true;
}

const ObjLossWords kObjLossWordsEn = {
    {"the frames", "the hierarchy", "the selection", "the current object", "the faces without points",
     "the names as they are", "the empty slots"},
    ", ",
    " and ",
};

std::string ObjLosses(const HostDocument& document, NameConversion toUtf8, const ObjLossWords& words) {
    bool frames = false, hierarchy = false, selection = false, emptyFaces = false, names = false, emptySlots = false;
    int first = -1;  // the first object's slot, current when the file is read back
    for (size_t slot = 0; slot < document.objects.size(); ++slot) {
        const HostObject* object = document.objects[slot].get();
        if (!object) {
            emptySlots = true;
            continue;
        }
        if (first < 0) first = int(slot);
        frames = frames || !IdentityFrame(*object);
        hierarchy = hierarchy || object->depth != 0;
        selection = selection || !object->selectedVertices.empty() || !object->selectedFaces.empty() ||
                    !object->selectedLines.empty();
        for (const HostFaceList::Face face : object->faces) emptyFaces = emptyFaces || face.size() == 0;
        const std::string name = toUtf8(object->name);
        names = names || NameReadBack(name, slot) != name;
    }
    const bool parts[7] = {frames, hierarchy, selection, document.current != first, emptyFaces, names, emptySlots};
    std::vector<const char*> lost;
    for (int i = 0; i < 7; ++i) {
        if (parts[i]) lost.push_back(words.parts[i]);
    }
    std::string list;
    for (size_t i = 0; i < lost.size(); ++i) {
        list += i == 0 ? "" : i + 1 == lost.size() ? words.lastJoin : words.comma;
        list += lost[i];
    }
    return list;
}
