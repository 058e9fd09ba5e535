// Surveys random documents in the host model (empty slots, objects without
// vertices, faces of 0 to 16 points, point indices outside the object,
// infinite and not-a-number coordinates, any selection) and checks what the
// survey must hold whatever the host reports:
//  - no crash and no memory out of bounds (the sanitizers);
//  - no host call refused, so no vertex or face index outside the object
//    (gHostSession.errors);
//  - no negative count, and 2 points counted for every sampled line;
//  - the centroid is pointSum / pointCount per component, (0, 0, 0) for no
//    points, and is what SurveySelection returns;
//  - every sample is (0, 0, 0) or the position of a vertex of the document;
//  - a second survey of the same document finds exactly the same;
//  - no face's points are fetched twice in one survey, and a face whose
//    point count the host inflates past the survey's buffer (the largest
//    int) is never fetched.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "geometry/SelectionSurvey.h"
#include "host/session/HostSession.h"
#include "tests/native/NativeHost.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz-survey: %s\n", what);
    if (!gHostSession.errors.empty()) std::fprintf(stderr, "first host error: %s\n", gHostSession.errors[0].c_str());
    std::abort();
}

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool SameBits(Point3 a, Point3 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }

// Equal bits, or both not a number (the payload of a NaN sum is the CPU's).
bool SameValue(float a, float b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

float PickCoordinate(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 11)) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return std::numeric_limits<float>::quiet_NaN();
        case 3:
            return in.ConsumeBool() ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        case 4: return in.ConsumeBool() ? 3.0e38f : -1.0e-40f;
        // Small whole numbers, so that points coincide often.
        case 5:
        case 6:
        case 7: return float(in.ConsumeIntegralInRange<int>(-3, 3));
        default: return in.ConsumeFloatingPointInRange<float>(-1000.0f, 1000.0f);
    }
}

// Mostly a vertex of the object, sometimes an index it lacks.
int PickPointIndex(FuzzedDataProvider& in, int vertexCount) {
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0: return vertexCount + in.ConsumeIntegralInRange<int>(0, 3);
        case 1: return -in.ConsumeIntegralInRange<int>(1, 3);
        case 2: return in.ConsumeBool() ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        default: return vertexCount > 0 ? in.ConsumeIntegralInRange<int>(0, vertexCount - 1) : 0;
    }
}

void BuildDocument(FuzzedDataProvider& in) {
    const int slots = in.ConsumeIntegralInRange<int>(0, 5);
    for (int o = 0; o < slots; ++o) {
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
            AddEmptySlot();
            continue;
        }
        HostObject* object = AddObject("object", in.ConsumeIntegralInRange<int>(0, 2));
        const int vertexCount = in.ConsumeIntegralInRange<int>(0, 12);
        for (int v = 0; v < vertexCount; ++v) {
            object->vertices.edit().push_back(Point3{PickCoordinate(in), PickCoordinate(in), PickCoordinate(in)});
            if (in.ConsumeBool()) object->selectedVertices.edit().insert(v);
        }
        const int faceCount = in.ConsumeIntegralInRange<int>(0, 6);
        for (int f = 0; f < faceCount; ++f) {
            const int n = in.ConsumeIntegralInRange<int>(0, 16);
            std::vector<int> face;
            for (int i = 0; i < n; ++i) face.push_back(PickPointIndex(in, vertexCount));
            object->faces.edit().push_back(face);
            if (in.ConsumeBool()) object->selectedFaces.edit().insert(f);
            for (int e = 0; e < n; ++e) {
                if (in.ConsumeIntegralInRange<int>(0, 3) == 0) object->selectedLines.edit().insert({f, e});
            }
        }
    }
}

// 1 when p is the position of some vertex of the document, bit for bit.
bool IsDocumentVertex(Point3 p) {
    for (const auto& slot : gHostSession.document.objects) {
        if (!slot) continue;
        for (const Point3& vertex : slot->vertices) {
            if (SameBits(p, vertex)) return true;
        }
    }
    return false;
}

