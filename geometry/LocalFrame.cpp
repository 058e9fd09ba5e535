/*
 * Turns and moves an object through a plan: the frame writes are computed into gPlannedFrame,
 * checked for finite values, and only then sent to the host, so a failed computation leaves the
 * object as it was. A plan is opened by StartFramePlan, filled by the Plan functions and finished
 * by WritePlannedFrameIfFinite, in that order. The orientation comes from gOrientationAngles,
 * which AimYAxis sets beforehand. The SetLocal functions bypass the plan and its check.
 */
#include "geometry/LocalFrame.h"

#include <cmath>
#include <cstring>

#include "geometry/Matrix.h"
#include "geometry/Rotation.h"

EulerAngles gOrientationAngles = {0.0f, 0.0f, 0.0f};
PlannedFrame gPlannedFrame;

namespace {

// The current object, or null when the host has none at its current index.
ObjectHandle CurrentObject(DocumentHandle doc) {
    return gHostApi.MQDoc_GetObject(doc, gHostApi.MQDoc_GetCurrentObjectIndex(doc));
}

// The three floats the host reports for a matrix under one code.
Point3 MatrixValue(const Matrix4& m, int code) {
    // Preset so that components the host leaves unwritten read as 0.
    float out[3] = {0.0f, 0.0f, 0.0f};
    gHostApi.MQMatrix_FloatValue(&m, code, out);
    return Point3{out[0], out[1], out[2]};
}

// The floats one write of a code carries.
int FrameValueCount(int code) { return code == kLocalMatrixCode ? 16 : 3; }

}  // namespace

Matrix4 GlobalMatrix(DocumentHandle doc, ObjectHandle obj) {
    Matrix4 m = Identity();
    gHostApi.MQDoc_GetGlobalMatrix(doc, obj, &m);
    return m;
}

Point3 MatrixScaling(const Matrix4& m) { return MatrixValue(m, kMatrixScalingCode); }

EulerAngles MatrixRotation(const Matrix4& m) {
    const Point3 v = MatrixValue(m, kMatrixRotationCode);
    return EulerAngles{v.x, v.y, v.z};
}

Point3 MatrixTranslation(const Matrix4& m) { return MatrixValue(m, kMatrixTranslationCode); }

Matrix4 ParentInverseMatrix(DocumentHandle doc, ObjectHandle obj) {
    const ObjectHandle parent = gHostApi.MQDoc_GetParentObject(doc, obj);
    // A top-level object has no parent: the missing object is not handed
    // on to the host, its frame is the identity.
    if (!parent) return Identity();
    Matrix4 m = Identity();
    gHostApi.MQDoc_GetGlobalInverseMatrix(doc, parent, &m);
    return m;
}

int ObjectDepth(ObjectHandle obj) { return gHostApi.MQObj_GetIntValue(obj, kObjectDepthCode); }

Point3 GetLocalScaling(ObjectHandle obj) {
    float out[3] = {0.0f, 0.0f, 0.0f};
    gHostApi.MQObj_GetFloatArray(obj, kLocalScalingCode, out);
    return Point3{out[0], out[1], out[2]};
}

void SetLocalScaling(ObjectHandle obj, Point3 s) {
    const float in[3] = {s.x, s.y, s.z};
    gHostApi.MQObj_SetFloatArray(obj, kLocalScalingCode, in);
}

void SetLocalRotation(ObjectHandle obj, EulerAngles e) {
    const float in[3] = {e.yaw, e.pitch, e.roll};
    gHostApi.MQObj_SetFloatArray(obj, kLocalRotationCode, in);
}

void SetLocalTranslation(ObjectHandle obj, Point3 t) {
    const float in[3] = {t.x, t.y, t.z};
    gHostApi.MQObj_SetFloatArray(obj, kLocalTranslationCode, in);
}

void SetLocalMatrix(ObjectHandle obj, const Matrix4& m) { gHostApi.MQObj_SetFloatArray(obj, kLocalMatrixCode, m.m); }

// With row vectors the leftmost factor acts first: scaling, rotation, translation, then the
// parent's inverse. Multiplying the result by the parent's global matrix cancels that inverse and
// gives back the wanted global frame. For an unturned, unscaled parent at x = 10 and t.x = 12, the
// local x becomes 12 - 10 = 2.
Matrix4 ComposeLocalMatrix(Point3 s, EulerAngles e, Point3 t, const Matrix4& parentInverse) {
    Matrix4 l = Identity();
    l.m[0] = s.x;
    l.m[5] = s.y;
    l.m[10] = s.z;
    // Scaling stands on the left, so s.x multiplies row 0 of the rotation, s.y row 1 and s.z row
    // 2; the other order would scale along the parent's axes.
    l = Multiply(l, RotationMatrix(e));
    // The position is set after the product: it is not scaled or turned.
    l.m[12] = t.x;
    l.m[13] = t.y;
    l.m[14] = t.z;
    return Multiply(l, parentInverse);
}

