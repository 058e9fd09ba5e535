// How the mouse works the interactive window: a click picks what it is on
// (Shift adds or removes it), a drag selects what its rectangle encloses in
// the current object (Ctrl adds), Shift+drag or the middle button pans,
// Alt+drag or the right button orbits, the wheel zooms at the cursor.
#pragma once

#include "host/program/Win32WindowRecord.h"

POINT ClientPoint(LPARAM lParam);  // the pointer's place a mouse message carries
// A button went down: what the press is to become (a pending click becomes a drag once it moves far enough).
void PressButton(HWND window, DragKind kind, LPARAM lParam, WPARAM keys);
void MoveDrag(POINT at);                   // the pointer moved with the button held: pans, orbits or stretches the band
void ReleaseButton(POINT at);              // the button came up: a click or a rectangle becomes a selection
void LoseDrag(HWND window, HWND gaining);  // the capture went to another window: the drag ends, selecting nothing
void ZoomAtWheel(HWND window, LPARAM lParam, WPARAM wParam);  // the wheel turned: zooms at the cursor
void DrawDragBand(HDC dc);                                    // the band of a rectangle selection over the frame shown
