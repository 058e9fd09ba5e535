#include "host/program/Win32WindowView.h"

#include <algorithm>

#include "host/picture/RenderScene.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowMenus.h"
#include "host/program/Win32WindowPainter.h"
#include "host/program/Win32WindowPicking.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowTexts.h"
#include "host/session/HostSession.h"

namespace {

// The drawing area for a client area of that size, as the painting lays it out.
PixelRect WindowDrawingArea(int width, int height) {
    const std::vector<std::string> caption =
        DocumentCaption(gHostSession.document, Utf8FromCodePage932, *gWindow.words->caption);
    return PictureDrawingArea({RenderPanelSource{"", {}, caption}}, width, std::max(1, height - kHostStatusHeight));
}

}  // namespace

// Shows the band of a rectangle selection over the frame shown.
void RepaintView() { InvalidateRect(gWindow.window, nullptr, FALSE); }

// Asks the painter's thread for a frame of the view as it now is, framing everything first in a new scene.
void RedrawView() {
    if (!gWindow.window) return;
    UpdateDrawingArea();
    if (!gWindow.framed) FrameViewAll();
    gWindow.camera = OrbitViewCamera(gWindow.view, gWindow.drawing);
    RECT client;
    GetClientRect(gWindow.window, &client);
    WindowView request;
    request.width = client.right;
    request.height = client.bottom - kHostStatusHeight;
    request.fixedCamera = true;
    request.camera = gWindow.camera;
    AskWindowFrame(request);
}

// Frames everything the picture draws, grid and axes too, as a new scene is.
void FrameViewAll() {
    const HostDocument& document = gHostSession.document;
    const RenderScene scene = BuildRenderScene(document, SceneExtent({&document}));
    RenderBounds bounds;
    WidenSceneBounds(scene, OrbitCamera(gWindow.view.azimuth, gWindow.view.elevation), &bounds);
    FrameOrbitViewBounds(&gWindow.view, bounds, gWindow.drawing, kRenderMargin);
    gWindow.framed = true;
}

void FrameViewOn(const std::vector<RenderVector>& points) {
    FrameOrbitView(&gWindow.view, points, gWindow.drawing, kRenderMargin);
    gWindow.framed = true;
    RedrawView();
}

void UpdateDrawingArea() {
    RECT client;
    GetClientRect(gWindow.window, &client);
    gWindow.drawing = WindowDrawingArea(client.right, client.bottom);
}

void SceneReplaced() {
    HostRefreshHierarchy();
    UpdateDrawingArea();
}

// Everything that shows the document: the menus that depend on it, the title, the counts and the picture.
void DocumentChanged() {
    ShowWindowDocument(gHostSession.document);
    RebuildObjectsMenu();
    RefreshEditMenu();
    RefreshSelectMenu();
    DrawMenuBar(gWindow.window);
    ShowTitle();
    ShowSelectionCounts();
    RedrawView();
}

// The document became something new: a step of the history, unless it is what the step before was.
void RecordStep(const std::string& label) {
    if (RecordHistoryStep(&gWindow.history, gHostSession.document, label)) {
        gWindow.history.steps[gWindow.history.position].file = gWindow.scenePath;
    }
    DocumentChanged();
}

void PaintWindow(HDC dc) {
    RECT client;
    GetClientRect(gWindow.window, &client);
    const int width = client.right, height = client.bottom - kHostStatusHeight;
    if (width <= 0 || height <= 0) return;
    BlitWindowFrame(dc, width, height);
    DrawDragBand(dc);
}
