#include "options/ObjectNameList.h"

#include "geometry/SelectionSurvey.h"

ObjectNameList gObjectNameList;

void BuildObjectNameList(DocumentHandle doc) {
    int count = gSelectionSurvey.objectCount;
    if (count < 0) count = 0;
    if (count > kObjectNameListLimit) count = kObjectNameListLimit;
    gObjectNameList.count = count;
    for (int index = 0; index < count; ++index) {
        char* name = gObjectNameList.names[index];
        name[0] = '\0';
        // An empty slot keeps its place with an empty name, so that list
        // positions stay object indices.
        ObjectHandle object = gHostApi.MQDoc_GetObject(doc, index);
        if (!object) continue;
        gHostApi.MQObj_GetName(object, name, kObjectNameSize);
        name[kObjectNameSize - 1] = '\0';
    }
}
