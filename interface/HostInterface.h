// The host's plug-in interface as both sides see it: the handles, the codes,
// the calling convention, the types of the functions that commands call and
// the binding list. The plug-in binds from it (plugin/HostBinding), the
// geometry and commands call through it, and the bundled host exports its
// functions from the same list (host/HostFunctions). Every declaration here
// is ours, written from the functions' documented arguments and results.
#pragma once

#include "interface/GeometryTypes.h"

// Calling convention of the seven exports and of every host function.
#if defined(_WIN32)
#define VOSSIMER_CALL __cdecl
#else
#define VOSSIMER_CALL
#endif

// Opaque handles the host hands out; the plug-in never looks inside.
typedef struct HostDocumentOpaque* DocumentHandle;  // the document of one command
// A type of its own, so the compiler rejects a document handle passed where an object is expected.
// Null is an ordinary value here: BuildObjectNameList meets it at an empty slot and leaves that
// entry's name empty.
typedef struct HostObjectOpaque* ObjectHandle;      // one object; may be null
// A plain void pointer, so this header needs no Windows header. Unlike the two handles above, it
// accepts any object pointer without a cast, so the compiler catches no mix-up.
typedef void* WindowHandle;                         // the host's main window

// Codes of MQObj_GetIntValue.
const int kObjectDepthCode = 0x101;  // depth in the object tree, 0 = top level
// Codes of MQObj_GetFloatArray and MQObj_SetFloatArray.
const int kLocalScalingCode = 0x301;      // 3 floats
// The three floats come as yaw, pitch, roll, so element 0 is the turn about Y and not about X.
// Read as an x, y, z triple, the first two angles would change places.
const int kLocalRotationCode = 0x302;     // EulerAngles, degrees
// x, y, z in the order of Point3. Scaling, rotation and translation all have three floats, so the
// code alone tells them apart and a wrong one still compiles.
const int kLocalTranslationCode = 0x303;  // 3 floats
// Sixteen floats, not three: a buffer sized for the other codes of this group is 13 floats too
// short, and the call carries no length that could stop the overrun.
const int kLocalMatrixCode = 0x304;       // Matrix4
// Codes of MQMatrix_FloatValue.
const int kMatrixScalingCode = 0x101;      // 3 floats
// The same quantity read from an object has the code 0x302. The two sets are not interchangeable:
// 0x101 is a scaling here but the tree depth in MQObj_GetIntValue.
const int kMatrixRotationCode = 0x102;     // EulerAngles, degrees
// x, y, z, the same three values that the matrix holds in m[12], m[13] and m[14].
const int kMatrixTranslationCode = 0x103;  // 3 floats
// Code of MQ_GetSystemPath for the folder that holds the settings file.
const int kSettingsFolderKind = 5;
// Size of the buffer handed to MQ_GetSystemPath, terminator included.
const int kSystemPathSize = 260;
// Size of the buffer handed to MQObj_GetName, terminator included.
const int kObjectNameSize = 0x100;

// clang-format off
// A bound function that the commands never call: only held.
typedef void (VOSSIMER_CALL* HostFunction)(void);

