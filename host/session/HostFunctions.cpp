/*
 * Serves the plug-in's calls on the one document in gHostSession. A call raises the busy guard,
 * resolves its handle or index, enters itself in the call log and then reads or writes the
 * document. Bad arguments are recorded in gHostSession.errors and answered with a neutral value or
 * no change, so the plug-in runs on and the errors are there to read afterwards. The function list
 * at the end supplies the refused functions and the table that FindHostExport searches by name.
 */
#include "host/session/HostFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "host/document/HostDocument.h"
#include "host/session/HostCallThread.h"
#include "host/session/HostProgress.h"
#include "host/session/HostSession.h"
#include "host/session/HostTestFault.h"

namespace {

HostDocument& Document() { return gHostSession.document; }

// The object behind a handle the plug-in passed, or null with an error
// recorded when it is not an object of the document.
HostObject* ObjectOf(ObjectHandle handle, const char* function) {
    // Progress is noted here as well as in Log, because the per-vertex functions skip Log when
    // logVertexCalls is off.
    BumpHostProgress();
    HostObject* object = reinterpret_cast<HostObject*>(handle);
    // A handle counts as an object only when HostSessionIndex finds it; callers get null otherwise
    // and must test for it.
    if (HostSessionIndex(object) < 0) {
        gHostSession.errors.push_back(std::string(function) + ": no object");
        return nullptr;
    }
    return object;
}

bool CheckDocumentHandle(DocumentHandle doc, const char* function) {
    // There is one document, so a handle is either HostDocumentHandle() or wrong. The two global
    // matrix functions ignore the result and want only the error entry.
    if (reinterpret_cast<HostDocumentOpaque*>(doc) == HostDocumentHandle()) return true;
    gHostSession.errors.push_back(std::string(function) + ": not the host's document");
    return false;
}

// The object at an index the plug-in passed for a selection query.
HostObject* ObjectAt(int index, const char* function) {
    BumpHostProgress();
    if (index >= 0 && index < int(Document().objects.size()) && Document().objects[index]) {
        return Document().objects[index].get();
    }
    gHostSession.errors.push_back(std::string(function) + ": no object at index " + std::to_string(index));
    return nullptr;
}

// The function name has to be a string literal: the log and the record of foreign calls keep the
// pointer, not a copy.
void Log(const char* function, const HostObject* object = nullptr, int code = -1, const float* values = nullptr,
         int valueCount = 0) {
    BumpHostProgress();
    NoteHostCallThread(function);
    HostTestFaultPoint(function);
    gHostSession.calls.add(function, HostSessionIndex(object), code, values, size_t(valueCount));
}

// For functions that are given an index instead of a handle: the number is logged as passed,
// before any check, so one out of range shows in the log as well.
void LogIndex(const char* function, int objectIndex, int code = -1) {
    BumpHostProgress();
    NoteHostCallThread(function);
    HostTestFaultPoint(function);
    gHostSession.calls.add(function, objectIndex, code);
}

void CopyMatrix(const HostMatrix& source, Matrix4* out) {
    for (int i = 0; i < 16; ++i) out->m[i] = float(source.m[i]);
}

HostMatrix Widen(const Matrix4& source) {
    HostMatrix r;
    for (int i = 0; i < 16; ++i) r.m[i] = source.m[i];
    return r;
}

// Reads the object, so callers must rule out null first. With 8 vertices the indexes 0 to 7 pass
// and 8 is recorded.
bool VertexInRange(const HostObject* object, int index, const char* function) {
    if (index >= 0 && index < int(object->vertices.size())) return true;
    gHostSession.errors.push_back(std::string(function) + ": vertex index " + std::to_string(index) + " out of range");
    return false;
}

// A value the plug-in writes that is not finite is kept, as a host would
// keep it, and named in the errors: the function, the object, what was
// written (a vertex index or a code) and the element. The words are put
// together only for such a value: this runs for every vertex written.
void CheckFinite(const char* function, const HostObject* object, const char* what, int whatNumber, const float* values,
                 int count) {
    for (int i = 0; i < count; ++i) {
        if (std::isfinite(values[i])) continue;
        // NaN is tested first, as NaN > 0 is false and it would be named -Infinity.
        const char* value = std::isnan(values[i]) ? "NaN" : values[i] > 0 ? "Infinity" : "-Infinity";
        // Writing (1, NaN, Infinity) to vertex 7 of object 2 records "MQObj_SetVertex: object 2
        // vertex 7 element 1: not finite (NaN)". The return then leaves element 2 unnamed: one
        // error for each write.
        gHostSession.errors.push_back(std::string(function) + ": object " + std::to_string(HostSessionIndex(object)) +
                                      " " + what + " " + std::to_string(whatNumber) + " element " + std::to_string(i) +
                                      ": not finite (" + value + ")");
        return;
    }
}

bool FaceInRange(const HostObject* object, int index, const char* function) {
    if (index >= 0 && index < int(object->faces.size())) return true;
    gHostSession.errors.push_back(std::string(function) + ": face index " + std::to_string(index) + " out of range");
    return false;
}

}  // namespace

