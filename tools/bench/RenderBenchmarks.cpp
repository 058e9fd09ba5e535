// The window's orbit step: PaintPicture of one panel of the window's size
// after the view turns by half a degree, on the grid of
// `make-bench-scene.py --vertices N --up --middle` (a gently waved grid of
// quads facing up, turned and shifted), with the quad in the middle selected
// and with every face selected; then with every vertex and with every line
// selected instead. Threads as the window paints with: the processors, at
// most 8. Counters: unselectedMs and allSelectedMs (a frame of each, on
// average), ratio (the second over the first), allVerticesMs and allLinesMs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "host/document/HostSelection.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderPick.h"
#include "host/picture/RenderRaster.h"
#include "host/picture/RenderScene.h"
#include "tools/bench/BenchScenes.h"

namespace {

const int kWidth = 900, kHeight = 600;  // about the window's drawing at its first size

// make-bench-scene.py's grid with --up and --middle, in a document of its own.
std::unique_ptr<HostDocument> UpGrid(int vertices) {
    auto document = std::make_unique<HostDocument>();
    auto grid = std::make_unique<HostObject>();
    grid->name = "Grid";
    grid->rotation = EulerAngles{30, 20, 10};
    grid->translation = Point3{1, 2, 3};
    const int width = GridWidth(vertices), depth = vertices / width;
    for (int row = 0; row < depth; ++row) {
        const double z = 0.01 * row;
        for (int c = 0; c < width; ++c) {
            grid->vertices.edit().push_back(Point3{float(0.01 * c), float(0.1 * std::sin(0.01 * c + z)), float(z)});
        }
    }
    for (int row = 0; row + 1 < depth; ++row) {
        for (int k = row * width; k < row * width + width - 1; ++k)
            grid->faces.edit().push_back({k, k + 1, k + width + 1, k + width});
    }
    grid->selectedFaces.edit().insert((depth / 2) * (width - 1) + width / 2);
    document->objects.push_back(std::move(grid));
    document->current = 0;
    return document;
}

// Each iteration paints an orbit step with only the middle quad selected, then the next with every face
// selected, so that the two frames meet the same load of the shared machine; the framework's time is the second
// frame's (manual time).
void RenderOrbitStep(benchmark::State& state) {
    static int builtVertices = 0;
    static std::unique_ptr<HostDocument> document;
    const int vertices = int(state.range(0));
    if (builtVertices != vertices) document = UpGrid(vertices), builtVertices = vertices;
    HostObject& grid = *document->objects[0];
    HostPart<HostIndexSet> all, allVertices;
    all.edit().insertAll(int(grid.faces.size()));
    allVertices.edit().insertAll(int(grid.vertices.size()));
    // Every line once, as Select all in the lines kind makes them: edges shared by two faces once.
    HostObject withLines = grid;
    SelectEveryElement(&withLines, kSelectLines);
    HostPart<HostLineSet> allLines = withLines.selectedLines;
    const std::vector<RenderPanelSource> panels = {
        RenderPanelSource{"", BuildRenderScene(*document, SceneExtent({document.get()})), {}}};
    const PixelRect drawing = PictureDrawingArea(panels, kWidth, kHeight);
    OrbitView view;
    FrameOrbitView(&view, FramingPoints(*document, true), drawing, kRenderMargin);
    const int threads = int(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    RenderFrame frame;
    auto paint = [&] {
        TurnOrbitView(&view, 0.5, 0.0);
        const auto start = std::chrono::steady_clock::now();
        PaintPicture(ComposeCameraPicture(panels, OrbitViewCamera(view, drawing), kWidth, kHeight), threads, &frame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double unselected = 0.0, selected = 0.0, everyVertex = 0.0, everyLine = 0.0;
    for (auto _ : state) {
        unselected += paint();
        std::swap(grid.selectedFaces, all);
        const double seconds = paint();
        std::swap(grid.selectedFaces, all);
        selected += seconds;
        state.SetIterationTime(seconds);
        std::swap(grid.selectedVertices, allVertices);
        everyVertex += paint();
        std::swap(grid.selectedVertices, allVertices);
        std::swap(grid.selectedLines, allLines);
        everyLine += paint();
        std::swap(grid.selectedLines, allLines);
    }
    const double steps = double(state.iterations());
    state.counters["unselectedMs"] = unselected / steps * 1000.0;
    state.counters["allSelectedMs"] = selected / steps * 1000.0;
    state.counters["allVerticesMs"] = everyVertex / steps * 1000.0;
    state.counters["allLinesMs"] = everyLine / steps * 1000.0;
    state.counters["ratio"] = selected / unselected;
    state.counters["threads"] = threads;
}

BENCHMARK(RenderOrbitStep)->ArgName("vertices")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
