// Reading and writing an object's local frame through the host.
#pragma once

#include "interface/GeometryTypes.h"
#include "interface/HostApi.h"

// The orientation the next application gives the current object. Starts at
// (0, 0, 0) when the plug-in is loaded and is never reset; written by the
// commands and AimYAxis, read by SetWorldOrientation and ApplyOrientation.
extern EulerAngles gOrientationAngles;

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
void SetWorldOrientation(DocumentHandle doc);   // current object to gOrientationAngles in global terms, keeping scaling and position
void ApplyOrientation(DocumentHandle doc);      // depth 0: local rotation; deeper: SetWorldOrientation
EulerAngles AimYAxis(Point3 v);                 // gOrientationAngles = YAxisAngles(v, gOrientationAngles)
void MoveLocalOrigin(DocumentHandle doc, ObjectHandle obj, Point3 p);  // origin to global p
