// What the host's pictures show of a document: a draw list in global space
// (ground grid, global axes, edges, selected faces, selected lines and
// vertices, each object's local axes), and the picture of one or more
// panels that share one camera, projected to pixels with their captions.
// Painted by the Windows layer (Win32Render.cpp).
#pragma once

#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/files/SceneJson.h"
#include "host/picture/RenderView.h"

// An 8-bit RGB colour.
struct RenderColor {
    unsigned char r = 0, g = 0, b = 0;
};

const RenderColor kRenderBackground{255, 255, 255};  // the picture's ground
const RenderColor kRenderText{0, 0, 0};              // titles and captions
const RenderColor kRenderGrid{228, 228, 228};        // the ground grid in the XZ plane
const RenderColor kRenderEdge{150, 150, 150};        // edges of objects that are not current
const RenderColor kRenderCurrentEdge{40, 40, 40};    // edges of the current object
const RenderColor kRenderHighlight{255, 128, 0};     // selected vertices, lines and faces
const int kRenderFaceAlpha = 96;                     // opacity of a selected face's fill, of 255
const RenderColor kRenderAxis[3] = {{220, 0, 0}, {0, 160, 0}, {0, 0, 230}};                    // local X, Y, Z
const RenderColor kRenderGlobalAxis[3] = {{240, 175, 175}, {170, 215, 170}, {175, 175, 240}};  // faint global X, Y, Z
const double kRenderCurrentAxisLength = 0.35;  // the current object's arrows, in units of the scene's size
const double kRenderAxisLength = 0.18;         // other objects' arrows
const double kRenderGlobalAxisLength = 0.6;    // the global axes
const int kRenderCurrentAxisWidth = 3;         // pen widths in pixels
const int kRenderAxisWidth = 2;
const int kRenderTitleHeight = 24;     // the panel's title band
const int kRenderLineHeight = 17;      // one caption line
const int kRenderMargin = 16;          // between the panel's drawing and its edges
const int kRenderDefaultWidth = 1280;  // --render-size when none is given
const int kRenderDefaultHeight = 640;

// The kinds of things drawn.
enum RenderItemKind {
    kRenderLine,    // a segment: two points
    kRenderArrow,   // a segment with a head at its second point
    kRenderFace,    // a translucent filled polygon
    kRenderMarker,  // a filled square around one point, `width` pixels wide
};

// One thing to draw, in global space. Written by BuildDrawList; projected by ComposePicture.
struct RenderItem {
    RenderItemKind kind = kRenderLine;
    std::vector<RenderVector> points;  // see RenderItemKind
    RenderColor color;
    int width = 1;  // pen width or marker size in pixels
};

// The size of what the panels of one picture show, so that their arrows and
// grids agree. Written by SceneExtent; read by BuildDrawList.
struct RenderExtent {
    double size = 2.0;                 // the diagonal of every vertex and origin; 2 when they are all at one place
    double gridStep = 1.0;             // spacing of the ground grid
    double gridLow[2] = {-1.0, -1.0};  // the grid's smallest x and z
    double gridHigh[2] = {1.0, 1.0};   // the grid's largest x and z
};

// One thing to draw on the picture, in pixels. Written by ComposePicture; read by the painter.
struct ScreenItem {
    RenderItemKind kind = kRenderLine;
    std::vector<ScreenPoint> points;
    RenderColor color;
    int width = 1;
};

// One panel of a picture. Written by ComposePicture.
struct RenderPanel {
    PixelRect area;                    // the whole panel
    RenderCamera camera;               // global space to the picture's pixels
    std::string title;                 // centred at the top, UTF-8
    std::vector<ScreenItem> items;     // in painting order, clipped to the panel by the painter
    int captionTop = 0;                // pixel row of the first caption line
    std::vector<std::string> caption;  // lines under the drawing, UTF-8
};

// A whole picture. Written by ComposePicture; painted by the Windows layer.
struct RenderPicture {
    int width = 0, height = 0;
    std::vector<RenderPanel> panels;  // side by side, left to right
};

// What one panel is to show. Written by the caller of ComposePicture.
struct RenderPanelSource {
    std::string title;                 // UTF-8
    std::vector<RenderItem> items;     // from BuildDrawList
    std::vector<std::string> caption;  // lines, UTF-8
};

// The extent of the given documents together (null entries are skipped).
RenderExtent SceneExtent(const std::vector<const HostDocument*>& documents);
// What the document shows, in painting order: grid, global axes, edges (the current object's stronger,
// after the others), selected faces, selected lines and vertices, local axes (the current object's last).
std::vector<RenderItem> BuildDrawList(const HostDocument& document, const RenderExtent& extent);
// The current object's name, scaling, rotation and translation, one line each.
std::vector<std::string> DocumentCaption(const HostDocument& document, NameConversion toUtf8);
// The run's result and each box's caption, text and answer, one line each.
std::vector<std::string> RunCaption(const RunRecord& run);
// Lays the panels side by side on a width x height picture, all with the orientation of `view`,
// framed together so that every panel's items fit its drawing area, then magnified `zoom` times about
// the drawing area's centre (1 = framed).
RenderPicture ComposePicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& view, int width,
                             int height, double zoom);
// ComposePicture's layout with the camera as given, not framed: the first panel's drawing is seen through
// `camera`, each further panel's through the same camera moved right by the panel's width.
RenderPicture ComposeCameraPicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& camera, int width,
                                   int height);
// The drawing area of ComposePicture's first panel: under the title band, over the captions.
PixelRect PictureDrawingArea(const std::vector<RenderPanelSource>& panels, int width, int height);
// The picture of a run: "before" and "after" side by side, the run's caption under "after".
RenderPicture BeforeAfterPicture(const HostDocument& before, const HostDocument& after, const RunRecord& run,
                                 const RenderCamera& view, int width, int height, NameConversion toUtf8);
int ParseRenderSize(const std::string& text, int* width, int* height);  // "WxH", each 16 to 8192; 0 otherwise
std::string FormatRenderNumber(double value);  // at most three decimals, no trailing zeros, no "-0"
