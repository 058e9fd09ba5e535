// The bundled host's document: objects, hierarchy, frames, vertices, faces
// and selection. The host does its own
// matrix arithmetic here, in double precision, independently of the
// plug-in's geometry code, so that each checks the other.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/document/HostFaceList.h"
#include "host/document/HostIndexSet.h"
#include "host/document/HostLineSet.h"
#include "host/document/HostPart.h"
#include "interface/GeometryTypes.h"

// A 4x4 matrix in the host's layout (row-major, row vectors), in doubles.
struct HostMatrix {
    double m[16];
};

// One object of the document. Its frame is its own; its vertices, faces
// and selection sets are parts shared with every copy of the object until
// one of them changes (HostPart.h): write them through `edit()`.
struct HostObject {
    std::string name;                         // as MQObj_GetName gives it (code page 932 bytes)
    int depth = 0;                            // 0 = top level; the parent is the nearest earlier object higher up
    Point3 scaling{1.0f, 1.0f, 1.0f};         // local scaling
    EulerAngles rotation{0.0f, 0.0f, 0.0f};   // local rotation, degrees
    Point3 translation{0.0f, 0.0f, 0.0f};     // local translation
    HostPart<std::vector<Point3>> vertices;   // positions in the space of the global matrices
    HostPart<HostFaceList> faces;             // vertex indices of each face, any point count
    HostPart<HostIndexSet> selectedVertices;  // vertex indices
    HostPart<HostIndexSet> selectedFaces;     // face indices
    HostPart<HostLineSet> selectedLines;      // (face, edge): edge e runs from point e to the next
};

// A document: object slots in index order (null = empty slot) and the
// current object's index (-1 = none). Copying it (CopyDocument) copies
// each object's frame and shares its parts.
struct HostDocument {
    std::vector<std::unique_ptr<HostObject>> objects;
    int current = -1;
};

// Matrix arithmetic of the host, in double precision.
HostMatrix HostIdentity();
HostMatrix HostMultiply(const HostMatrix& a, const HostMatrix& b);                          // a applied first
HostMatrix HostRotationMatrix(double yawDegrees, double pitchDegrees, double rollDegrees);  // Rz(roll)*Rx(pitch)*Ry(yaw)
HostMatrix HostLocalMatrix(const HostObject& object);  // scaling * rotation, translation row
HostMatrix HostInverse(const HostMatrix& m);           // inverse of an affine matrix
// Splits an affine matrix into scaling, rotation (degrees) and translation;
// a reflection shows as a negative X scaling.
void HostDecompose(const HostMatrix& m, Point3* scaling, EulerAngles* rotation, Point3* translation);

// Any document, worked out afresh on each call, without recursion.
int HostParentIndex(const HostDocument& document, int index);          // nearest earlier object higher up, -1 for none
HostMatrix HostGlobalMatrix(const HostDocument& document, int index);  // local * parent's global
std::vector<int> HostParentIndices(const HostDocument& document);      // every slot's parent, in one pass
std::vector<HostMatrix> HostGlobalMatrices(const HostDocument& document);  // every slot's global, in one pass
// The two passes behind those: every slot's parent and one past its last descendant; the global matrices (and,
// where `inverses` is not null, their inverses) of slots [begin, end), whose parents' globals are already in place.
void HostWorkOutParents(const HostDocument& document, std::vector<int>* parents, std::vector<int>* subtreeEnds);
void HostWorkOutGlobals(const HostDocument& document, const std::vector<int>& parents, int begin, int end,
                        std::vector<HostMatrix>* globals, std::vector<HostMatrix>* inverses);
HostDocument CopyDocument(const HostDocument& document);  // every object's frame copied, its parts shared
