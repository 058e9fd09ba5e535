/*
 * Writes a document as text and names the first field in which two such texts part. DocumentBits
 * gives one line to the current index, then "empty" or six lines to each slot. DocumentDifference
 * finds its place by the words those lines begin with, so a change to the layout must be made in
 * both.
 */
#include "host/validator/DocumentBits.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void AppendBits(std::string* out, float value) {
    uint32_t bits;
    // Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself; 1.0f becomes 1065353216.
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
        // The length before the name marks where it ends, whatever characters it holds.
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
            // The space marks the end of a face: {0,1},{2} gives "0,1, 2, " but {0},{1,2} gives
            // "0, 1,2, ".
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

std::string DocumentDifference(const std::string& beforeBits, const std::string& afterBits) {
    if (beforeBits == afterBits) return std::string();
    size_t at = 0;
    int slot = -1;
    for (;;) {
        // The texts agree up to `at`, so one offset serves both.
        const size_t beforeEnd = beforeBits.find('\n', at);
        const size_t afterEnd = afterBits.find('\n', at);
        const std::string line = beforeBits.substr(at, beforeEnd == std::string::npos ? std::string::npos : beforeEnd - at);
        // An object's first line moves the count on; during the "current" line it is still -1.
        if (line.compare(0, 5, "name ") == 0 || line == "empty") ++slot;
        if (beforeEnd != afterEnd || beforeBits.compare(at, beforeEnd - at, afterBits, at, afterEnd - at) != 0 ||
            beforeEnd == std::string::npos) {
            // One text has run out while the other goes on, so one document has more slots.
            if (beforeEnd == std::string::npos || afterEnd == std::string::npos) return "the number of objects";
            if (slot < 0) return "the current index";
            const std::string object = "object " + std::to_string(slot) + "'s ";
            if (line.compare(0, 5, "name ") == 0 || line == "empty") return object + "name, depth or frame";
            // The search starts past "selected ", 9 characters, so the name keeps both words, as
            // in "selected vertices".
            const size_t field = line.find(' ', line.compare(0, 9, "selected ") == 0 ? 9 : 0);
            return object + line.substr(0, field);
        }
        at = beforeEnd + 1;
    }
}
