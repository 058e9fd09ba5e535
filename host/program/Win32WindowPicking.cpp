/*
 * Turns mouse presses, moves and the wheel into selections and view changes. PressButton starts a
 * drag in gWindow, MoveDrag settles what a pending press becomes and moves the view, and
 * ReleaseButton ends it by selecting or just redrawing; LoseDrag drops it when another window
 * takes the mouse. A press that barely moves is a click and selects one element, a longer one
 * draws a rectangle, or pans with Shift. Selections change the document and are recorded as
 * history steps.
 */
#include "host/program/Win32WindowPicking.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/picture/RenderPick.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32WindowCommands.h"
#include "host/program/Win32WindowPainter.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowTexts.h"
#include "host/program/Win32WindowView.h"
#include "host/session/HostSession.h"

namespace {

// A drag of 90 pixels turns the view by 45 degrees.
const double kOrbitDegreesPerPixel = 0.5;
const int kDragThreshold = 4;   // pixels a press must move to be a drag rather than a click
const double kWheelStep = 1.1;  // the zoom of one notch of the wheel

// What a click at `at` picks: a face from the id buffer of the frame shown, when it shows the document and
// the view as they are, else by projecting the scene's faces; a vertex or a line by projection.
ElementRef PickAtPixel(POINT at) {
    const HostDocument& document = gHostSession.document;
    const ScreenPoint point{double(at.x), double(at.y)};
    // The id buffer knows only objects and faces, and only for the view it was painted with.
    if (gWindow.kind != kSelectFaces || !WindowFrameCurrent()) {
        return PickElement(document, gWindow.camera, point, gWindow.kind, -1);
    }
    const RenderHit shown = WindowFrameHitAt(at.x, at.y);
    if (shown.object < 0) return ElementRef();
    // An edge's pixel names its object but no face: the face under it, in that object.
    if (shown.face < 0) return PickFace(document, gWindow.camera, point, shown.object);
    return ElementRef{shown.object, kSelectFaces, shown.face, -1};
}

void SelectByClick(POINT at, bool toggle) {
    HostDocument& document = gHostSession.document;
    const ElementRef hit = PickAtPixel(at);
    // Without toggle a click on nothing still clears the selection; with toggle it leaves it
    // alone.
    if (!toggle) ClearDocumentSelection(&document);
    if (hit.object >= 0) {
        if (toggle) ToggleElement(&document, hit);
        else SetElementSelected(&document, hit, true);
        // The rectangle selects in the current object only, so a click is also how the mouse
        // chooses that object.
        if (hit.object != document.current) document.current = hit.object;
    }
    RecordStep(gWindow.words->stepSelection);
}

void SelectByRectangle(bool adds) {
    HostDocument& document = gHostSession.document;
    const int current = document.current;
    // Checked before anything is cleared, so without a current object the old selection stays.
    if (current < 0 || current >= int(document.objects.size()) || !document.objects[current]) {
        ShowStatus(gWindow.words->noCurrentObject);
        return;
    }
    if (!adds) ClearDocumentSelection(&document);
    SelectInRectangle(document.objects[current].get(), gWindow.camera,
                      ScreenPoint{double(gWindow.pressAt.x), double(gWindow.pressAt.y)},
                      ScreenPoint{double(gWindow.dragAt.x), double(gWindow.dragAt.y)}, gWindow.kind);
    RecordStep(gWindow.words->stepSelection);
}

}  // namespace

// The macros keep the sign: a captured mouse left of the window gives x = -1, where LOWORD would
// give 65535.
POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void PressButton(HWND window, DragKind kind, LPARAM lParam, WPARAM keys) {
    gWindow.drag = kind;
    if (GetKeyState(VK_MENU) < 0) gWindow.altServedMouse = true;
    gWindow.pressAt = gWindow.dragAt = ClientPoint(lParam);
    // The modifiers are taken at the press and hold for the whole drag; letting go of Shift midway
    // does not turn a pan into a rectangle.
    gWindow.dragShift = (keys & MK_SHIFT) != 0;
    gWindow.dragAdds = (keys & MK_CONTROL) != 0;
    // Moves and the release keep coming while the mouse is outside the window.
    SetCapture(window);
}

