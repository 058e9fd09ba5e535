#include "commands/AimCurrentObject.h"

#include "commands/CarriedYaw.h"
#include "commands/FrameBefore.h"
#include "commands/SampleChecks.h"
#include "geometry/LocalFrame.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "options/CommandOptions.h"
#include "plugin/DocumentChecks.h"

namespace {

// The face normal before normalising, or a SelectionError.
int FaceNormal(Point3* normal) {
    const Point3* p = gSelectionSurvey.samples;
    if (gSelectionSurvey.pointCount == 3) {
        *normal = TriangleNormal(p[2], p[1], p[0]);
        return Length(*normal) == 0.0f ? CoordinatesInLine : kSelectionUsable;
    }
    if (gSelectionSurvey.pointCount == 4 && gSelectionSurvey.lineCount == 2) {
        *normal = TriangleNormal(p[2], p[1], p[0]);
        if (Length(*normal) != 0.0f) return kSelectionUsable;
        *normal = TriangleNormal(p[3], p[1], p[0]);
        return Length(*normal) == 0.0f ? CoordinatesInLine : kSelectionUsable;
    }
    if (FourSamplesCoincide(p)) return SameCoordinates;
    const QuadrilateralNormals normals = ComputeQuadrilateralNormals(p);
    if (AnyNormalIsZero(normals)) return CoordinatesInLine;
    // Unlike the Simple command, a comparison with a product that is not a
    // number takes the diagonal P0-P2 here.
    *normal = ChosenSplitNormal(normals, UnorderedTakesP0P2);
    return kSelectionUsable;
}

// The unit direction for one of the three aim modes, or a SelectionError.
int AimDirection(DocumentHandle doc, DirectionMode mode, Point3* direction) {
    if (mode == CenterOfGravity) return CenterOfGravityDirection(doc, direction);
    if (mode == Line) return LineDirection(direction);
    return FaceDirection(direction);
}

}  // namespace

int CenterOfGravityDirection(DocumentHandle doc, Point3* direction) {
    const ObjectHandle obj = gFrameBefore.object;
    const Matrix4 global = GlobalMatrix(doc, obj);
    gHostApi.MQDoc_GetGlobalInverseMatrix(doc, obj, &gInverseBefore);
    const Point3 d = Subtract(gSelectionSurvey.centroid, MatrixTranslation(global));
    // A length that is not a number passes.
    if (Length(d) <= kGravityThreshold) return GravityAtLocalCenter;
    *direction = Normalize(d);
    return kSelectionUsable;
}

int LineDirection(Point3* direction) {
    const Point3* p = gSelectionSurvey.samples;
    const Point3 d = p[0].y >= p[1].y ? Subtract(p[0], p[1]) : Subtract(p[1], p[0]);
    // Coinciding end points reach here from documents of several objects
    // and from degenerate edges: no direction follows from them.
    if (Length(d) == 0.0f) return SameCoordinates;
    *direction = Normalize(d);
    return kSelectionUsable;
}

int FaceDirection(Point3* direction) {
    Point3 normal;
    const int error = FaceNormal(&normal);
    if (error != kSelectionUsable) return error;
    // Two triangle normals that cancel leave no direction.
    if (Length(normal) == 0.0f) return SameCoordinates;
    *direction = Normalize(normal);
    return kSelectionUsable;
}

int AimCurrentObject(DocumentHandle doc) {
    const DirectionMode mode = gCommandOptions.direction;
    Point3 d;
    const int error = AimDirection(doc, mode, &d);
    if (error != kSelectionUsable) {
        ReportSelectionError(error);
        return 0;
    }
    DropNonFiniteCarriedYaw();
    AimYAxis(d);
    const ObjectHandle obj = gFrameBefore.object;
    if (mode != CenterOfGravity) gHostApi.MQDoc_GetGlobalInverseMatrix(doc, obj, &gInverseBefore);
    gDepthBefore = ObjectDepth(obj);
    StartFramePlan(obj);
    if (!PlanOrientation(doc)) return 0;
    if (mode != CenterOfGravity && gCommandOptions.move != 0) PlanLocalOrigin(doc, obj, gSelectionSurvey.centroid);
    return 1;
}