// Every host function starts with a HostBusyGuard: a report of the watchdog
// reads the session only while the host's thread is outside them all.
extern "C" {

WindowHandle VOSSIMER_CALL MQ_GetWindowHandle(void) {
    const HostBusyGuard busy;
    Log("MQ_GetWindowHandle");
    // Null again once ForgetWindow has cleared it for a destroyed window.
    return gHostSession.mainWindow;
}

void VOSSIMER_CALL MQ_GetSystemPath(char* buffer, int kind) {
    const HostBusyGuard busy;
    Log("MQ_GetSystemPath", nullptr, kind);
    const std::string path = kind == kSettingsFolderKind ? gHostSession.systemPath : std::string();
    // The buffer must hold kSystemPathSize bytes: a longer path is cut by what is needed for the
    // closing zero to fit.
    const size_t length = path.size() < size_t(kSystemPathSize - 1) ? path.size() : size_t(kSystemPathSize - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
}

void VOSSIMER_CALL MQDoc_Compact(DocumentHandle doc) {
    const HostBusyGuard busy;
    // Empty slots stay: the plug-in must cope with them either way. A
    // command starts here, so the hierarchy is worked out for what the
    // document is now.
    Log("MQDoc_Compact");
    if (CheckDocumentHandle(doc, "MQDoc_Compact")) HostRefreshHierarchy();
}

int VOSSIMER_CALL MQDoc_GetObjectCount(DocumentHandle doc) {
    const HostBusyGuard busy;
    Log("MQDoc_GetObjectCount");
    if (!CheckDocumentHandle(doc, "MQDoc_GetObjectCount")) return 0;
    // Empty slots count too, so this is the bound for indexes and not the number of objects that
    // exist.
    return int(Document().objects.size());
}

int VOSSIMER_CALL MQDoc_GetCurrentObjectIndex(DocumentHandle doc) {
    const HostBusyGuard busy;
    Log("MQDoc_GetCurrentObjectIndex");
    if (!CheckDocumentHandle(doc, "MQDoc_GetCurrentObjectIndex")) return -1;
    return Document().current;
}

ObjectHandle VOSSIMER_CALL MQDoc_GetObject(DocumentHandle doc, int index) {
    const HostBusyGuard busy;
    LogIndex("MQDoc_GetObject", index);
    if (!CheckDocumentHandle(doc, "MQDoc_GetObject")) return nullptr;
    // Neither an index out of range nor an empty slot is recorded as an error: a plug-in that
    // walks the slots gets null for both.
    if (index < 0 || index >= int(Document().objects.size())) return nullptr;
    return reinterpret_cast<ObjectHandle>(Document().objects[index].get());
}

ObjectHandle VOSSIMER_CALL MQDoc_GetParentObject(DocumentHandle doc, ObjectHandle obj) {
    const HostBusyGuard busy;
    // ObjectOf runs before Log because the entry needs the object; a refused handle therefore
    // leaves its error first and is then logged with a null object.
    HostObject* object = ObjectOf(obj, "MQDoc_GetParentObject");
    Log("MQDoc_GetParentObject", object);
    if (!CheckDocumentHandle(doc, "MQDoc_GetParentObject") || !object) return nullptr;
    const int parent = HostSessionParent(HostSessionIndex(object));
    // Null also stands for the parent of a top-level object, and MQDoc_GetGlobalInverseMatrix
    // accepts that null as its handle.
    return parent < 0 ? nullptr : reinterpret_cast<ObjectHandle>(Document().objects[parent].get());
}

void VOSSIMER_CALL MQDoc_GetGlobalMatrix(DocumentHandle doc, ObjectHandle obj, Matrix4* out) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQDoc_GetGlobalMatrix");
    Log("MQDoc_GetGlobalMatrix", object);
    // The result is not used: a wrong document is recorded, but out is still filled, with the
    // identity when there is no object.
    CheckDocumentHandle(doc, "MQDoc_GetGlobalMatrix");
    CopyMatrix(object ? HostSessionGlobal(HostSessionIndex(object)) : HostIdentity(), out);
}

void VOSSIMER_CALL MQDoc_GetGlobalInverseMatrix(DocumentHandle doc, ObjectHandle obj, Matrix4* out) {
    const HostBusyGuard busy;
    // No object (the parent of a top-level object) has the identity as its
    // inverse global matrix.
    HostObject* object = obj ? ObjectOf(obj, "MQDoc_GetGlobalInverseMatrix") : nullptr;
    Log("MQDoc_GetGlobalInverseMatrix", object);
    CheckDocumentHandle(doc, "MQDoc_GetGlobalInverseMatrix");
    // Reached for a null handle, which is no error, and for a refused one, which ObjectOf has
    // already recorded.
    if (!object) {
        CopyMatrix(HostIdentity(), out);
        return;
    }
    CopyMatrix(HostSessionGlobalInverse(HostSessionIndex(object)), out);
}

int VOSSIMER_CALL MQDoc_IsSelectVertex(DocumentHandle doc, int objectIndex, int vertexIndex) {
    const HostBusyGuard busy;
    // A plug-in may ask this for every vertex, so logging it is optional; the checks below run
    // either way.
    if (gHostSession.logVertexCalls) LogIndex("MQDoc_IsSelectVertex", objectIndex);
    if (!CheckDocumentHandle(doc, "MQDoc_IsSelectVertex")) return 0;
    const HostObject* object = ObjectAt(objectIndex, "MQDoc_IsSelectVertex");
    if (!object || !VertexInRange(object, vertexIndex, "MQDoc_IsSelectVertex")) return 0;
    return object->selectedVertices.count(vertexIndex) ? 1 : 0;
}

int VOSSIMER_CALL MQDoc_IsSelectLine(DocumentHandle doc, int objectIndex, int faceIndex, int lineIndex) {
    const HostBusyGuard busy;
    if (gHostSession.logVertexCalls) LogIndex("MQDoc_IsSelectLine", objectIndex);
    if (!CheckDocumentHandle(doc, "MQDoc_IsSelectLine")) return 0;
    const HostObject* object = ObjectAt(objectIndex, "MQDoc_IsSelectLine");
    if (!object || !FaceInRange(object, faceIndex, "MQDoc_IsSelectLine")) return 0;
    // A line is known by its face and its number within that face. lineIndex is only looked up,
    // not range-checked, so one that is not in the set gives 0.
    return object->selectedLines.count({faceIndex, lineIndex}) ? 1 : 0;
}

int VOSSIMER_CALL MQDoc_IsSelectFace(DocumentHandle doc, int objectIndex, int faceIndex) {
    const HostBusyGuard busy;
    if (gHostSession.logVertexCalls) LogIndex("MQDoc_IsSelectFace", objectIndex);
    if (!CheckDocumentHandle(doc, "MQDoc_IsSelectFace")) return 0;
    const HostObject* object = ObjectAt(objectIndex, "MQDoc_IsSelectFace");
    if (!object || !FaceInRange(object, faceIndex, "MQDoc_IsSelectFace")) return 0;
    return object->selectedFaces.count(faceIndex) ? 1 : 0;
}

void VOSSIMER_CALL MQObj_GetName(ObjectHandle obj, char* buffer, int size) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetName");
    Log("MQObj_GetName", object);
    // Has to come before the subtraction below: a size of 0 would turn size_t(size - 1) into the
    // largest value and let the copy run past the buffer.
    if (size <= 0) return;
    const std::string name = object ? object->name : std::string();
    // With size 8 the name Cylinder01 is cut to its first 7 bytes, Cylinde, and the eighth is the
    // zero; with size 1 only the zero is written.
    const size_t length = name.size() < size_t(size - 1) ? name.size() : size_t(size - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

int VOSSIMER_CALL MQObj_GetVertexCount(ObjectHandle obj) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetVertexCount");
    Log("MQObj_GetVertexCount", object);
    return object ? int(object->vertices.size()) : 0;
}

void VOSSIMER_CALL MQObj_GetVertex(ObjectHandle obj, int vertexIndex, Point3* out) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetVertex");
    if (gHostSession.logVertexCalls) Log("MQObj_GetVertex", object);
    // A refused call still fills out, so the plug-in reads the origin and not leftover memory.
    if (!object || !VertexInRange(object, vertexIndex, "MQObj_GetVertex")) {
        *out = Point3{0.0f, 0.0f, 0.0f};
        return;
    }
    *out = object->vertices[vertexIndex];
}

