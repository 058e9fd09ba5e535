// What the interactive window shows: the picture of the document through
// its camera, framed on everything or on the selection, and the refresh of
// everything that shows the document when it changes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/picture/RenderView.h"

void RepaintView();   // paints the frame shown again, with the band of a rectangle selection over it
void RedrawView();    // asks the painter for a frame of the view as it now is, framing everything in a new scene
void FrameViewAll();  // frames everything the picture draws, grid and axes too, as a new scene is
void FrameViewOn(const std::vector<RenderVector>& points);  // frames the points and redraws
void UpdateDrawingArea();                                   // the drawing area of the client area as it now is
void SceneReplaced();    // the hierarchy and the drawing area of a document put in the old one's place
void DocumentChanged();  // the menus that depend on the document, the title, the counts and the picture
void RecordStep(const std::string& label);  // the document as a step of the history, then DocumentChanged
void PaintWindow(HDC dc);                   // WM_PAINT: the frame shown and the band of a rectangle selection
