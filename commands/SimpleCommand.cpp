#include "commands/SimpleCommand.h"

#include "commands/CarriedYaw.h"
#include "commands/SampleChecks.h"
#include "geometry/LocalFrame.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "plugin/DocumentChecks.h"
#include "plugin/Messages.h"
#include "plugin/PlatformUi.h"

namespace {

// The first problem of the selection, or kSelectionUsable.
int SelectionProblem(const SelectionSurvey& survey) {
    const Point3* p = survey.samples;
    if (survey.pointCount == 0) return NoSelect;
    if (survey.pointCount == 1) return DeficientSelect;
    if (survey.pointCount == 2) return PointsEqual(p[0], p[1]) ? SameCoordinates : kSelectionUsable;
    if (survey.pointCount == 3) {
        if (ThreeSamplesCoincide(p)) return SameCoordinates;
        return Length(TriangleNormal(p[2], p[1], p[0])) == 0.0f ? CoordinatesInLine : kSelectionUsable;
    }
    if (survey.pointCount == 4) {
        if (FourSamplesCoincide(p)) return SameCoordinates;
        return AnyNormalIsZero(ComputeQuadrilateralNormals(p)) ? CoordinatesInLine : kSelectionUsable;
    }
    return ManySelect;
}

// The direction to aim along, not normalised: AimYAxis needs only its way.
Point3 SelectionDirection(const SelectionSurvey& survey) {
    const Point3* p = survey.samples;
    // A comparison with a value that is not a number falls to P0 - P1.
    if (survey.pointCount == 2) return p[1].y >= p[0].y ? Subtract(p[1], p[0]) : Subtract(p[0], p[1]);
    if (survey.pointCount == 3 || survey.lineCount == 2) return TriangleNormal(p[2], p[1], p[0]);
    // Unlike the Dialog command's aim, a comparison with a product that is
    // not a number takes the diagonal P1-P3 here.
    return ChosenSplitNormal(ComputeQuadrilateralNormals(p), UnorderedTakesP1P3);
}

}  // namespace

int RunSimpleCommand(DocumentHandle doc) {
    if (CheckDocument(doc) != 1) return 0;
    SurveySelection(doc);
    const int problem = SelectionProblem(gSelectionSurvey);
    if (problem != kSelectionUsable) return ReportSelectionError(problem);
    DropNonFiniteCarriedYaw();
    const EulerAngles carried = gOrientationAngles;
    AimYAxis(SelectionDirection(gSelectionSurvey));
    // A frame that would not be finite (a parent without inverse, an
    // overflowing normal) is refused: nothing written, the angles kept.
    if (!ApplyOrientation(doc)) {
        gOrientationAngles = carried;
        return 0;
    }
    ShowMessage(MessageDone, kBoxOk);
    return 1;
}
