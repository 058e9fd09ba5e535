// Documents made from choices: the command fuzzer's random documents (from
// its input) and the validator's documents (from a seed and a strictness):
// the kinds a plug-in must cope with, random ones, and the growing meshes
// its cost is measured on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/validator/DocumentChoices.h"

// How far a random document may grow. Written by the caller of BuildRandomDocument.
struct RandomDocumentLimits {
    int slots = 6;        // object slots (some empty)
    int vertices = 10;    // vertices of an object
    int faces = 5;        // faces of an object
    int facePoints = 16;  // points of a face
};

// A document with the name the validator's messages give it. Written by ValidatorDocuments; read by the
// validator's parts.
struct NamedDocument {
    std::string name;       // "a seam polygon", "random document 3", ...
    HostDocument document;  // as the host hands it to the plug-in
};

// A value from a small set that reaches every branch: zeros, units, huge and tiny magnitudes, infinities
// and not-a-number when `wild`, or anything in [-range, range].
float PickFloat(DocumentChoices* in, float range, bool wild);
Point3 PickPoint(DocumentChoices* in, float range, bool wild);  // coinciding and axis-aligned points half the time
// Appends random slots to `document` (empty slots, objects of any depth and frame, faces with indices the
// object may lack, random selections) and picks its current index, any index at all.
void BuildRandomDocument(DocumentChoices* in, const RandomDocumentLimits& limits, bool wild, HostDocument* document);
bool HoldsNonFinite(const HostDocument& document);  // a frame value or vertex that is not finite

// The validator's documents: each kind once (empty, no current object, a hierarchy, every kind of selection,
// faces of 1, 2, 3, 4 and many points, a seam polygon, degenerate and far-away geometry), then random ones;
// more and bigger at a higher strictness (1 to 10), all from the seed.
std::vector<NamedDocument> ValidatorDocuments(uint64_t seed, int strictness);
// One current object: a grid of about `vertexCount` vertices in quads, every face selected.
HostDocument CostDocument(int vertexCount);