void MoveDrag(POINT at) {
    if (gWindow.drag == kDragNone) return;
    const int dx = at.x - gWindow.dragAt.x, dy = at.y - gWindow.dragAt.y;
    if (gWindow.drag == kDragPending) {
        // A move of (3, 3) is still a click, (4, 0) starts a drag. The pan then begins from
        // pressAt, so these first pixels are not lost.
        if (std::abs(at.x - gWindow.pressAt.x) < kDragThreshold && std::abs(at.y - gWindow.pressAt.y) < kDragThreshold) {
            return;
        }
        gWindow.drag = gWindow.dragShift ? kDragPan : kDragRectangle;
        if (gWindow.drag == kDragPan) PanOrbitView(&gWindow.view, at.x - gWindow.pressAt.x, at.y - gWindow.pressAt.y);
    } else if (gWindow.drag == kDragPan) {
        PanOrbitView(&gWindow.view, dx, dy);
    } else if (gWindow.drag == kDragOrbit) {
        // Dragging 10 pixels right and 10 down turns by -5 and +5 degrees.
        TurnOrbitView(&gWindow.view, -dx * kOrbitDegreesPerPixel, dy * kOrbitDegreesPerPixel);
    }
    gWindow.dragAt = at;
    if (gWindow.drag == kDragRectangle) RepaintView();
    else RedrawView();
}

void ReleaseButton(POINT at) {
    if (gWindow.drag == kDragNone) return;
    const DragKind kind = gWindow.drag;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED before it returns: a LoseDrag
    // called from there then finds no drag to drop.
    gWindow.drag = kDragNone;
    ReleaseCapture();
    gWindow.dragAt = at;
    // A selection made while a command runs would change the document under it.
    if ((kind == kDragPending || kind == kDragRectangle) && !CommandAllowed(kHostCommandSelectAll)) return RedrawView();
    // A click counts where the button went down, not where it came up a few pixels away.
    if (kind == kDragPending) SelectByClick(gWindow.pressAt, gWindow.dragShift);
    else if (kind == kDragRectangle) SelectByRectangle(gWindow.dragAdds);
    RedrawView();
}

void LoseDrag(HWND window, HWND gaining) {
    // Capture passing to the same window is no loss. Otherwise the drag ends without selecting,
    // and a view already moved stays moved.
    if (gWindow.drag == kDragNone || gaining == window) return;
    gWindow.drag = kDragNone;
    RedrawView();
}

void ZoomAtWheel(HWND window, LPARAM lParam, WPARAM wParam) {
    POINT at = ClientPoint(lParam);
    // Wheel messages carry screen coordinates, unlike the button and move messages.
    ScreenToClient(window, &at);
    // One notch is a delta of 120 and zooms by 1.1, two by 1.21, one back by about 0.91; finer
    // wheels send parts of a notch and get the matching root.
    ZoomOrbitView(&gWindow.view, gWindow.drawing, ScreenPoint{double(at.x), double(at.y)},
                  std::pow(kWheelStep, GET_WHEEL_DELTA_WPARAM(wParam) / double(WHEEL_DELTA)));
    RedrawView();
}

void DrawDragBand(HDC dc) {
    if (gWindow.drag != kDragRectangle) return;
    // Sorted, since the drag may go any way, and one pixel wider because a RECT leaves out its
    // right and bottom edges: from (10, 10) to (4, 20) gives 4, 10, 11, 21.
    RECT band = {std::min(gWindow.pressAt.x, gWindow.dragAt.x), std::min(gWindow.pressAt.y, gWindow.dragAt.y),
                 std::max(gWindow.pressAt.x, gWindow.dragAt.x) + 1, std::max(gWindow.pressAt.y, gWindow.dragAt.y) + 1};
    // Drawn by XOR: a second call with the same band erases it, so it goes once over a fresh
    // picture.
    DrawFocusRect(dc, &band);
}
