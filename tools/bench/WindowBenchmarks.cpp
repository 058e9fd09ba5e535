// The interactive window's portable work on meshes of 1 000 to 1 000 000
// vertices (the survey's grid of quads): a selection step recorded in the
// undo history, an undo and redo, and a click's face and vertex picks under
// a camera that frames the mesh. Counters: historyBytesPerStep (what one
// selection step adds to the history, beside meshBytes, what the first step
// holds of the mesh).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "host/document/HostHistory.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderPick.h"
#include "host/session/HostSession.h"
#include "tools/bench/BenchScenes.h"

namespace {

const PixelRect kDrawing{0, 24, 900, 500};

// The grid, nothing selected, and a camera from above that frames it.
RenderCamera GridCamera(int vertices) {
    UseScene(SurveyVerticesScene, vertices);
    gHostSession.document.objects[0]->selectedVertices.clear();
    OrbitView view;
    FrameOrbitView(&view, FramingPoints(gHostSession.document, true), kDrawing, 16);
    return OrbitViewCamera(view, kDrawing);
}

void WindowSelectionStep(benchmark::State& state) {
    const int vertices = int(state.range(0));
    GridCamera(vertices);
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    const size_t meshBytes = HistoryBytes(history);
    int vertex = 0;
    for (auto _ : state) {
        gHostSession.document.objects[0]->selectedVertices.insert(vertex);
        vertex = (vertex + 7919) % vertices;
        RecordHistoryStep(&history, gHostSession.document, "selection");
    }
    state.counters["meshBytes"] = double(meshBytes);
    state.counters["historyBytesPerStep"] =
        double(HistoryBytes(history) - meshBytes) / double(std::max<size_t>(1, history.steps.size() - 1));
}

void WindowUndoRedo(benchmark::State& state) {
    GridCamera(int(state.range(0)));
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    gHostSession.document.objects[0]->selectedVertices.insert(0);
    RecordHistoryStep(&history, gHostSession.document, "selection");
    for (auto _ : state) {
        UndoHistoryStep(&history, &gHostSession.document);
        RedoHistoryStep(&history, &gHostSession.document);
    }
}

void WindowPickFace(benchmark::State& state) {
    const RenderCamera camera = GridCamera(int(state.range(0)));
    const ScreenPoint middle{kDrawing.left + kDrawing.width / 2.0, kDrawing.top + kDrawing.height / 2.0};
    for (auto _ : state) benchmark::DoNotOptimize(PickFace(gHostSession.document, camera, middle, -1));
}

void WindowPickVertex(benchmark::State& state) {
    const RenderCamera camera = GridCamera(int(state.range(0)));
    const ScreenPoint middle{kDrawing.left + kDrawing.width / 2.0, kDrawing.top + kDrawing.height / 2.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(PickVertex(gHostSession.document, camera, middle, kPickRadius, -1));
    }
}

void WindowSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(WindowSelectionStep)->Apply(WindowSizes);
BENCHMARK(WindowUndoRedo)->Apply(WindowSizes);
BENCHMARK(WindowPickFace)->Apply(WindowSizes);
BENCHMARK(WindowPickVertex)->Apply(WindowSizes);

}  // namespace
