#include "geometry/LocalFrame.h"

#include "geometry/Matrix.h"
#include "geometry/Rotation.h"

EulerAngles gOrientationAngles = {0.0f, 0.0f, 0.0f};

namespace {

// The current object, or null when the host has none at its current index.
ObjectHandle CurrentObject(DocumentHandle doc) {
    return gHostApi.MQDoc_GetObject(doc, gHostApi.MQDoc_GetCurrentObjectIndex(doc));
}

// The three floats the host reports for a matrix under one code.
Point3 MatrixValue(const Matrix4& m, int code) {
    float out[3] = {0.0f, 0.0f, 0.0f};
    gHostApi.MQMatrix_FloatValue(&m, code, out);
    return Point3{out[0], out[1], out[2]};
}

}  // namespace

Matrix4 GlobalMatrix(DocumentHandle doc, ObjectHandle obj) {
    Matrix4 m = Identity();
    gHostApi.MQDoc_GetGlobalMatrix(doc, obj, &m);
    return m;
}

Point3 MatrixScaling(const Matrix4& m) {
    return MatrixValue(m, kMatrixScalingCode);
}

EulerAngles MatrixRotation(const Matrix4& m) {
    const Point3 v = MatrixValue(m, kMatrixRotationCode);
    return EulerAngles{v.x, v.y, v.z};
}

Point3 MatrixTranslation(const Matrix4& m) {
    return MatrixValue(m, kMatrixTranslationCode);
}

Matrix4 ParentInverseMatrix(DocumentHandle doc, ObjectHandle obj) {
    const ObjectHandle parent = gHostApi.MQDoc_GetParentObject(doc, obj);
    // A top-level object has no parent: the missing object is not handed
    // on to the host, its frame is the identity.
    if (!parent) return Identity();
    Matrix4 m = Identity();
    gHostApi.MQDoc_GetGlobalInverseMatrix(doc, parent, &m);
    return m;
}

int ObjectDepth(ObjectHandle obj) {
    return gHostApi.MQObj_GetIntValue(obj, kObjectDepthCode);
}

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

void SetLocalMatrix(ObjectHandle obj, const Matrix4& m) {
    gHostApi.MQObj_SetFloatArray(obj, kLocalMatrixCode, m.m);
}

Matrix4 ComposeLocalMatrix(Point3 s, EulerAngles e, Point3 t, const Matrix4& parentInverse) {
    Matrix4 l = Identity();
    l.m[0] = s.x;
    l.m[5] = s.y;
    l.m[10] = s.z;
    l = Multiply(l, RotationMatrix(e));
    // The position is set after the product: it is not scaled or turned.
    l.m[12] = t.x;
    l.m[13] = t.y;
    l.m[14] = t.z;
    return Multiply(l, parentInverse);
}

void SetWorldOrientation(DocumentHandle doc) {
    const ObjectHandle obj = CurrentObject(doc);
    if (!obj) return;
    const Matrix4 global = GlobalMatrix(doc, obj);
    const Point3 scaling = MatrixScaling(global);
    const Point3 translation = MatrixTranslation(global);
    const Matrix4 parentInverse = ParentInverseMatrix(doc, obj);
    SetLocalMatrix(obj, ComposeLocalMatrix(scaling, gOrientationAngles, translation, parentInverse));
}

void ApplyOrientation(DocumentHandle doc) {
    const ObjectHandle obj = CurrentObject(doc);
    if (!obj) return;
    if (ObjectDepth(obj) != 0) {
        SetWorldOrientation(doc);
        return;
    }
    SetLocalRotation(obj, gOrientationAngles);
}

EulerAngles AimYAxis(Point3 v) {
    gOrientationAngles = YAxisAngles(v, gOrientationAngles);
    return gOrientationAngles;
}

void MoveLocalOrigin(DocumentHandle doc, ObjectHandle obj, Point3 p) {
    if (ObjectDepth(obj) == 0) {
        SetLocalTranslation(obj, p);
        return;
    }
    // The origin's local position is p in the parent's frame: the parent's
    // rotation and scaling apply as well as its translation.
    SetLocalTranslation(obj, TransformPoint(p, ParentInverseMatrix(doc, obj)));
}
