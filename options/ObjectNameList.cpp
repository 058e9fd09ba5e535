#include "options/ObjectNameList.h"

#include <cstring>

#include "geometry/SelectionSurvey.h"

namespace {

// 1 for a byte that begins a double-byte character of code page 932.
int IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Ends the name within its entry at a character boundary: a name the host
// filled to the last byte, or one ending in a lead byte, loses the
// character whose second byte is missing instead of keeping half of it.
void TerminateAtCharacter(char* name) {
    int length = 0;
    while (length < kObjectNameSize - 1 && name[length] != '\0') ++length;
    int end = 0;
    while (end < length) {
        const int width = IsLeadByte(static_cast<unsigned char>(name[end])) ? 2 : 1;
        if (end + width > length) break;
        end += width;
    }
    name[end] = '\0';
}

}  // namespace

ObjectNameList gObjectNameList;

void BuildObjectNameList(DocumentHandle doc) {
    int count = gSelectionSurvey.objectCount;
    if (count < 0) count = 0;
    if (count > kObjectNameListLimit) count = kObjectNameListLimit;
    gObjectNameList.count = count;
    for (int index = 0; index < count; ++index) {
        char* name = gObjectNameList.names[index];
        // Cleared whole: a host that writes fewer bytes than it claims leaves
        // nothing of an earlier name behind.
        std::memset(name, 0, kObjectNameSize);
        // An empty slot keeps its place with an empty name, so that list
        // positions stay object indices.
        ObjectHandle object = gHostApi.MQDoc_GetObject(doc, index);
        if (!object) continue;
        gHostApi.MQObj_GetName(object, name, kObjectNameSize);
        TerminateAtCharacter(name);
    }
}
