#include "commands/ShapeTransform.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "commands/FrameBefore.h"
#include "commands/MirrorAndAnotherLocal.h"
#include "geometry/LocalFrame.h"
#include "geometry/Matrix.h"
#include "geometry/Rotation.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "options/CommandOptions.h"

namespace {

// The twelve elements of a Matrix4 that a point meets, widened to double
// once: row r, column c (r 0..3, c 0..2) at 3r + c.
struct WideMatrix {
    double m[12];
};

// Which loop maps the vertices: one per mapping and option set.
enum MappingKind {
    AimTurnedAboutOrigin,            // aim modes, turned about the old origin
    AimTurnedAboutOriginShifted,     // the same, then shifted to the centroid
    AimThroughGlobalInverse,         // aim modes below a parent: through the old inverse and the new global matrix
    AimThroughGlobalInverseShifted,  // the same, then shifted to the centroid
    MirrorKind,                      // Mirror
    TakenOverKind,                   // Another Local; the options pick one of eight loops
};

// The point mapping of one shape transform, everything it needs prepared
// before the pass. Written by PrepareShapeMapping; read by TransformShape.
struct ShapeMapping {
    MappingKind kind;                  // which loop
    int size;                          // Another Local: "Size"
    int rotate;                        // Another Local: "Rotate"
    int move;                          // Another Local: "Move"
    WideMatrix rotationBefore;         // Rold
    WideMatrix rotationBeforeInverse;  // RoldInv
    WideMatrix rotationAfter;          // Rnew
    WideMatrix inverseBefore;          // the old inverse global matrix (aim modes below a parent)
    WideMatrix globalAfter;            // Gnew: the new global matrix of the aim modes
    double ratio[3];                   // new scaling over old, per axis (Mirror and Another Local)
    Point3 originBefore;               // t
    Point3 centroid;                   // where Line and Face with "Move" shift the shape
    Point3 translationAfter;           // Another Local with "Move": the new origin
};

ShapeMapping gShapeMapping;

WideMatrix Widen(const Matrix4& m) {
    WideMatrix w;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) w.m[3 * row + column] = m.m[4 * row + column];
    }
    return w;
}

int IsFiniteWide(const WideMatrix& w) {
    for (double value : w.m) {
        if (!std::isfinite(value)) return 0;
    }
    return 1;
}

int IsFiniteMatrix(const Matrix4& m) {
    for (float value : m.m) {
        if (!std::isfinite(value)) return 0;
    }
    return 1;
}

// The steps of a mapping, each with the rounding of its routine in
// geometry/ (TransformPoint, Add, Subtract), inlined into every loop.
inline Point3 Transformed(Point3 p, const WideMatrix& w) {
    const double x = p.x, y = p.y, z = p.z;
    return Point3{float(((x * w.m[0] + y * w.m[3]) + z * w.m[6]) + w.m[9]),
                  float(((x * w.m[1] + y * w.m[4]) + z * w.m[7]) + w.m[10]),
                  float(((x * w.m[2] + y * w.m[5]) + z * w.m[8]) + w.m[11])};
}

inline Point3 Plus(Point3 a, Point3 b) {
    return Point3{float(double(a.x) + b.x), float(double(a.y) + b.y), float(double(a.z) + b.z)};
}

inline Point3 Minus(Point3 a, Point3 b) {
    return Point3{float(double(a.x) - b.x), float(double(a.y) - b.y), float(double(a.z) - b.z)};
}

// One coordinate times its ratio, rounded once; a coordinate whose product
// is not finite (the old scaling was 0 on that axis) keeps its value.
inline float ScaledCoordinate(float value, double ratio) {
    const float scaled = float(double(value) * ratio);
    return std::isfinite(scaled) ? scaled : value;
}

inline Point3 Scaled(Point3 q, const double ratio[3]) {
    return Point3{ScaledCoordinate(q.x, ratio[0]), ScaledCoordinate(q.y, ratio[1]), ScaledCoordinate(q.z, ratio[2])};
}

template <int kShift>
inline Point3 MapTurnedAboutOrigin(Point3 p, const ShapeMapping& m) {
    const Point3 t = m.originBefore;
    Point3 q = Plus(Transformed(Transformed(Minus(p, t), m.rotationBeforeInverse), m.rotationAfter), t);
    if (kShift) q = Plus(Minus(q, t), m.centroid);
    return q;
}