void VOSSIMER_CALL MQObj_SetVertex(ObjectHandle obj, int vertexIndex, const Point3* in) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_SetVertex");
    // Reads three floats from &in->x on, which relies on x, y and z lying together in Point3. The
    // write is logged before the checks, so a refused one appears in the log too.
    if (gHostSession.logVertexCalls) Log("MQObj_SetVertex", object, -1, &in->x, 3);
    if (!object || !VertexInRange(object, vertexIndex, "MQObj_SetVertex")) return;
    CheckFinite("MQObj_SetVertex", object, "vertex", vertexIndex, &in->x, 3);
    object->vertices.edit()[vertexIndex] = *in;
}

int VOSSIMER_CALL MQObj_GetFaceCount(ObjectHandle obj) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetFaceCount");
    Log("MQObj_GetFaceCount", object);
    return object ? int(object->faces.size()) : 0;
}

int VOSSIMER_CALL MQObj_GetFacePointCount(ObjectHandle obj, int faceIndex) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetFacePointCount");
    if (gHostSession.logVertexCalls) Log("MQObj_GetFacePointCount", object);
    if (!object || !FaceInRange(object, faceIndex, "MQObj_GetFacePointCount")) return 0;
    return int(object->faces[faceIndex].size());
}

void VOSSIMER_CALL MQObj_GetFacePointArray(ObjectHandle obj, int faceIndex, int* out) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetFacePointArray");
    if (gHostSession.logVertexCalls) Log("MQObj_GetFacePointArray", object);
    if (!object || !FaceInRange(object, faceIndex, "MQObj_GetFacePointArray")) return;
    const HostFaceList::Face face = object->faces[faceIndex];
    // Writes as many ints as MQObj_GetFacePointCount gives for this face; no size is passed, so
    // the caller must have made room for them.
    std::copy(face.begin(), face.end(), out);
}