void StartFramePlan(ObjectHandle obj) {
    gPlannedFrame.object = obj;
    gPlannedFrame.count = 0;
}

// The values are copied, so a caller may pass a local array that is gone before the write. A write
// beyond kMaxPlannedWrites is dropped, which keeps the arrays in bounds.
void PlanFrameWrite(int code, const float* values) {
    PlannedFrame& plan = gPlannedFrame;
    if (plan.count >= kMaxPlannedWrites) return;
    plan.codes[plan.count] = code;
    std::memcpy(plan.values[plan.count], values, FrameValueCount(code) * sizeof(float));
    plan.count += 1;
}

int PlannedFrameIsFinite() {
    const PlannedFrame& plan = gPlannedFrame;
    for (int write = 0; write < plan.count; ++write) {
        // Only the floats this code carries are tested; the rest of the 16 may be left over from
        // an earlier plan.
        for (int i = 0; i < FrameValueCount(plan.codes[write]); ++i) {
            if (!std::isfinite(plan.values[write][i])) return 0;
        }
    }
    return 1;
}

void WritePlannedFrame() {
    const PlannedFrame& plan = gPlannedFrame;
    for (int write = 0; write < plan.count; ++write) {
        gHostApi.MQObj_SetFloatArray(plan.object, plan.codes[write], plan.values[write]);
    }
}

int WritePlannedFrameIfFinite() {
    if (!PlannedFrameIsFinite()) return 0;
    WritePlannedFrame();
    return 1;
}

// Scaling and position are read from the global matrix, because the angles are global too and all
// three must be in the same space before the parent's inverse is applied. The plan's count is not
// reset here; the caller does that.
int PlanWorldOrientation(DocumentHandle doc) {
    const ObjectHandle obj = CurrentObject(doc);
    if (!obj) return 0;
    const Matrix4 global = GlobalMatrix(doc, obj);
    const Point3 scaling = MatrixScaling(global);
    const Point3 translation = MatrixTranslation(global);
    const Matrix4 parentInverse = ParentInverseMatrix(doc, obj);
    const Matrix4 local = ComposeLocalMatrix(scaling, gOrientationAngles, translation, parentInverse);
    gPlannedFrame.object = obj;
    PlanFrameWrite(kLocalMatrixCode, local.m);
    return 1;
}

int PlanOrientation(DocumentHandle doc) {
    const ObjectHandle obj = CurrentObject(doc);
    if (!obj) return 0;
    // At depth 0 local and global rotation are the same, so the angles go out directly and the
    // host's scaling and translation stay untouched.
    if (ObjectDepth(obj) != 0) return PlanWorldOrientation(doc);
    const float angles[3] = {gOrientationAngles.yaw, gOrientationAngles.pitch, gOrientationAngles.roll};
    gPlannedFrame.object = obj;
    PlanFrameWrite(kLocalRotationCode, angles);
    return 1;
}

void PlanLocalOrigin(DocumentHandle doc, ObjectHandle obj, Point3 p) {
    // Below a parent the origin's local position is p in the parent's frame:
    // the parent's rotation and scaling apply as well as its translation.
    const Point3 t = ObjectDepth(obj) == 0 ? p : TransformPoint(p, ParentInverseMatrix(doc, obj));
    const float values[3] = {t.x, t.y, t.z};
    gPlannedFrame.object = obj;
    PlanFrameWrite(kLocalTranslationCode, values);
}

int SetWorldOrientation(DocumentHandle doc) {
    // Null is only a placeholder: the planner sets the object before it adds a write, and without
    // a current object the && stops before anything is written.
    StartFramePlan(nullptr);
    return PlanWorldOrientation(doc) && WritePlannedFrameIfFinite();
}

int ApplyOrientation(DocumentHandle doc) {
    StartFramePlan(nullptr);
    return PlanOrientation(doc) && WritePlannedFrameIfFinite();
}

EulerAngles AimYAxis(Point3 v) {
    // The new angles are stored before any write is tried, so a caller that wants the old ones
    // back after a refusal must save them first. With a yaw of 30, the direction (0, -1, 0) gives
    // (30, 180, 0).
    gOrientationAngles = YAxisAngles(v, gOrientationAngles);
    return gOrientationAngles;
}

int MoveLocalOrigin(DocumentHandle doc, ObjectHandle obj, Point3 p) {
    StartFramePlan(obj);
    PlanLocalOrigin(doc, obj, p);
    return WritePlannedFrameIfFinite();
}