template <int kShift>
inline Point3 MapThroughGlobalInverse(Point3 p, const ShapeMapping& m) {
    Point3 q = Transformed(Transformed(p, m.inverseBefore), m.globalAfter);
    if (kShift) q = Plus(Minus(q, m.originBefore), m.centroid);
    return q;
}

inline Point3 MapMirrored(Point3 p, const ShapeMapping& m) {
    return Transformed(Scaled(Transformed(p, m.rotationBeforeInverse), m.ratio), m.rotationAfter);
}

template <int kSize, int kRotate, int kMove>
inline Point3 MapTakenOver(Point3 p, const ShapeMapping& m) {
    const Point3 t = m.originBefore;
    Point3 q = Transformed(Minus(p, t), m.rotationBeforeInverse);
    if (kSize) q = Scaled(q, m.ratio);
    q = Transformed(q, m.rotationBefore);
    if (kRotate) q = Transformed(Transformed(q, m.rotationBeforeInverse), m.rotationAfter);
    q = Plus(q, t);
    if (kMove) q = Plus(Minus(q, t), m.translationAfter);
    return q;
}

// The point the host just wrote, read back in words as wide as the target's
// integer registers allow (an 8-byte and a 4-byte word on x86-64, three
// 4-byte words on i686): the widths in which a host copying a Point3 as a
// record stores it. A read narrower than the store it lies in, or spanning
// two, is not forwarded from the store and waits for it to reach the cache,
// at the head of every vertex's chain of steps.
inline Point3 LoadedAsStored(const Point3& stored) {
    uint64_t xy;
    uint32_t z;
    std::memcpy(&xy, &stored.x, sizeof xy);
    std::memcpy(&z, &stored.z, sizeof z);
    const uint32_t x = uint32_t(xy), y = uint32_t(xy >> 32);
    Point3 p;
    std::memcpy(&p.x, &x, sizeof x);
    std::memcpy(&p.y, &y, sizeof y);
    std::memcpy(&p.z, &z, sizeof z);
    return p;
}

// One read and one write per vertex. A finite position whose image is not
// finite (it overflows the float range) is written back as it was: no
// vertex of a sound shape becomes unusable.
template <Point3 (*Map)(Point3, const ShapeMapping&)>
void MapVertices(ObjectHandle obj, const ShapeMapping& mapping) {
    const MQObj_GetVertexFunction getVertex = gHostApi.MQObj_GetVertex;
    const MQObj_SetVertexFunction setVertex = gHostApi.MQObj_SetVertex;
    // A copy of its own, which no host call can change: the compiler keeps
    // what it can of it in registers.
    const ShapeMapping m = mapping;
    const int vertexCount = gHostApi.MQObj_GetVertexCount(obj);
    for (int v = 0; v < vertexCount; ++v) {
        Point3 stored;
        getVertex(obj, v, &stored);
        const Point3 p = LoadedAsStored(stored);
        Point3 q = Map(p, m);
        if (!PointIsFinite(q) && PointIsFinite(p)) q = p;
        setVertex(obj, v, &q);
    }
}

typedef void (*VertexLoop)(ObjectHandle obj, const ShapeMapping& mapping);

// The Another Local loop for an option set: index size + 2 rotate + 4 move.
const VertexLoop kTakenOverLoops[8] = {
    MapVertices<MapTakenOver<0, 0, 0>>, MapVertices<MapTakenOver<1, 0, 0>>, MapVertices<MapTakenOver<0, 1, 0>>,
    MapVertices<MapTakenOver<1, 1, 0>>, MapVertices<MapTakenOver<0, 0, 1>>, MapVertices<MapTakenOver<1, 0, 1>>,
    MapVertices<MapTakenOver<0, 1, 1>>, MapVertices<MapTakenOver<1, 1, 1>>,
};

VertexLoop ChosenLoop(const ShapeMapping& m) {
    switch (m.kind) {
        case AimTurnedAboutOrigin: return MapVertices<MapTurnedAboutOrigin<0>>;
        case AimTurnedAboutOriginShifted: return MapVertices<MapTurnedAboutOrigin<1>>;
        case AimThroughGlobalInverse: return MapVertices<MapThroughGlobalInverse<0>>;
        case AimThroughGlobalInverseShifted: return MapVertices<MapThroughGlobalInverse<1>>;
        case MirrorKind: return MapVertices<MapMirrored>;
        case TakenOverKind: break;
    }
    return kTakenOverLoops[m.size + 2 * m.rotate + 4 * m.move];
}