int VOSSIMER_CALL MQObj_GetIntValue(ObjectHandle obj, int code) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetIntValue");
    Log("MQObj_GetIntValue", object, code);
    if (!object) return 0;
    if (code != kObjectDepthCode) {
        gHostSession.errors.push_back("MQObj_GetIntValue: unknown code " + std::to_string(code));
        return 0;
    }
    return object->depth;
}

void VOSSIMER_CALL MQObj_GetFloatArray(ObjectHandle obj, int code, float* out) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_GetFloatArray");
    Log("MQObj_GetFloatArray", object, code);
    if (!object) return;
    if (code != kLocalScalingCode) {
        gHostSession.errors.push_back("MQObj_GetFloatArray: unknown code " + std::to_string(code));
        return;
    }
    out[0] = object->scaling.x;
    out[1] = object->scaling.y;
    out[2] = object->scaling.z;
}

void VOSSIMER_CALL MQObj_SetFloatArray(ObjectHandle obj, int code, const float* in) {
    const HostBusyGuard busy;
    HostObject* object = ObjectOf(obj, "MQObj_SetFloatArray");
    // The count sets how much of the input is logged and checked, so it must match what the switch
    // below reads: 16 floats for a matrix, three for each other part.
    const int count = code == kLocalMatrixCode ? 16 : 3;
    Log("MQObj_SetFloatArray", object, code, in, count);
    if (!object) return;
    CheckFinite("MQObj_SetFloatArray", object, "code", code, in, count);
    switch (code) {
        case kLocalScalingCode: object->scaling = Point3{in[0], in[1], in[2]}; break;
        case kLocalRotationCode: object->rotation = EulerAngles{in[0], in[1], in[2]}; break;
        case kLocalTranslationCode: object->translation = Point3{in[0], in[1], in[2]}; break;
        case kLocalMatrixCode: {
            HostMatrix local;
            for (int i = 0; i < 16; ++i) local.m[i] = in[i];
            // A matrix write replaces scaling, rotation and translation together, while each of
            // the other codes replaces one and leaves the rest.
            HostDecompose(local, &object->scaling, &object->rotation, &object->translation);
            break;
        }
        // Returns instead of breaking, so that HostFrameWritten is not told of a write that
        // changed nothing.
        default: gHostSession.errors.push_back("MQObj_SetFloatArray: unknown code " + std::to_string(code)); return;
    }
    HostFrameWritten(HostSessionIndex(object));
}

