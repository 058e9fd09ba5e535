#include "commands/DialogCommand.h"

#include "commands/AimCurrentObject.h"
#include "commands/FrameBefore.h"
#include "commands/MirrorAndAnotherLocal.h"
#include "commands/SampleChecks.h"
#include "commands/ShapeTransform.h"
#include "geometry/LocalFrame.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "options/CommandOptions.h"
#include "options/ObjectNameList.h"
#include "options/OptionsDialog.h"
#include "options/Settings.h"
#include "plugin/DocumentChecks.h"
#include "plugin/Messages.h"
#include "plugin/PlatformUi.h"

namespace {

// Coinciding or collinear selected vertices in a document of one object,
// found before the dialog; kSelectionUsable when there are none.
int VertexProblem(const SelectionSurvey& survey) {
    const Point3* p = survey.samples;
    if (survey.objectCount > 1) return kSelectionUsable;
    if (survey.vertexCount == 2) return PointsEqual(p[0], p[1]) ? SameCoordinates : kSelectionUsable;
    if (survey.vertexCount != 3) return kSelectionUsable;
    if (ThreeSamplesCoincide(p)) return SameCoordinates;
    return Length(TriangleNormal(p[0], p[1], p[2])) == 0.0f ? CoordinatesInLine : kSelectionUsable;
}

// 1 when the mode step planned the frame.
int PlanModeStep(DocumentHandle doc) {
    if (gCommandOptions.direction == Mirror) {
        MirrorCurrentObject(doc);
        return 1;
    }
    if (gCommandOptions.direction == AnotherLocal) return TakeOverOtherFrame(doc);
    return AimCurrentObject(doc);
}

}  // namespace

int RunDialogCommand(DocumentHandle doc) {
    if (CheckDocument(doc) != 1) return 0;
    SurveySelection(doc);
    const int problem = VertexProblem(gSelectionSurvey);
    if (problem != kSelectionUsable) return ReportSelectionError(problem);
    BuildObjectNameList(doc);
    if (!LoadSettings()) return 0;
    if (ShowOptionsDialog() != 1) return 0;
    if (!SaveSettings()) return 0;
    CaptureFrameBefore(doc);
    const EulerAngles carried = gOrientationAngles;
    const int planned = PlanModeStep(doc);
    // Everything the run writes is known before its first write: a frame or
    // a mapping that is not finite (a parent without inverse, a frame that
    // overflows) is refused with the document as it was.
    const int transform = gCommandOptions.transform == 1;
    if (!planned || !PlannedFrameIsFinite() || (transform && !PrepareShapeMapping())) {
        gOrientationAngles = carried;
        return 0;
    }
    WritePlannedFrame();
    if (transform) TransformShape(doc);
    ShowMessage(MessageDone, kBoxOk);
    return 1;
}
