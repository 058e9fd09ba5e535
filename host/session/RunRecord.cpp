/*
 * Copies the current object's frame into a record by value, so later changes to the document leave
 * the record as it was.
 */
#include "host/session/RunRecord.h"

FrameRecord CurrentFrame(const HostDocument& document) {
    FrameRecord frame;
    const int index = document.current;
    if (index < 0 || index >= int(document.objects.size()) || !document.objects[index]) return frame;
    const HostObject& object = *document.objects[index];
    frame.object = index;
    frame.scaling = object.scaling;
    frame.rotation = object.rotation;
    frame.translation = object.translation;
    frame.global = HostGlobalMatrix(document, index);
    return frame;
}
