#include "commands/CenterCommand.h"

#include "geometry/LocalFrame.h"
#include "geometry/Matrix.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "plugin/DocumentChecks.h"
#include "plugin/Messages.h"
#include "plugin/PlatformUi.h"

namespace {

// Moves every vertex of obj by centroid - originBefore. A finite position
// whose image overflows the float range is written back as it was.
void MoveShape(ObjectHandle obj, Point3 originBefore, Point3 centroid) {
    const int vertexCount = gHostApi.MQObj_GetVertexCount(obj);
    for (int i = 0; i < vertexCount; ++i) {
        Point3 p;
        gHostApi.MQObj_GetVertex(obj, i, &p);
        Point3 moved = Add(Subtract(p, originBefore), centroid);
        if (!PointIsFinite(moved) && PointIsFinite(p)) moved = p;
        gHostApi.MQObj_SetVertex(obj, i, &moved);
    }
}

}  // namespace

int RunCenterCommand(DocumentHandle doc) {
    if (CheckDocument(doc) != 1) return 0;
    const Point3 centroid = SurveySelection(doc);
    if (gSelectionSurvey.pointCount == 0) return ReportSelectionError(NoSelect);
    const ObjectHandle obj = gHostApi.MQDoc_GetObject(doc, gDocumentState.currentObjectIndex);
    const Matrix4 global = GlobalMatrix(doc, obj);
    const Matrix4 parentInverse = ParentInverseMatrix(doc, obj);
    // The whole parent inverse, so that the origin lands on the centroid
    // under a rotated or scaled parent too.
    const Point3 localOrigin = TransformPoint(centroid, parentInverse);
    // A parent without inverse gives no origin: refused before the question,
    // whose answer could not be honoured.
    if (!PointIsFinite(localOrigin)) return 0;
    const int answer = ShowMessage(MessageMoveLocalCenter, kBoxIconQuestion | kBoxYesNoCancel);
    // A question that could not be shown changes nothing but is no refusal.
    if (answer == kAnswerNone) return 1;
    if (answer != kAnswerYes && answer != kAnswerNo) return 0;
    if (answer == kAnswerNo) {
        SetLocalTranslation(obj, localOrigin);
        ShowMessage(MessageCenterMoved, kBoxOk);
        return 1;
    }
    const Point3 originBefore = MatrixTranslation(global);
    // Without a finite old origin the shape has nowhere to move from.
    if (!PointIsFinite(originBefore)) return 0;
    SetLocalTranslation(obj, localOrigin);
    MoveShape(obj, originBefore, centroid);
    ShowMessage(MessageCenterAndObjectMoved, kBoxOk);
    return 1;
}