// The types of the 23 functions that the commands call.
typedef WindowHandle (VOSSIMER_CALL* MQ_GetWindowHandleFunction)(void);
// No length is passed, so the buffer must have the full kSystemPathSize bytes whatever path is
// expected. The kind selects the folder, kSettingsFolderKind for example.
typedef void (VOSSIMER_CALL* MQ_GetSystemPathFunction)(char* buffer, int kind);
// Returns nothing, so a caller cannot learn from the call itself whether the document changed.
typedef void (VOSSIMER_CALL* MQDoc_CompactFunction)(DocumentHandle doc);
// Slots without an object count too: with a result of 3, the indices 0 to 2 may be asked for, and
// any of them may still yield a null handle.
typedef int (VOSSIMER_CALL* MQDoc_GetObjectCountFunction)(DocumentHandle doc);
// Gives an index, not a handle; MQDoc_GetObject turns it into one. The selection queries below
// take the index as it is.
typedef int (VOSSIMER_CALL* MQDoc_GetCurrentObjectIndexFunction)(DocumentHandle doc);
// The result needs a null test before it goes to an MQObj_ function. BuildObjectNameList skips an
// empty slot this way but keeps its position, so that list positions and object indices agree.
typedef ObjectHandle (VOSSIMER_CALL* MQDoc_GetObjectFunction)(DocumentHandle doc, int index);
// Goes from the child's handle to the parent's, with no index involved. An object of depth 0 is at
// the top level and has no parent.
typedef ObjectHandle (VOSSIMER_CALL* MQDoc_GetParentObjectFunction)(DocumentHandle doc, ObjectHandle obj);
// Fills the caller's whole matrix, 16 floats. It leads from the object's local space to the global
// one; with row vectors, the point stands on the left: global = local * out.
typedef void (VOSSIMER_CALL* MQDoc_GetGlobalMatrixFunction)(DocumentHandle doc, ObjectHandle obj, Matrix4* out);
// The opposite direction, local = global * out. The signature equals that of
// MQDoc_GetGlobalMatrix, so exchanging the two compiles and shows up in the results alone.
typedef void (VOSSIMER_CALL* MQDoc_GetGlobalInverseMatrixFunction)(DocumentHandle doc, ObjectHandle obj, Matrix4* out);
// Selection is asked by object index, while the vertex itself is read through the object's handle,
// so a caller needs both and they must belong to the same object. Test the result against zero.
typedef int (VOSSIMER_CALL* MQDoc_IsSelectVertexFunction)(DocumentHandle doc, int objectIndex, int vertexIndex);
// A line is named by a face and its place within that face. An edge shared by two faces therefore
// has two names, one through each face.
typedef int (VOSSIMER_CALL* MQDoc_IsSelectLineFunction)(DocumentHandle doc, int objectIndex, int faceIndex, int lineIndex);
// The face index is the one that MQObj_GetFacePointCount and MQObj_GetFacePointArray take, so the
// corners of a selected face can be read with the same number and the object's handle.
typedef int (VOSSIMER_CALL* MQDoc_IsSelectFaceFunction)(DocumentHandle doc, int objectIndex, int faceIndex);
// The size counts the terminator: 0x100 leaves 255 bytes for the name. A name that fills the
// buffer can end in half of a double-byte character, which is why BuildObjectNameList trims it
// after the call.
typedef void (VOSSIMER_CALL* MQObj_GetNameFunction)(ObjectHandle obj, char* buffer, int size);
// The bound for vertexIndex in the calls below: a result of 8 allows 0 to 7.
typedef int (VOSSIMER_CALL* MQObj_GetVertexCountFunction)(ObjectHandle obj);
// The position comes back through the pointer, which must lead to a Point3 of the caller; there is
// no result that reports a bad index.
typedef void (VOSSIMER_CALL* MQObj_GetVertexFunction)(ObjectHandle obj, int vertexIndex, Point3* out);
// Takes one vertex per call and only reads the point. Moving an object of 100 vertices therefore
// takes 100 calls.
typedef void (VOSSIMER_CALL* MQObj_SetVertexFunction)(ObjectHandle obj, int vertexIndex, const Point3* in);
// The bound for faceIndex, counted per object: face 0 of one object has nothing to do with face 0
// of another.
typedef int (VOSSIMER_CALL* MQObj_GetFaceCountFunction)(ObjectHandle obj);
// To be asked before MQObj_GetFacePointArray, because it tells how many ints that call writes.
typedef int (VOSSIMER_CALL* MQObj_GetFacePointCountFunction)(ObjectHandle obj, int faceIndex);
// Writes vertex indices, not positions; each goes to MQObj_GetVertex for its coordinates. No
// length is passed, so the array needs room for the face's whole point count, 4 ints for a quad.
typedef void (VOSSIMER_CALL* MQObj_GetFacePointArrayFunction)(ObjectHandle obj, int faceIndex, int* out);
// The value is the result itself, unlike the float codes, whose values go through a pointer. It
// takes kObjectDepthCode; the 0x301 to 0x304 codes belong to the float functions.
typedef int (VOSSIMER_CALL* MQObj_GetIntValueFunction)(ObjectHandle obj, int code);
// The code decides how much is written: 3 floats, or 16 for kLocalMatrixCode. A Point3,
// EulerAngles or Matrix4 can receive them directly, since these hold nothing but floats in the
// host's order.
typedef void (VOSSIMER_CALL* MQObj_GetFloatArrayFunction)(ObjectHandle obj, int code, float* out);
// Reads as many floats as the code implies, so an array of 3 passed with kLocalMatrixCode would be
// read 13 floats past its end.
typedef void (VOSSIMER_CALL* MQObj_SetFloatArrayFunction)(ObjectHandle obj, int code, const float* in);
// Works on a matrix in the caller's memory and so needs neither document nor object. Its codes are
// the kMatrix ones, and each of those yields three floats.
typedef void (VOSSIMER_CALL* MQMatrix_FloatValueFunction)(const Matrix4* matrix, int code, float* out);
// clang-format on

