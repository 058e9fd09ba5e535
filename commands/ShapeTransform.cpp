#include "commands/ShapeTransform.h"

#include <cmath>

#include "commands/FrameBefore.h"
#include "commands/MirrorAndAnotherLocal.h"
#include "geometry/LocalFrame.h"
#include "geometry/Matrix.h"
#include "geometry/Rotation.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "options/CommandOptions.h"

namespace {

// The point mapping of one shape transform, every matrix built before the
// pass. Written by BuildShapeMapping; read by MapPoint.
struct ShapeMapping {
    DirectionMode direction;    // which mapping
    Matrix4 rotationBefore;     // Rold
    Matrix4 rotationBeforeInverse;  // RoldInv
    Matrix4 rotationAfter;      // Rnew
    Matrix4 globalAfter;        // Gnew: the new global matrix of the aim modes
    int throughGlobalInverse;   // aim modes: map through gInverseBefore and globalAfter
    int shiftToCentroid;        // Line and Face with "Move"
    double ratio[3];            // new scaling over old, per axis (Mirror and Another Local)
    Point3 originBefore;        // t
};

int IsFiniteMatrix(const Matrix4& m) {
    for (float value : m.m) {
        if (!std::isfinite(value)) return 0;
    }
    return 1;
}

ShapeMapping BuildShapeMapping() {
    ShapeMapping mapping;
    mapping.direction = gCommandOptions.direction;
    mapping.rotationBefore = RotationMatrix(gFrameBefore.rotation);
    mapping.rotationBeforeInverse = Inverse3(mapping.rotationBefore);
    mapping.rotationAfter = RotationMatrix(gOrientationAngles);
    mapping.originBefore = gFrameBefore.translation;
    mapping.globalAfter = ComposeLocalMatrix(gFrameBefore.scaling, gOrientationAngles, gFrameBefore.translation, Identity());
    // A frame without inverse (a zero scaling) has no local coordinates to
    // keep; turning about the old origin is what the mapping through the
    // inverse amounts to wherever that exists.
    mapping.throughGlobalInverse =
        gDepthBefore != 0 && Determinant3(gFrameBefore.matrix) != 0.0f && IsFiniteMatrix(gInverseBefore);
    mapping.shiftToCentroid = mapping.direction != CenterOfGravity && gCommandOptions.move != 0;
    const float before[3] = {gFrameBefore.scaling.x, gFrameBefore.scaling.y, gFrameBefore.scaling.z};
    const float after[3] = {gNewFrame.scaling.x, gNewFrame.scaling.y, gNewFrame.scaling.z};
    const int mirrored[3] = {gCommandOptions.mirrorX == 1, gCommandOptions.mirrorY == 1, gCommandOptions.mirrorZ == 1};
    for (int axis = 0; axis < 3; ++axis) {
        // A mirrored scaling over itself is exactly -1, also where it is 0.
        if (mapping.direction == Mirror) mapping.ratio[axis] = mirrored[axis] ? -1.0 : 1.0;
        else mapping.ratio[axis] = double(after[axis]) / double(before[axis]);
    }
    return mapping;
}

// One coordinate times its ratio, rounded once; a coordinate whose product
// is not finite (the old scaling was 0 on that axis) keeps its value.
float ScaleCoordinate(float value, double ratio) {
    const float scaled = float(double(value) * ratio);
    return std::isfinite(scaled) ? scaled : value;
}

Point3 ScalePoint(Point3 q, const double ratio[3]) {
    return Point3{ScaleCoordinate(q.x, ratio[0]), ScaleCoordinate(q.y, ratio[1]), ScaleCoordinate(q.z, ratio[2])};
}

Point3 MapAimed(Point3 p, const ShapeMapping& m) {
    const Point3 t = m.originBefore;
    Point3 q;
    if (m.throughGlobalInverse) {
        q = TransformPoint(TransformPoint(p, gInverseBefore), m.globalAfter);
    } else {
        q = Add(TransformPoint(TransformPoint(Subtract(p, t), m.rotationBeforeInverse), m.rotationAfter), t);
    }
    if (m.shiftToCentroid) q = Add(Subtract(q, t), gSelectionSurvey.centroid);
    return q;
}

Point3 MapMirrored(Point3 p, const ShapeMapping& m) {
    const Point3 q = ScalePoint(TransformPoint(p, m.rotationBeforeInverse), m.ratio);
    return TransformPoint(q, m.rotationAfter);
}

Point3 MapTakenOver(Point3 p, const ShapeMapping& m) {
    const Point3 t = m.originBefore;
    Point3 q = TransformPoint(Subtract(p, t), m.rotationBeforeInverse);
    if (gCommandOptions.size != 0) q = ScalePoint(q, m.ratio);
    q = TransformPoint(q, m.rotationBefore);
    if (gCommandOptions.rotate != 0) q = TransformPoint(TransformPoint(q, m.rotationBeforeInverse), m.rotationAfter);
    q = Add(q, t);
    if (gCommandOptions.move != 0) q = Add(Subtract(q, t), gNewFrame.translation);
    return q;
}

Point3 MapPoint(Point3 p, const ShapeMapping& m) {
    if (m.direction == Mirror) return MapMirrored(p, m);
    if (m.direction == AnotherLocal) return MapTakenOver(p, m);
    return MapAimed(p, m);
}

void MapVertices(ObjectHandle obj, const ShapeMapping& mapping) {
    const int vertexCount = gHostApi.MQObj_GetVertexCount(obj);
    for (int v = 0; v < vertexCount; ++v) {
        Point3 p;
        gHostApi.MQObj_GetVertex(obj, v, &p);
        const Point3 q = MapPoint(p, mapping);
        gHostApi.MQObj_SetVertex(obj, v, &q);
    }
}

}  // namespace

int CountChildren(DocumentHandle doc, int index, int depth, int limit) {
    int childCount = 0;
    for (int j = index + 1; j < limit; ++j) {
        const ObjectHandle obj = gHostApi.MQDoc_GetObject(doc, j);
        if (!obj || ObjectDepth(obj) <= depth) break;
        ++childCount;
    }
    return childCount;
}

void TransformShape(DocumentHandle doc) {
    const int index = gHostApi.MQDoc_GetCurrentObjectIndex(doc);
    const ShapeMapping mapping = BuildShapeMapping();
    // Bounded by the document itself, not by the names listed in the dialog.
    const int childCount = CountChildren(doc, index, gDepthBefore, gSelectionSurvey.objectCount);
    for (int i = index; i <= index + childCount; ++i) {
        MapVertices(gHostApi.MQDoc_GetObject(doc, i), mapping);
    }
}
