// Reading and writing an object's local frame through the host.
#pragma once

#include "interface/GeometryTypes.h"
#include "interface/HostApi.h"

// The orientation the next application gives the current object. Starts at
// (0, 0, 0) when the plug-in is loaded and is never reset; written by the
// commands and AimYAxis (which keeps only its yaw, for a vertical
// direction), read by PlanWorldOrientation, PlanOrientation and the shape
// transform.
extern EulerAngles gOrientationAngles;

const int kMaxPlannedWrites = 3;  // scaling, rotation and translation, the most one step writes

// The frame writes one step of a command has computed, checked before the
// first of them reaches the host. Filled by StartFramePlan and the Plan
// functions; read by PlannedFrameIsFinite and WritePlannedFrame.
struct PlannedFrame {
    ObjectHandle object;                  // the object the writes go to
    int count;                            // writes planned, 0 to kMaxPlannedWrites
    int codes[kMaxPlannedWrites];         // MQObj_SetFloatArray codes, in the order they are written
    float values[kMaxPlannedWrites][16];  // 3 floats each, 16 for the local matrix
};

extern PlannedFrame gPlannedFrame;

Matrix4 GlobalMatrix(DocumentHandle doc, ObjectHandle obj);         // MQDoc_GetGlobalMatrix
Point3 MatrixScaling(const Matrix4& m);                             // MQMatrix_FloatValue 0x101
EulerAngles MatrixRotation(const Matrix4& m);                       // MQMatrix_FloatValue 0x102, degrees
Point3 MatrixTranslation(const Matrix4& m);                         // MQMatrix_FloatValue 0x103
Matrix4 ParentInverseMatrix(DocumentHandle doc, ObjectHandle obj);  // inverse global matrix of the parent
int ObjectDepth(ObjectHandle obj);                                  // MQObj_GetIntValue 0x101
Point3 GetLocalScaling(ObjectHandle obj);                           // MQObj_GetFloatArray 0x301
void SetLocalScaling(ObjectHandle obj, Point3 s);                   // MQObj_SetFloatArray 0x301
void SetLocalRotation(ObjectHandle obj, EulerAngles e);             // MQObj_SetFloatArray 0x302
void SetLocalTranslation(ObjectHandle obj, Point3 t);               // MQObj_SetFloatArray 0x303
void SetLocalMatrix(ObjectHandle obj, const Matrix4& m);            // MQObj_SetFloatArray 0x304
Matrix4 ComposeLocalMatrix(Point3 s, EulerAngles e, Point3 t, const Matrix4& parentInverse);  // local matrix giving global s, e, t
void StartFramePlan(ObjectHandle obj);               // no write planned yet, all to go to obj
void PlanFrameWrite(int code, const float* values);  // one more write: 16 floats for kLocalMatrixCode, else 3
int PlannedFrameIsFinite();                          // 1 when every planned value is finite
void WritePlannedFrame();                            // makes the planned writes, in order
int WritePlannedFrameIfFinite();                     // WritePlannedFrame when finite; 1 written, 0 nothing written
int PlanWorldOrientation(DocumentHandle doc);  // plans the current object's local matrix for gOrientationAngles in global terms, keeping scaling and position; 0 without current object
int PlanOrientation(DocumentHandle doc);  // depth 0: plans the local rotation; deeper: PlanWorldOrientation; 0 without current object
void PlanLocalOrigin(DocumentHandle doc, ObjectHandle obj, Point3 p);  // plans the local translation that puts the origin at global p
int SetWorldOrientation(DocumentHandle doc);  // PlanWorldOrientation, written when finite; 1 written
int ApplyOrientation(DocumentHandle doc);     // PlanOrientation, written when finite; 1 written
EulerAngles AimYAxis(Point3 v);               // gOrientationAngles = YAxisAngles(v, gOrientationAngles): +Y along v
int MoveLocalOrigin(DocumentHandle doc, ObjectHandle obj, Point3 p);  // PlanLocalOrigin, written when finite; 1 written
