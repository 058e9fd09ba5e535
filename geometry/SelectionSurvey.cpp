#include "geometry/SelectionSurvey.h"

#include "geometry/Vector.h"

SelectionSurvey gSelectionSurvey;

namespace {

// The point indices of the face last fetched, written by FetchFacePoints.
int gFacePoints[kMaxFacePoints];

// The object being surveyed and what the scan needs to know about it; filled
// by SurveyObject, read by the face, line and vertex steps.
struct SurveyedObject {
    ObjectHandle handle;  // the host's object
    int index;            // its index in the document
    int vertexCount;      // MQObj_GetVertexCount at the start of the object
};

// The face being surveyed. Filled by SurveyObject; its points are fetched
// at most once, by the first of the face and its edges that needs them.
struct SurveyedFace {
    int index;       // the face's index in its object
    int pointCount;  // MQObj_GetFacePointCount, 0 to kMaxFacePoints
    int fetched;     // 1 once gFacePoints holds this face's points
    int valid;       // 1 when every fetched index names a vertex of the object
};

// 1 when a fetched point index names a vertex of the object.
int IsVertexIndex(const SurveyedObject& object, int index) { return index >= 0 && index < object.vertexCount; }

// Fetches the face's point indices into gFacePoints unless they are there
// already; 1 when every one names a vertex of the object.
int FetchFacePoints(const SurveyedObject& object, SurveyedFace* face) {
    if (face->fetched) return face->valid;
    // Entries a host leaves unwritten, counting more points than it gives,
    // name no vertex rather than one an earlier face left there.
    for (int i = 0; i < face->pointCount; ++i) gFacePoints[i] = -1;
    gHostApi.MQObj_GetFacePointArray(object.handle, face->index, gFacePoints);
    face->fetched = 1;
    face->valid = 1;
    for (int i = 0; i < face->pointCount; ++i) {
        if (!IsVertexIndex(object, gFacePoints[i])) face->valid = 0;
    }
    return face->valid;
}

Point3 VertexPosition(ObjectHandle obj, int index) {
    Point3 p = {0.0f, 0.0f, 0.0f};
    gHostApi.MQObj_GetVertex(obj, index, &p);
    return p;
}

// 1 when p differs from each of the four samples.
int DiffersFromSamples(Point3 p) {
    for (const Point3& sample : gSelectionSurvey.samples) {
        if (PointsEqual(p, sample)) return 0;
    }
    return 1;
}

void AddToSum(Point3 p) { gSelectionSurvey.pointSum = Add(gSelectionSurvey.pointSum, p); }

void SurveyFace(DocumentHandle doc, const SurveyedObject& object, SurveyedFace* face) {
    if (!gHostApi.MQDoc_IsSelectFace(doc, object.index, face->index)) return;
    SelectionSurvey& s = gSelectionSurvey;
    const int n = face->pointCount;
    if (n > 0) {
        // A face naming a vertex its object lacks is broken data: it is
        // not counted as a selected face at all.
        if (!FetchFacePoints(object, face)) return;
        const int real = n < 4 ? n : 4;
        for (int i = 0; i < real; ++i) s.samples[i] = VertexPosition(object.handle, gFacePoints[i]);
        // Samples beyond a short face's points repeat its last point, never
        // an index left over from an earlier face.
        for (int i = real; i < 4; ++i) s.samples[i] = s.samples[real - 1];
    }
    s.faceCount += 1;
    s.pointCount += n;
    // Every point of the face enters the centre of gravity, in order, also
    // for a face of more than four points (a polygon with a hole joined by a
    // seam names some vertices twice, and counts them twice).
    const int sampled = n < 4 ? n : 4;
    for (int i = 0; i < sampled; ++i) AddToSum(s.samples[i]);
    for (int i = 4; i < n; ++i) AddToSum(VertexPosition(object.handle, gFacePoints[i]));
}

void SurveyLine(DocumentHandle doc, const SurveyedObject& object, SurveyedFace* face, int e) {
    if (!gHostApi.MQDoc_IsSelectLine(doc, object.index, face->index, e)) return;
    FetchFacePoints(object, face);
    const int n = face->pointCount;
    const int from = gFacePoints[e];
    const int to = gFacePoints[(e + 1) % n];
    if (!IsVertexIndex(object, from) || !IsVertexIndex(object, to)) return;
    const Point3 a = VertexPosition(object.handle, from);
    const Point3 b = VertexPosition(object.handle, to);
    SelectionSurvey& s = gSelectionSurvey;
    if (s.faceCount != 0) {
        // Edges of a selected face are not counted twice.
        if (!DiffersFromSamples(a) || !DiffersFromSamples(b)) return;
        AddToSum(a);
        AddToSum(b);
        s.pointCount += 2;
        return;
    }
    const int first = s.lineCount == 0 ? 0 : 2;
    s.samples[first] = a;
    s.samples[first + 1] = b;
    AddToSum(a);
    AddToSum(b);
    s.lineCount += 1;
    s.pointCount += 2;
}

void SurveyVertex(DocumentHandle doc, const SurveyedObject& object, int v) {
    if (!gHostApi.MQDoc_IsSelectVertex(doc, object.index, v)) return;
    const Point3 p = VertexPosition(object.handle, v);
    SelectionSurvey& s = gSelectionSurvey;
    if (s.faceCount != 0) {
        if (DiffersFromSamples(p)) {
            if (s.vertexCount < 3) s.samples[s.vertexCount] = p;
            s.vertexCount += 1;
        }
    } else if (s.lineCount == 0) {
        s.samples[0] = p;
    } else {
        s.samples[2] = p;
    }
    s.vertexCount += 1;
    if (s.vertexCount == 1) s.samples[1] = p;
    if (s.vertexCount == 2) s.samples[2] = p;
    s.pointCount += 1;
    AddToSum(p);
}

void SurveyObject(DocumentHandle doc, int o) {
    const ObjectHandle obj = gHostApi.MQDoc_GetObject(doc, o);
    if (!obj) return;
    const SurveyedObject object = {obj, o, gHostApi.MQObj_GetVertexCount(obj)};
    if (object.vertexCount <= 0) return;
    const int faceCount = gHostApi.MQObj_GetFaceCount(obj);
    for (int f = 0; f < faceCount; ++f) {
        const int n = gHostApi.MQObj_GetFacePointCount(obj, f);
        // A negative point count is no face; it must not lower the counts.
        // A face may name a vertex more than once (a hole joined to its
        // outline by a seam), so only the buffer bounds the count.
        if (n < 0 || n > kMaxFacePoints) continue;
        SurveyedFace face = {f, n, 0, 0};
        SurveyFace(doc, object, &face);
        for (int e = 0; e < n; ++e) SurveyLine(doc, object, &face, e);
    }
    for (int v = 0; v < object.vertexCount; ++v) SurveyVertex(doc, object, v);
}

}  // namespace

Point3 SurveySelection(DocumentHandle doc) {
    gSelectionSurvey = SelectionSurvey();
    SelectionSurvey& s = gSelectionSurvey;
    s.objectCount = gHostApi.MQDoc_GetObjectCount(doc);
    for (int o = 0; o < s.objectCount; ++o) SurveyObject(doc, o);
    if (s.pointCount == 0) return s.centroid;
    s.centroid = Point3{float(double(s.pointSum.x) / s.pointCount), float(double(s.pointSum.y) / s.pointCount),
                        float(double(s.pointSum.z) / s.pointCount)};
    return s.centroid;
}