MappingKind ChosenKind(DirectionMode direction, int throughGlobalInverse, int shift) {
    if (direction == Mirror) return MirrorKind;
    if (direction == AnotherLocal) return TakenOverKind;
    if (throughGlobalInverse) return shift ? AimThroughGlobalInverseShifted : AimThroughGlobalInverse;
    return shift ? AimTurnedAboutOriginShifted : AimTurnedAboutOrigin;
}

// 1 when every value the chosen loop reads is finite.
int MappingIsFinite(const ShapeMapping& m) {
    switch (m.kind) {
        case AimThroughGlobalInverseShifted:
            if (!PointIsFinite(m.originBefore) || !PointIsFinite(m.centroid)) return 0;
            [[fallthrough]];
        case AimThroughGlobalInverse: return IsFiniteWide(m.inverseBefore) && IsFiniteWide(m.globalAfter);
        case AimTurnedAboutOriginShifted:
            if (!PointIsFinite(m.centroid)) return 0;
            [[fallthrough]];
        case AimTurnedAboutOrigin:
            return PointIsFinite(m.originBefore) && IsFiniteWide(m.rotationBeforeInverse) && IsFiniteWide(m.rotationAfter);
        case MirrorKind: return IsFiniteWide(m.rotationBeforeInverse) && IsFiniteWide(m.rotationAfter);
        case TakenOverKind: break;
    }
    // A ratio that is not finite leaves its axis as it was (ScaledCoordinate).
    if (!PointIsFinite(m.originBefore) || !IsFiniteWide(m.rotationBeforeInverse) || !IsFiniteWide(m.rotationBefore)) {
        return 0;
    }
    if (m.rotate && !IsFiniteWide(m.rotationAfter)) return 0;
    return !m.move || PointIsFinite(m.translationAfter);
}

}  // namespace

int PrepareShapeMapping() {
    ShapeMapping& m = gShapeMapping;
    const DirectionMode direction = gCommandOptions.direction;
    const Matrix4 rotationBefore = RotationMatrix(gFrameBefore.rotation);
    m.rotationBefore = Widen(rotationBefore);
    m.rotationBeforeInverse = Widen(Inverse3(rotationBefore));
    m.rotationAfter = Widen(RotationMatrix(gOrientationAngles));
    m.inverseBefore = Widen(gInverseBefore);
    m.globalAfter =
        Widen(ComposeLocalMatrix(gFrameBefore.scaling, gOrientationAngles, gFrameBefore.translation, Identity()));
    m.originBefore = gFrameBefore.translation;
    m.centroid = gSelectionSurvey.centroid;
    m.translationAfter = gNewFrame.translation;
    m.size = gCommandOptions.size != 0;
    m.rotate = gCommandOptions.rotate != 0;
    m.move = gCommandOptions.move != 0;
    // A frame without inverse (a zero scaling) has no local coordinates to
    // keep; turning about the old origin is what the mapping through the
    // inverse amounts to wherever that exists.
    const int throughGlobalInverse =
        gDepthBefore != 0 && Determinant3(gFrameBefore.matrix) != 0.0f && IsFiniteMatrix(gInverseBefore);
    m.kind = ChosenKind(direction, throughGlobalInverse, direction != CenterOfGravity && m.move);
    const float before[3] = {gFrameBefore.scaling.x, gFrameBefore.scaling.y, gFrameBefore.scaling.z};
    const float after[3] = {gNewFrame.scaling.x, gNewFrame.scaling.y, gNewFrame.scaling.z};
    const int mirrored[3] = {gCommandOptions.mirrorX == 1, gCommandOptions.mirrorY == 1, gCommandOptions.mirrorZ == 1};
    for (int axis = 0; axis < 3; ++axis) {
        // A mirrored scaling over itself is exactly -1, also where it is 0.
        if (direction == Mirror) m.ratio[axis] = mirrored[axis] ? -1.0 : 1.0;
        else m.ratio[axis] = double(after[axis]) / double(before[axis]);
    }
    return MappingIsFinite(m);
}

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
    const VertexLoop mapVertices = ChosenLoop(gShapeMapping);
    // Bounded by the document itself, not by the names listed in the dialog.
    const int childCount = CountChildren(doc, index, gDepthBefore, gSelectionSurvey.objectCount);
    for (int i = index; i <= index + childCount; ++i) {
        mapVertices(gHostApi.MQDoc_GetObject(doc, i), gShapeMapping);
    }
}
