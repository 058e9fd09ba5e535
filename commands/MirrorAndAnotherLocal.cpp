/*
 * Plans the current object's new frame, either by mirroring its own global frame or by taking over
 * parts of another object's. Both ways start from the values of CaptureFrameBefore, which must
 * have run first, change gNewFrame and gOrientationAngles, and then plan the writes. A top-level
 * object gets scaling, rotation and translation directly; a child gets a local matrix built with
 * its parent's inverse.
 */
#include "commands/MirrorAndAnotherLocal.h"

#include <cmath>

#include "commands/FrameBefore.h"
#include "geometry/LocalFrame.h"
#include "geometry/SelectionSurvey.h"
#include "geometry/Vector.h"
#include "options/CommandOptions.h"

NewFrame gNewFrame;

namespace {

// Overwrites the shared gOrientationAngles; RunDialogCommand puts the carried angles back when the
// plan is refused.
void StartFromFrameBefore() {
    gNewFrame.scaling = gFrameBefore.scaling;
    gOrientationAngles = gFrameBefore.rotation;
    gNewFrame.translation = gFrameBefore.translation;
}

void PlanPoint(int code, Point3 p) {
    const float values[3] = {p.x, p.y, p.z};
    PlanFrameWrite(code, values);
}

// A top-level object's local frame is its global one.
void PlanTopLevelFrame() {
    PlanPoint(kLocalScalingCode, gNewFrame.scaling);
    PlanPoint(kLocalRotationCode, Point3{gOrientationAngles.yaw, gOrientationAngles.pitch, gOrientationAngles.roll});
    PlanPoint(kLocalTranslationCode, gNewFrame.translation);
}

Matrix4 NewLocalMatrix(DocumentHandle doc, ObjectHandle obj) {
    return ComposeLocalMatrix(gNewFrame.scaling, gOrientationAngles, gNewFrame.translation, ParentInverseMatrix(doc, obj));
}

// -1 when an odd number of the local scaling's axes and the mirrored axes
// are negative, else 1.
int ReflectionSign(Point3 localScaling) {
    // Each negative factor flips the sign, so two cancel: a local scaling of (-1, 1, 1) mirrored
    // in X gives 1, mirrored in X and Y gives -1.
    int sign = 1;
    if (localScaling.x < 0.0f) sign = -sign;
    if (localScaling.y < 0.0f) sign = -sign;
    if (localScaling.z < 0.0f) sign = -sign;
    if (gCommandOptions.mirrorX == 1) sign = -sign;
    if (gCommandOptions.mirrorY == 1) sign = -sign;
    if (gCommandOptions.mirrorZ == 1) sign = -sign;
    return sign;
}

// The local scaling written after the local matrix: the new global sizes,
// with the reflection on X.
Point3 SignedScaling(int sign) {
    // Only the parity of the signs survives: (2, -3, 4) with sign -1 becomes (-2, 3, 4).
    const Point3& s = gNewFrame.scaling;
    Point3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    if (sign < 0) a.x = -a.x;
    return a;
}

}  // namespace

void MirrorCurrentObject(DocumentHandle doc) {
    StartFromFrameBefore();
    EulerAngles& e = gOrientationAngles;
    Point3& s = gNewFrame.scaling;
    Point3& t = gNewFrame.translation;
    const int move = gCommandOptions.move != 0;
    // A reflection leaves one angle alone and reverses the other two, here all but the pitch. The
    // blocks accumulate: with X and Y both mirrored, the roll is negated twice and returns to its
    // value, while yaw and pitch change sign.
    if (gCommandOptions.mirrorX == 1) {
        e.yaw = -e.yaw;
        e.roll = -e.roll;
        s.x = -s.x;
        if (move) t.x = -t.x;
    }
    if (gCommandOptions.mirrorY == 1) {
        e.pitch = -e.pitch;
        e.roll = -e.roll;
        s.y = -s.y;
        if (move) t.y = -t.y;
    }
    if (gCommandOptions.mirrorZ == 1) {
        e.yaw = -e.yaw;
        e.pitch = -e.pitch;
        s.z = -s.z;
        if (move) t.z = -t.z;
    }
    const ObjectHandle obj = gFrameBefore.object;
    gDepthBefore = ObjectDepth(obj);
    StartFramePlan(obj);
    if (gDepthBefore == 0) {
        PlanTopLevelFrame();
        return;
    }
    const Point3 localScalingBefore = GetLocalScaling(obj);
    const Matrix4 local = NewLocalMatrix(doc, obj);
    PlanFrameWrite(kLocalMatrixCode, local.m);
    PlanPoint(kLocalScalingCode, SignedScaling(ReflectionSign(localScalingBefore)));
}

int TakeOverOtherFrame(DocumentHandle doc) {
    const int otherIndex = gCommandOptions.otherObject;
    // An index without object has no frame to take over: refuse before
    // anything is written or asked of the host about it.
    if (otherIndex < 0 || otherIndex >= gSelectionSurvey.objectCount) return 0;
    const ObjectHandle other = gHostApi.MQDoc_GetObject(doc, otherIndex);
    if (!other) return 0;
    // Only after both refusals, so that a bad index leaves gNewFrame and gOrientationAngles
    // untouched.
    StartFromFrameBefore();
    const Matrix4 otherGlobal = GlobalMatrix(doc, other);
    // A part whose option is off keeps the object's own value: with only move set, the origin
    // alone changes.
    if (gCommandOptions.size != 0) gNewFrame.scaling = MatrixScaling(otherGlobal);
    if (gCommandOptions.rotate != 0) gOrientationAngles = MatrixRotation(otherGlobal);
    if (gCommandOptions.move != 0) gNewFrame.translation = MatrixTranslation(otherGlobal);
    const ObjectHandle obj = gFrameBefore.object;
    // TransformShape counts as children the following objects deeper than this.
    gDepthBefore = ObjectDepth(obj);
    StartFramePlan(obj);
    if (gDepthBefore == 0) {
        PlanTopLevelFrame();
        return 1;
    }
    PlanFrameWrite(kLocalMatrixCode, NewLocalMatrix(doc, obj).m);
    return 1;
}
