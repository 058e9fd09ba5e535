// The host window's pictures, painted on a thread of their own so that the
// menus never wait for a frame: the window hands over a snapshot of its
// document when the document changes (a copy of each object's frame that
// shares its vertices, faces and selection with the document and the
// history: HostPart.h) and the view when the view changes;
// the painter keeps the snapshot's scene between frames, paints the newest
// view asked for (skipping those overtaken meanwhile) with the same
// rasteriser as --render, and posts kWindowFrameMessage when a frame is
// ready; the window then blits it. The frame's id buffer answers picking.
#pragma once

#include <string>

#include "host/document/HostDocument.h"
#include "host/picture/RenderRaster.h"
#include "host/picture/RenderScene.h"

const unsigned int kWindowFrameMessage = 0x8000 + 1;  // WM_APP + 1: a new frame is ready

// What a frame shows. Written by the window's thread through AskWindowFrame.
struct WindowView {
    double azimuth = 0.0, elevation = 0.0, zoom = 1.0;  // the camera, as OrbitCamera and ComposePicture take them
    int width = 0, height = 0;                          // the picture's size in pixels
    bool fixedCamera = false;                           // true: `camera` as it is, not framed (the window's own view)
    RenderCamera camera;
};

// The thread, posting to `window` (an HWND), its captions in those words.
void StartWindowPainter(void* window, const CaptionWords& captionWords);
void StopWindowPainter();  // ends the thread after its frame; frees the frames
// What the frames asked for from now on show: its objects, parts shared. It waits for the next AskWindowFrame.
void ShowWindowDocument(const HostDocument& document);
// A frame of the view (and of the document shown last), painted as soon as the thread is free; nothing when the
// frame asked for last shows both already.
void AskWindowFrame(const WindowView& view);
// Blits the newest frame at the client's top left, the rest white; false when there is none yet.
bool BlitWindowFrame(void* dc, int width, int height);
bool WindowFrameCurrent();                 // the frame blitted last shows the document and the view asked for last
double WindowFrameMilliseconds();          // how long the newest frame took to paint, from the view to the bitmap
RenderHit WindowFrameHitAt(int x, int y);  // which object and face the newest frame shows at client pixel (x, y)
