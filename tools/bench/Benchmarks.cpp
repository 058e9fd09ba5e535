// The vertex passes of the plug-in on meshes of 1 000 to 1 000 000
// vertices, each timed beside a bare loop that makes the same host calls
// through gHostApi with no arithmetic. Counters per benchmark:
// nsPerVertex (the pass), bareNsPerVertex, ratio (pass over bare),
// allocsPerPass (heap allocations in one timed pass, averaged) and
// allocsInVertexLoop (allocations within the steps of the vertex loops of
// one probed pass: between two vertex calls on the same or the next index).
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

#include "commands/CenterCommand.h"
#include "commands/ShapeTransform.h"
#include "geometry/SelectionSurvey.h"
#include "host/session/HostSession.h"
#include "plugin/PlatformUi.h"
#include "tests/native/NativeHost.h"
#include "tools/bench/AllocationCounter.h"
#include "tools/bench/BenchScenes.h"

namespace {

typedef std::chrono::steady_clock Clock;

// One pass under measurement and its bare twin.
typedef void (*PassFunction)();

// The vertex functions of gHostApi while a probe stands in for them, and
// what the probe saw. Written by the probes; read by ProbeVertexLoop.
struct VertexProbe {
    MQObj_GetVertexFunction getVertex;  // the host's own
    MQObj_SetVertexFunction setVertex;  // the host's own
    int seen;                           // vertex calls seen in the probed pass
    int lastIndex;                      // vertex index of the latest vertex call
    long long lastAllocations;          // AllocationsSoFar at the latest vertex call
    long long inLoopSteps;              // allocations between calls on the same or the next index
};

VertexProbe gVertexProbe;

void NoteVertexCall(int vertexIndex) {
    const long long now = AllocationsSoFar();
    const int step = vertexIndex - gVertexProbe.lastIndex;
    if (gVertexProbe.seen++ > 0 && (step == 0 || step == 1)) {
        gVertexProbe.inLoopSteps += now - gVertexProbe.lastAllocations;
    }
    gVertexProbe.lastIndex = vertexIndex;
    gVertexProbe.lastAllocations = now;
}

void VOSSIMER_CALL ProbeGetVertex(ObjectHandle obj, int vertexIndex, Point3* out) {
    NoteVertexCall(vertexIndex);
    gVertexProbe.getVertex(obj, vertexIndex, out);
}

void VOSSIMER_CALL ProbeSetVertex(ObjectHandle obj, int vertexIndex, const Point3* in) {
    NoteVertexCall(vertexIndex);
    gVertexProbe.setVertex(obj, vertexIndex, in);
}

// Allocations within the steps of the pass's vertex loops.
long long ProbeVertexLoop(PassFunction pass) {
    gVertexProbe = VertexProbe{gHostApi.MQObj_GetVertex, gHostApi.MQObj_SetVertex, 0, 0, 0, 0};
    gHostApi.MQObj_GetVertex = ProbeGetVertex;
    gHostApi.MQObj_SetVertex = ProbeSetVertex;
    pass();
    gHostApi.MQObj_GetVertex = gVertexProbe.getVertex;
    gHostApi.MQObj_SetVertex = gVertexProbe.setVertex;
    return gVertexProbe.inLoopSteps;
}

double SecondsOf(PassFunction pass) {
    const Clock::time_point start = Clock::now();
    pass();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times pass and bare loop alternately, the same number of times, and
// reports the pass's time to the framework.
void MeasurePass(benchmark::State& state, PassFunction pass, PassFunction bare, PassFunction beforeEach) {
    if (!AllocationCountingWorks()) {
        state.SkipWithError("the allocation counter sees no operator new: its figures would mean nothing");
        return;
    }
    const double vertices = double(state.range(0));
    double passSeconds = 0.0;
    double bareSeconds = 0.0;
    long long passAllocations = 0;
    // The first run after loading may size buffers once; it is not timed.
    beforeEach();
    pass();
    for (auto _ : state) {
        beforeEach();
        bareSeconds += SecondsOf(bare);
        beforeEach();
        const long long allocationsBefore = AllocationsSoFar();
        const double seconds = SecondsOf(pass);
        passAllocations += AllocationsSoFar() - allocationsBefore;
        passSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    beforeEach();
    const long long loopAllocations = ProbeVertexLoop(pass);
    const double runs = double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["nsPerVertex"] = passSeconds * 1e9 / (runs * vertices);
    state.counters["bareNsPerVertex"] = bareSeconds * 1e9 / (runs * vertices);
    state.counters["ratio"] = passSeconds / bareSeconds;
    state.counters["allocsPerPass"] = double(passAllocations) / runs;
    state.counters["allocsInVertexLoop"] = double(loopAllocations);
}

void Nothing() {}

// The survey's host calls, in its order, without its arithmetic: every
// face's point count, face query, one point fetch and the corner reads,
// every edge's line query and the reads of a selected edge's ends, every
// vertex's query and the read of a selected one.
void BareSurvey() {
    const DocumentHandle doc = HostDocumentHandle();
    const int objectCount = gHostApi.MQDoc_GetObjectCount(doc);
    static std::vector<int> points;
    Point3 p;
    for (int o = 0; o < objectCount; ++o) {
        const ObjectHandle obj = gHostApi.MQDoc_GetObject(doc, o);
        const int vertexCount = gHostApi.MQObj_GetVertexCount(obj);
        const int faceCount = gHostApi.MQObj_GetFaceCount(obj);
        for (int f = 0; f < faceCount; ++f) {
            const int n = gHostApi.MQObj_GetFacePointCount(obj, f);
            if (int(points.size()) < n) points.resize(n);
            if (gHostApi.MQDoc_IsSelectFace(doc, o, f)) {
                gHostApi.MQObj_GetFacePointArray(obj, f, points.data());
                for (int i = 0; i < n && i < 4; ++i) gHostApi.MQObj_GetVertex(obj, points[i], &p);
            }
            for (int e = 0; e < n; ++e) {
                if (!gHostApi.MQDoc_IsSelectLine(doc, o, f, e)) continue;
                gHostApi.MQObj_GetVertex(obj, points[e], &p);
                gHostApi.MQObj_GetVertex(obj, points[(e + 1) % n], &p);
            }
        }
        for (int v = 0; v < vertexCount; ++v) {
            if (gHostApi.MQDoc_IsSelectVertex(doc, o, v)) gHostApi.MQObj_GetVertex(obj, v, &p);
        }
        benchmark::DoNotOptimize(p);
    }
}

void RunSurvey() { benchmark::DoNotOptimize(SurveySelection(HostDocumentHandle())); }

// One read and one write of every vertex of the current object, the point unchanged.
void BareGetSet() {
    const ObjectHandle obj = gHostApi.MQDoc_GetObject(HostDocumentHandle(), gHostSession.document.current);
    const int vertexCount = gHostApi.MQObj_GetVertexCount(obj);
    for (int v = 0; v < vertexCount; ++v) {
        Point3 p;
        gHostApi.MQObj_GetVertex(obj, v, &p);
        gHostApi.MQObj_SetVertex(obj, v, &p);
    }
}

void RunTransformShape() { TransformShape(HostDocumentHandle()); }

// The host calls per vertex of a Center command with one vertex selected
// in a mesh without faces: the survey's query and read, then a read and a
// write of every vertex.
void BareCenter() {
    const DocumentHandle doc = HostDocumentHandle();
    const ObjectHandle obj = gHostApi.MQDoc_GetObject(doc, gHostSession.document.current);
    const int vertexCount = gHostApi.MQObj_GetVertexCount(obj);
    Point3 p;
    for (int v = 0; v < vertexCount; ++v) {
        if (gHostApi.MQDoc_IsSelectVertex(doc, gHostSession.document.current, v)) gHostApi.MQObj_GetVertex(obj, v, &p);
    }
    BareGetSet();
}

void RunCenterYes() { benchmark::DoNotOptimize(RunCenterCommand(HostDocumentHandle())); }

// Empties the host's logs and boxes, which grow with every command run,
// and answers the question Yes and the closing box OK.
void ScriptCenterYes() {
    HostDocument document = std::move(gHostSession.document);
    ResetNativeHost();
    gHostSession.document = std::move(document);
    gHostSession.logVertexCalls = false;
    ScriptBoxAnswers({kAnswerYes, kAnswerOk});
}

void Survey(benchmark::State& state, BenchScene scene) {
    UseScene(scene, int(state.range(0)));
    MeasurePass(state, RunSurvey, BareSurvey, Nothing);
}

void Transform(benchmark::State& state, BenchScene scene, DirectionMode direction, int move) {
    UseScene(scene, int(state.range(0)));
    if (!PrepareShapeTransform(direction, move)) {
        state.SkipWithError("the mode step refused the selection");
        return;
    }
    MeasurePass(state, RunTransformShape, BareGetSet, Nothing);
}

void CenterYes(benchmark::State& state) {
    UseScene(CenterScene, int(state.range(0)));
    MeasurePass(state, RunCenterYes, BareCenter, ScriptCenterYes);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(Survey, Vertices, SurveyVerticesScene)->Apply(Sizes);
BENCHMARK_CAPTURE(Survey, VerticesAndFaces, SurveyFacesScene)->Apply(Sizes);
BENCHMARK_CAPTURE(Survey, ManyPointFace, SurveyManyPointScene)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, CenterOfGravityDepth0, AimTopLevelScene, CenterOfGravity, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, CenterOfGravityDepth1, AimChildScene, CenterOfGravity, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, LineMoveDepth0, AimTopLevelScene, Line, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, LineMoveDepth1, AimChildScene, Line, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, FaceMoveDepth0, AimTopLevelScene, Face, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, FaceMoveDepth1, AimChildScene, Face, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, MirrorXZ, AimTopLevelScene, Mirror, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(Transform, AnotherLocalAll, TakeOverScene, AnotherLocal, 1)->Apply(Sizes);
BENCHMARK(CenterYes)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
