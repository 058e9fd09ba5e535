// The bundled host's document: objects, hierarchy, frames, vertices, faces
// and selection, with the log of the plug-in's calls. The host does its own
// matrix arithmetic here, in double precision, independently of the
// plug-in's geometry code, so that each checks the other.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interface/GeometryTypes.h"
#include "host/HostFaceList.h"
#include "host/HostIndexSet.h"

// A 4x4 matrix in the host's layout (row-major, row vectors), in doubles.
struct HostMatrix {
    double m[16];
};

// One object of the document.
struct HostObject {
    std::string name;                              // as MQObj_GetName gives it (code page 932 bytes)
    int depth = 0;                                 // 0 = top level; the parent is the nearest earlier object higher up
    Point3 scaling{1.0f, 1.0f, 1.0f};              // local scaling
    EulerAngles rotation{0.0f, 0.0f, 0.0f};        // local rotation, degrees
    Point3 translation{0.0f, 0.0f, 0.0f};          // local translation
    std::vector<Point3> vertices;                  // positions in the space of the global matrices
    HostFaceList faces;                            // vertex indices of each face, any point count
    HostIndexSet selectedVertices;                 // vertex indices
    HostIndexSet selectedFaces;                    // face indices
    std::set<std::pair<int, int>> selectedLines;   // (face, edge): edge e runs from point e to the next
};

// A document: object slots in index order (null = empty slot) and the
// current object's index (-1 = none).
struct HostDocument {
    std::vector<std::unique_ptr<HostObject>> objects;
    int current = -1;
};

// One call the plug-in made to a host function.
struct HostCall {
    std::string function;        // the host function's name
    int object = -1;             // index of the object concerned, -1 when none or not an object call
    int code = -1;               // the code argument, -1 when the function takes none
    std::vector<float> values;   // floats passed in by the plug-in (frame writes, vertex writes)
};

// The one document the host serves and what happened to it. Process-wide:
// the host functions work on it; the host's runner and the tests fill it
// and read it back.
struct HostSession {
    HostDocument document;            // the document handed to MQModifyObject
    std::vector<HostCall> calls;      // every host function call, in order
    std::vector<std::string> errors;  // calls the host refuses: functions no command may call, missing objects
    std::string systemPath;           // what MQ_GetSystemPath(5) returns (a folder, no trailing separator)
    void* mainWindow = nullptr;       // what MQ_GetWindowHandle returns
    bool logVertexCalls = true;       // false: vertex reads and writes are not logged (large meshes)
};

extern HostSession gHostSession;

// The handle the host passes to MQModifyObject for gHostSession.document.
struct HostDocumentOpaque;
HostDocumentOpaque* HostDocumentHandle();

// Matrix arithmetic of the host, in double precision.
HostMatrix HostIdentity();
HostMatrix HostMultiply(const HostMatrix& a, const HostMatrix& b);             // a applied first
HostMatrix HostRotationMatrix(double yawDegrees, double pitchDegrees, double rollDegrees);  // Rz(roll)*Rx(pitch)*Ry(yaw)
HostMatrix HostLocalMatrix(const HostObject& object);                          // scaling * rotation, translation row
HostMatrix HostInverse(const HostMatrix& m);                                   // inverse of an affine matrix
// Splits an affine matrix into scaling, rotation (degrees) and translation;
// a reflection shows as a negative X scaling.
void HostDecompose(const HostMatrix& m, Point3* scaling, EulerAngles* rotation, Point3* translation);

int HostParentIndex(const HostDocument& document, int index);   // nearest earlier object higher up, -1 for none
HostMatrix HostGlobalMatrix(const HostDocument& document, int index);  // local * parent's global
int HostObjectIndex(const HostDocument& document, const HostObject* object);  // -1 when not in the document