void VOSSIMER_CALL MQMatrix_FloatValue(const Matrix4* matrix, int code, float* out) {
    const HostBusyGuard busy;
    Log("MQMatrix_FloatValue", nullptr, code);
    Point3 scaling, translation;
    EulerAngles rotation;
    // Uses the same HostDecompose as a kLocalMatrixCode write, so the parts read here match those
    // an object gets from the same matrix. All three are worked out whatever the code.
    HostDecompose(Widen(*matrix), &scaling, &rotation, &translation);
    switch (code) {
        case kMatrixScalingCode:
            out[0] = scaling.x;
            out[1] = scaling.y;
            out[2] = scaling.z;
            return;
        case kMatrixRotationCode:
            out[0] = rotation.yaw;
            out[1] = rotation.pitch;
            out[2] = rotation.roll;
            return;
        case kMatrixTranslationCode:
            out[0] = translation.x;
            out[1] = translation.y;
            out[2] = translation.z;
            return;
        default: gHostSession.errors.push_back("MQMatrix_FloatValue: unknown code " + std::to_string(code));
    }
}

// Functions of the binding list that no command may call: exported so that
// the binding succeeds, refused when called.
#define VOSSIMER_REFUSED_CALLED(name)
// The kind in the function list picks one of these macros by name: CALLED expands to nothing, as
// those functions are written out above, and HELD makes a body that logs the call and records an
// error. The # turns the name into the literal that Log needs.
#define VOSSIMER_REFUSED_HELD(name)                                              \
    void VOSSIMER_CALL name(void) {                                              \
        const HostBusyGuard busy;                                                \
        Log(#name);                                                              \
        gHostSession.errors.push_back(#name ": a function no command may call"); \
    }
#define VOSSIMER_REFUSED(name, inJapanese, kind) VOSSIMER_REFUSED_##kind(name)
VOSSIMER_HOST_FUNCTIONS(VOSSIMER_REFUSED)
#undef VOSSIMER_REFUSED
#undef VOSSIMER_REFUSED_HELD
#undef VOSSIMER_REFUSED_CALLED

}  // extern "C"

namespace {

// The cast drops the function's real signature; whoever gets the pointer must cast it back to the
// right one before calling.
#define VOSSIMER_EXPORT_ENTRY(name, inJapanese, kind) {#name, reinterpret_cast<HostFunction>(&name)},
// Made from the same list as the refused functions, so entries of both kinds are found here; a
// listed function that is defined nowhere fails the build.
const HostExport kHostExports[] = {VOSSIMER_HOST_FUNCTIONS(VOSSIMER_EXPORT_ENTRY)};
#undef VOSSIMER_EXPORT_ENTRY

const int kHostExportCount = sizeof(kHostExports) / sizeof(kHostExports[0]);

}  // namespace

// Compares names exactly, case included, one entry after another; null tells the caller that the
// list has no such function.
HostFunction FindHostExport(const char* name) {
    for (int i = 0; i < kHostExportCount; ++i) {
        if (std::strcmp(kHostExports[i].name, name) == 0) return kHostExports[i].function;
    }
    return nullptr;
}