// Every name of the English edition's binding list, in binding order:
// X(name, bound by the Japanese edition too, CALLED or HELD).
#define VOSSIMER_HOST_FUNCTIONS(X)               \
    X(MQ_GetWindowHandle, 1, CALLED)             \
    X(MQ_CreateObject, 1, HELD)                  \
    X(MQ_CreateMaterial, 1, HELD)                \
    X(MQ_ShowFileDialog, 1, HELD)                \
    X(MQ_ImportAxis, 1, HELD)                    \
    X(MQ_ExportAxis, 1, HELD)                    \
    X(MQ_LoadImage, 1, HELD)                     \
    X(MQ_GetSystemPath, 1, CALLED)               \
    X(MQ_RefreshView, 1, HELD)                   \
    X(MQ_StationCallback, 1, HELD)               \
    X(MQ_SendMessage, 1, HELD)                   \
    X(MQDoc_GetObjectCount, 1, CALLED)           \
    X(MQDoc_GetObject, 1, CALLED)                \
    X(MQDoc_GetObjectFromUniqueID, 0, HELD)      \
    X(MQDoc_GetCurrentObjectIndex, 1, CALLED)    \
    X(MQDoc_SetCurrentObjectIndex, 1, HELD)      \
    X(MQDoc_AddObject, 1, HELD)                  \
    X(MQDoc_DeleteObject, 1, HELD)               \
    X(MQDoc_GetObjectIndex, 1, HELD)             \
    X(MQDoc_GetUnusedObjectName, 0, HELD)        \
    X(MQDoc_GetMaterialCount, 1, HELD)           \
    X(MQDoc_GetMaterial, 1, HELD)                \
    X(MQDoc_GetMaterialFromUniqueID, 0, HELD)    \
    X(MQDoc_GetCurrentMaterialIndex, 1, HELD)    \
    X(MQDoc_SetCurrentMaterialIndex, 1, HELD)    \
    X(MQDoc_AddMaterial, 1, HELD)                \
    X(MQDoc_DeleteMaterial, 1, HELD)             \
    X(MQDoc_GetUnusedMaterialName, 0, HELD)      \
    X(MQDoc_Compact, 1, CALLED)                  \
    X(MQDoc_ClearSelect, 1, HELD)                \
    X(MQDoc_AddSelectVertex, 1, HELD)            \
    X(MQDoc_DeleteSelectVertex, 1, HELD)         \
    X(MQDoc_IsSelectVertex, 1, CALLED)           \
    X(MQDoc_AddSelectLine, 1, HELD)              \
    X(MQDoc_DeleteSelectLine, 1, HELD)           \
    X(MQDoc_IsSelectLine, 1, CALLED)             \
    X(MQDoc_AddSelectFace, 1, HELD)              \
    X(MQDoc_DeleteSelectFace, 1, HELD)           \
    X(MQDoc_IsSelectFace, 1, CALLED)             \
    X(MQDoc_AddSelectUVVertex, 1, HELD)          \
    X(MQDoc_DeleteSelectUVVertex, 1, HELD)       \
    X(MQDoc_IsSelectUVVertex, 1, HELD)           \
    X(MQDoc_FindMappingFile, 1, HELD)            \
    X(MQDoc_GetScene, 1, HELD)                   \
    X(MQDoc_GetMappingImage, 0, HELD)            \
    X(MQDoc_GetParentObject, 1, CALLED)          \
    X(MQDoc_GetChildObjectCount, 1, HELD)        \
    X(MQDoc_GetChildObject, 1, HELD)             \
    X(MQDoc_GetGlobalMatrix, 1, CALLED)          \
    X(MQDoc_GetGlobalInverseMatrix, 1, CALLED)   \
    X(MQDoc_InsertObject, 1, HELD)               \
    X(MQDoc_CreateUserData, 0, HELD)             \
    X(MQDoc_DeleteUserData, 0, HELD)             \
    X(MQScene_InitSize, 1, HELD)                 \
    X(MQScene_GetProjMatrix, 1, HELD)            \
    X(MQScene_GetViewMatrix, 1, HELD)            \
    X(MQScene_FloatValue, 1, HELD)               \
    X(MQScene_GetVisibleFace, 1, HELD)           \
    X(MQScene_IntValue, 0, HELD)                 \
    X(MQObj_Delete, 1, HELD)                     \
    X(MQObj_Clone, 1, HELD)                      \
    X(MQObj_Merge, 1, HELD)                      \
    X(MQObj_Freeze, 1, HELD)                     \
    X(MQObj_GetName, 1, CALLED)                  \
    X(MQObj_GetVertexCount, 1, CALLED)           \
    X(MQObj_GetVertex, 1, CALLED)                \
    X(MQObj_SetVertex, 1, CALLED)                \
    X(MQObj_GetVertexArray, 1, HELD)             \
    X(MQObj_GetFaceCount, 1, CALLED)             \
    X(MQObj_GetFacePointCount, 1, CALLED)        \
    X(MQObj_GetFacePointArray, 1, CALLED)        \
    X(MQObj_GetFaceCoordinateArray, 1, HELD)     \
    X(MQObj_GetFaceMaterial, 1, HELD)            \
    X(MQObj_GetFaceUniqueID, 1, HELD)            \
    X(MQObj_GetFaceIndexFromUniqueID, 1, HELD)   \
    X(MQObj_SetName, 1, HELD)                    \
    X(MQObj_AddVertex, 1, HELD)                  \
    X(MQObj_DeleteVertex, 1, HELD)               \
    X(MQObj_GetVertexRefCount, 1, HELD)          \
    X(MQObj_GetVertexUniqueID, 1, HELD)          \
    X(MQObj_GetVertexIndexFromUniqueID, 1, HELD) \
    X(MQObj_GetVertexRelatedFaces, 0, HELD)      \
    X(MQObj_GetVertexWeight, 1, HELD)            \
    X(MQObj_SetVertexWeight, 1, HELD)            \
    X(MQObj_CopyVertexAttribute, 1, HELD)        \
    X(MQObj_AddFace, 1, HELD)                    \
    X(MQObj_DeleteFace, 1, HELD)                 \
    X(MQObj_InvertFace, 1, HELD)                 \
    X(MQObj_SetFaceMaterial, 1, HELD)            \
    X(MQObj_SetFaceCoordinateArray, 1, HELD)     \
    X(MQObj_GetFaceVertexColor, 1, HELD)         \
    X(MQObj_SetFaceVertexColor, 1, HELD)         \
    X(MQObj_GetFaceEdgeCrease, 0, HELD)          \
    X(MQObj_SetFaceEdgeCrease, 0, HELD)          \
    X(MQObj_GetFaceVisible, 0, HELD)             \
    X(MQObj_SetFaceVisible, 0, HELD)             \
    X(MQObj_OptimizeVertex, 1, HELD)             \
    X(MQObj_Compact, 1, HELD)                    \
    X(MQObj_GetVisible, 1, HELD)                 \
    X(MQObj_SetVisible, 1, HELD)                 \
    X(MQObj_GetPatchType, 1, HELD)               \
    X(MQObj_SetPatchType, 1, HELD)               \
    X(MQObj_GetPatchSegment, 1, HELD)            \
    X(MQObj_SetPatchSegment, 1, HELD)            \
    X(MQObj_GetShading, 1, HELD)                 \
    X(MQObj_SetShading, 1, HELD)                 \
    X(MQObj_GetSmoothAngle, 1, HELD)             \
    X(MQObj_SetSmoothAngle, 1, HELD)             \
    X(MQObj_GetMirrorType, 1, HELD)              \
    X(MQObj_SetMirrorType, 1, HELD)              \
    X(MQObj_GetMirrorAxis, 1, HELD)              \
    X(MQObj_SetMirrorAxis, 1, HELD)              \
    X(MQObj_GetMirrorDistance, 1, HELD)          \
    X(MQObj_SetMirrorDistance, 1, HELD)          \
    X(MQObj_GetLatheType, 1, HELD)               \
    X(MQObj_SetLatheType, 1, HELD)               \
    X(MQObj_GetLatheAxis, 1, HELD)               \
    X(MQObj_SetLatheAxis, 1, HELD)               \
    X(MQObj_GetLatheSegment, 1, HELD)            \
    X(MQObj_SetLatheSegment, 1, HELD)            \
    X(MQObj_GetIntValue, 1, CALLED)              \
    X(MQObj_GetFloatArray, 1, CALLED)            \
    X(MQObj_SetIntValue, 1, HELD)                \
    X(MQObj_SetFloatArray, 1, CALLED)            \
    X(MQObj_AllocUserData, 0, HELD)              \
    X(MQObj_FreeUserData, 0, HELD)               \
    X(MQObj_GetUserData, 0, HELD)                \
    X(MQObj_SetUserData, 0, HELD)                \
    X(MQObj_AllocVertexUserData, 0, HELD)        \
    X(MQObj_FreeVertexUserData, 0, HELD)         \
    X(MQObj_GetVertexUserData, 0, HELD)          \
    X(MQObj_SetVertexUserData, 0, HELD)          \
    X(MQObj_AllocFaceUserData, 0, HELD)          \
    X(MQObj_FreeFaceUserData, 0, HELD)           \
    X(MQObj_GetFaceUserData, 0, HELD)            \
    X(MQObj_SetFaceUserData, 0, HELD)            \
    X(MQMat_Delete, 1, HELD)                     \
    X(MQMat_GetIntValue, 1, HELD)                \
    X(MQMat_GetFloatArray, 1, HELD)              \
    X(MQMat_GetName, 1, HELD)                    \
    X(MQMat_GetColor, 1, HELD)                   \
    X(MQMat_GetAlpha, 1, HELD)                   \
    X(MQMat_GetDiffuse, 1, HELD)                 \
    X(MQMat_GetAmbient, 1, HELD)                 \
    X(MQMat_GetEmission, 1, HELD)                \
    X(MQMat_GetSpecular, 1, HELD)                \
    X(MQMat_GetPower, 1, HELD)                   \
    X(MQMat_GetTextureName, 1, HELD)             \
    X(MQMat_GetAlphaName, 1, HELD)               \
    X(MQMat_GetBumpName, 1, HELD)                \
    X(MQMat_SetIntValue, 1, HELD)                \
    X(MQMat_SetFloatArray, 1, HELD)              \
    X(MQMat_SetName, 1, HELD)                    \
    X(MQMat_SetColor, 1, HELD)                   \
    X(MQMat_SetAlpha, 1, HELD)                   \
    X(MQMat_SetDiffuse, 1, HELD)                 \
    X(MQMat_SetAmbient, 1, HELD)                 \
    X(MQMat_SetEmission, 1, HELD)                \
    X(MQMat_SetSpecular, 1, HELD)                \
    X(MQMat_SetPower, 1, HELD)                   \
    X(MQMat_SetTextureName, 1, HELD)             \
    X(MQMat_SetAlphaName, 1, HELD)               \
    X(MQMat_SetBumpName, 1, HELD)                \
    X(MQMat_AllocUserData, 0, HELD)              \
    X(MQMat_FreeUserData, 0, HELD)               \
    X(MQMat_GetUserData, 0, HELD)                \
    X(MQMat_SetUserData, 0, HELD)                \
    X(MQMatrix_FloatValue, 1, CALLED)            \
    X(MQXmlElem_Value, 1, HELD)
