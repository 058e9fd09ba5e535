// The interactive window's portable work on meshes of 1 000 to 1 000 000
// vertices (the survey's grid of quads): a selection step recorded in the
// undo history, an undo and redo, every face selected and that undone, a
// rectangle over the middle of the picture and its undo, a click's face and
// vertex picks under a camera that frames the mesh, and what the history
// holds after a long run of selection steps. Counters: historyBytesPerStep
// (what one selection step adds to the history's count, HistoryBytes),
// heapBytesPerStep (what it adds to the heap in use, from the C library's
// mallinfo2), meshBytes (what the first step holds of the mesh); for the
// long run, historyBytes, heapBytes and their ratio.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include "host/document/HostHistory.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderPick.h"
#include "host/session/HostSession.h"
#include "tools/bench/BenchScenes.h"

namespace {

const PixelRect kDrawing{0, 24, 900, 500};

// The bytes of the heap in use: the main arena's and the blocks mapped on their own.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The grid, nothing selected, and a camera from above that frames it.
RenderCamera GridCamera(int vertices) {
    UseScene(SurveyVerticesScene, vertices);
    ClearDocumentSelection(&gHostSession.document);
    OrbitView view;
    FrameOrbitView(&view, FramingPoints(gHostSession.document, true), kDrawing, 16);
    return OrbitViewCamera(view, kDrawing);
}

HostObject& Grid() { return *gHostSession.document.objects[0]; }

void WindowSelectionStep(benchmark::State& state) {
    const int vertices = int(state.range(0));
    GridCamera(vertices);
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    const size_t meshBytes = HistoryBytes(history);
    const double heapBefore = HeapBytes();
    int vertex = 0;
    for (auto _ : state) {
        ToggleElement(&gHostSession.document, ElementRef{0, kSelectVertices, vertex, -1});
        vertex = (vertex + 7919) % vertices;
        RecordHistoryStep(&history, gHostSession.document, "selection");
    }
    const double steps = double(std::max<size_t>(1, history.steps.size() - 1));
    state.counters["meshBytes"] = double(meshBytes);
    state.counters["historyBytesPerStep"] = double(HistoryBytes(history) - meshBytes) / steps;
    state.counters["heapBytesPerStep"] = (HeapBytes() - heapBefore) / steps;
}

void WindowUndoRedo(benchmark::State& state) {
    GridCamera(int(state.range(0)));
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    SetElementSelected(&gHostSession.document, ElementRef{0, kSelectVertices, 0, -1}, true);
    RecordHistoryStep(&history, gHostSession.document, "selection");
    for (auto _ : state) {
        UndoHistoryStep(&history, &gHostSession.document);
        RedoHistoryStep(&history, &gHostSession.document);
    }
}

// Ctrl+A on faces, recorded, and its undo.
void WindowSelectAllFaces(benchmark::State& state) {
    GridCamera(int(state.range(0)));
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    for (auto _ : state) {
        SelectEveryElement(&Grid(), kSelectFaces);
        RecordHistoryStep(&history, gHostSession.document, "select all");
        UndoHistoryStep(&history, &gHostSession.document);
    }
    state.counters["faces"] = double(Grid().faces.size());
}

// A square over the middle of the picture (about 42 per cent of the grid's vertices), recorded, and its undo.
void WindowRectangle(benchmark::State& state) {
    const RenderCamera camera = GridCamera(int(state.range(0)));
    const double x = kDrawing.left + kDrawing.width / 2.0, y = kDrawing.top + kDrawing.height / 2.0;
    const double half = kDrawing.height * 0.3;
    const ScreenPoint a{x - half, y - half}, b{x + half, y + half};
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    for (auto _ : state) {
        SelectInRectangle(&Grid(), camera, a, b, kSelectVertices);
        RecordHistoryStep(&history, gHostSession.document, "selection");
        state.counters["selected"] = double(Grid().selectedVertices.size());
        UndoHistoryStep(&history, &gHostSession.document);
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

// Every vertex selected, then the first toggled 300 times, under a limit of 64 MiB: what the history counts
// against what the heap holds beyond what it held before the history began (the document's parts are shared).
void WindowHistoryHolds(benchmark::State& state) {
    GridCamera(int(state.range(0)));
    for (auto _ : state) {
        const double heapBefore = HeapBytes();
        HostHistory history;
        history.byteLimit = size_t(64) << 20;
        StartHistory(&history, gHostSession.document, "open");
        const double meshBytes = double(HistoryBytes(history));
        SelectEveryElement(&Grid(), kSelectVertices);
        RecordHistoryStep(&history, gHostSession.document, "select all");
        for (int i = 0; i < 300; ++i) {
            ToggleElement(&gHostSession.document, ElementRef{0, kSelectVertices, 0, -1});
            RecordHistoryStep(&history, gHostSession.document, "selection");
        }
        // The mesh was in the heap before the history began; the history counts it as shared.
        const double heap = HeapBytes() - heapBefore + meshBytes, counted = double(HistoryBytes(history));
        state.counters["historyBytes"] = counted;
        state.counters["heapBytes"] = heap;
        state.counters["historyOverHeap"] = counted / heap;
        state.counters["steps"] = double(history.steps.size());
        ClearDocumentSelection(&gHostSession.document);
    }
}

void WindowSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(WindowSelectionStep)->Apply(WindowSizes);
BENCHMARK(WindowUndoRedo)->Apply(WindowSizes);
BENCHMARK(WindowSelectAllFaces)->Apply(WindowSizes);
BENCHMARK(WindowRectangle)->Apply(WindowSizes);
BENCHMARK(WindowPickFace)->Apply(WindowSizes);
BENCHMARK(WindowPickVertex)->Apply(WindowSizes);
BENCHMARK(WindowHistoryHolds)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