void CheckSurvey(Point3 returned) {
    const SelectionSurvey& s = gSelectionSurvey;
    Check(gHostSession.errors.empty(), "the survey made a host call the host refused");
    Check(s.objectCount == int(gHostSession.document.objects.size()), "objectCount is the document's object count");
    Check(s.faceCount >= 0 && s.lineCount >= 0 && s.vertexCount >= 0 && s.pointCount >= 0, "a count is negative");
    Check(s.pointCount >= 2 * s.lineCount, "every sampled line counts its two points");
    const Point3 zero = {0.0f, 0.0f, 0.0f};
    if (s.pointCount == 0) {
        Check(SameBits(s.centroid, zero), "no points, yet the centroid is not (0, 0, 0)");
        Check(SameBits(s.pointSum, zero), "no points, yet something was summed");
    } else {
        Check(SameValue(s.centroid.x, float(double(s.pointSum.x) / s.pointCount)),
              "centroid x is pointSum.x / pointCount");
        Check(SameValue(s.centroid.y, float(double(s.pointSum.y) / s.pointCount)),
              "centroid y is pointSum.y / pointCount");
        Check(SameValue(s.centroid.z, float(double(s.pointSum.z) / s.pointCount)),
              "centroid z is pointSum.z / pointCount");
    }
    Check(SameValue(returned.x, s.centroid.x) && SameValue(returned.y, s.centroid.y) && SameValue(returned.z, s.centroid.z),
          "SurveySelection returns the centroid");
    for (const Point3& sample : s.samples) {
        Check(SameBits(sample, zero) || IsDocumentVertex(sample), "a sample is neither (0, 0, 0) nor a vertex");
    }
}

// The host's point functions, and what the stand-ins for them saw and do.
// Written by LLVMFuzzerTestOneInput and the stand-ins; read by the checks.
struct PointProbe {
    MQObj_GetFacePointCountFunction pointCount;      // the host's own
    MQObj_GetFacePointArrayFunction pointArray;      // the host's own
    ObjectHandle inflatedObject;                     // the object whose face 0 reports inflatedCount, or null
    int inflatedCount;                               // what it reports
    std::set<std::pair<ObjectHandle, int>> fetched;  // faces fetched in the current survey
    int fetchedTwice;                                // 1 once a face was fetched again
    int fetchedInflated;                             // 1 once the inflated face was fetched
};

PointProbe gPointProbe;

int VOSSIMER_CALL ProbePointCount(ObjectHandle obj, int face) {
    if (obj == gPointProbe.inflatedObject && face == 0) return gPointProbe.inflatedCount;
    return gPointProbe.pointCount(obj, face);
}

void VOSSIMER_CALL ProbePointArray(ObjectHandle obj, int face, int* out) {
    if (!gPointProbe.fetched.insert({obj, face}).second) gPointProbe.fetchedTwice = 1;
    if (obj == gPointProbe.inflatedObject && face == 0) gPointProbe.fetchedInflated = 1;
    gPointProbe.pointArray(obj, face, out);
}

// A survey through the stand-ins, checked for fetches.
Point3 ProbedSurvey() {
    gPointProbe.fetched.clear();
    gHostApi.MQObj_GetFacePointCount = ProbePointCount;
    gHostApi.MQObj_GetFacePointArray = ProbePointArray;
    const Point3 centroid = SurveySelection(HostDocumentHandle());
    gHostApi.MQObj_GetFacePointCount = gPointProbe.pointCount;
    gHostApi.MQObj_GetFacePointArray = gPointProbe.pointArray;
    Check(!gPointProbe.fetchedTwice, "a face's points were fetched twice in one survey");
    Check(!gPointProbe.fetchedInflated || gPointProbe.inflatedCount <= kMaxFacePoints,
          "a face claiming more points than the survey's buffer holds was fetched");
    return centroid;
}

// Now and then one object's face 0 claims more points than the host gives
// for it, one more than the object's vertices or the largest int, as a host
// that lies would.
void PickInflatedFace(FuzzedDataProvider& in) {
    gPointProbe = PointProbe{gHostApi.MQObj_GetFacePointCount, gHostApi.MQObj_GetFacePointArray, nullptr, 0, {}, 0, 0};
    if (in.ConsumeIntegralInRange<int>(0, 3) != 0) return;
    const auto& objects = gHostSession.document.objects;
    const int slot = in.ConsumeIntegralInRange<int>(0, int(objects.size()));
    if (slot >= int(objects.size()) || !objects[slot] || objects[slot]->faces.size() == 0) return;
    gPointProbe.inflatedObject = reinterpret_cast<ObjectHandle>(objects[slot].get());
    const int vertexCount = int(objects[slot]->vertices.size());
    gPointProbe.inflatedCount = in.ConsumeBool() ? std::numeric_limits<int>::max() : vertexCount + 1;
}

}  // namespace

// Binds once: the binding's name look-ups would otherwise dominate a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BindNativeHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    ResetNativeHost();
    // Refusals are recorded either way; the log of every query only slows the run.
    gHostSession.logVertexCalls = false;
    BuildDocument(in);
    PickInflatedFace(in);
    const Point3 first = ProbedSurvey();
    CheckSurvey(first);
    const SelectionSurvey once = gSelectionSurvey;
    const Point3 second = ProbedSurvey();
    Check(std::memcmp(&once, &gSelectionSurvey, sizeof once) == 0 && SameBits(first, second),
          "a second survey of the same document finds something else");
    return 0;
}
