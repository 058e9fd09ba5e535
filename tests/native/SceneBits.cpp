#include "tests/native/SceneBits.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void AppendBits(std::string* out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    *out += std::to_string(bits) + ",";
}

}  // namespace

std::string DocumentBits(const HostDocument& document) {
    std::string out = "current " + std::to_string(document.current) + "\n";
    for (const std::unique_ptr<HostObject>& slot : document.objects) {
        if (!slot) {
            out += "empty\n";
            continue;
        }
        const HostObject& o = *slot;
        out += "name " + std::to_string(o.name.size()) + ":" + o.name + " depth " + std::to_string(o.depth) + " frame ";
        for (float v : {o.scaling.x, o.scaling.y, o.scaling.z, o.rotation.yaw, o.rotation.pitch, o.rotation.roll,
                        o.translation.x, o.translation.y, o.translation.z}) {
            AppendBits(&out, v);
        }
        out += "\nvertices ";
        for (const Point3& p : o.vertices) {
            AppendBits(&out, p.x);
            AppendBits(&out, p.y);
            AppendBits(&out, p.z);
        }
        out += "\nfaces ";
        for (const HostFaceList::Face face : o.faces) {
            for (int index : face) out += std::to_string(index) + ",";
            out += " ";
        }
        out += "\nselected vertices ";
        for (int index : o.selectedVertices) out += std::to_string(index) + ",";
        out += "\nselected faces ";
        for (int index : o.selectedFaces) out += std::to_string(index) + ",";
        out += "\nselected lines ";
        for (const std::pair<int, int>& line : o.selectedLines) {
            out += std::to_string(line.first) + ":" + std::to_string(line.second) + ",";
        }
        out += "\n";
    }
    return out;
}

std::string OutputScene(const std::string& output) {
    const std::string field = "\n  \"scene\": ";
    const size_t start = output.find(field);
    const size_t end = output.rfind("\n}");
    if (start == std::string::npos || end == std::string::npos || end < start) return std::string();
    return output.substr(start + field.size(), end - start - field.size());
}
