#include "plugin/DocumentChecks.h"

#include "plugin/Messages.h"
#include "plugin/PlatformUi.h"

DocumentState gDocumentState;

int CheckDocument(DocumentHandle doc) {
    gHostApi.MQDoc_Compact(doc);
    if (gHostApi.MQDoc_GetObjectCount(doc) == 0) {
        ShowMessage(MessageNoObjects, kBoxIconWarning);
        return 0;
    }
    gDocumentState.currentObjectIndex = gHostApi.MQDoc_GetCurrentObjectIndex(doc);
    if (gDocumentState.currentObjectIndex == -1) {
        ShowMessage(MessageNoCurrentObject, kBoxIconWarning);
        return 0;
    }
    // Any other index passes the count test, but the host may still have no
    // object there (a negative index, one past the end, an empty slot): no
    // command could write a frame, so it is refused like a missing one.
    if (!gHostApi.MQDoc_GetObject(doc, gDocumentState.currentObjectIndex)) {
        ShowMessage(MessageNoCurrentObject, kBoxIconWarning);
        return 0;
    }
    return 1;
}

int ReportSelectionError(int code) {
    if (code < NoSelect || code > GravityAtLocalCenter) return 0;
    ShowMessage(static_cast<MessageId>(MessageNoSelect + code), kBoxIconWarning);
    return 0;
}
