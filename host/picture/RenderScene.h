// What the host's pictures show of a document and how a picture is laid
// out: the scene of a panel (the document in global space with its global
// matrices, a ground grid and global axes bounded whatever the scene's size
// and place), the colours and sizes of what is drawn, and the picture of one
// or more panels that share one camera, with their titles and captions.
// RenderRaster.h draws it; the Windows layer adds the text (Win32Render.cpp).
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
const RenderColor kRenderSeparator{200, 200, 200};   // between panels
const RenderColor kRenderGrid{228, 228, 228};        // the ground grid in the XZ plane
const RenderColor kRenderEdge{110, 110, 110};        // edges of objects that are not current
const RenderColor kRenderCurrentEdge{40, 40, 40};    // edges of the current object
const RenderColor kRenderHighlight{255, 128, 0};     // selected vertices, lines and faces
const int kRenderFaceAlpha = 96;                     // opacity of a selected face's tint where it is seen, of 255
const int kRenderHiddenFaceAlpha = 48;               // and where something hides it
const RenderColor kRenderAxis[3] = {{220, 0, 0}, {0, 160, 0}, {0, 0, 230}};                    // local X, Y, Z
const RenderColor kRenderGlobalAxis[3] = {{240, 175, 175}, {170, 215, 170}, {175, 175, 240}};  // faint global X, Y, Z
// Faces are lit from the camera, over the viewer's left shoulder (the light is the direction towards the eye plus
// kRenderLightUp of the screen's up and kRenderLightLeft of its left), so that a cube's three sides seen in the
// iso view differ: a face square to the light takes the light end of its ramp, one edge-on to it the dark end, in
// kRenderShadeSteps steps. A face whose normal (towards the side from which its points run clockwise)
// points away from the eye takes the cooler back ramp.
const RenderColor kRenderFrontDark{150, 150, 150};
const RenderColor kRenderFrontLight{236, 236, 236};
const RenderColor kRenderBackDark{120, 128, 150};
const RenderColor kRenderBackLight{180, 190, 214};
const int kRenderShadeSteps = 16;
const double kRenderLightUp = 0.4;
const double kRenderLightLeft = 0.2;
// Edges fade out where the faces beside them are narrower on the screen than a few pixels, so that a dense mesh
// shows its shading rather than its edges: fully drawn at kRenderFadeWide pixels and more, not at all at
// kRenderFadeNarrow and less.
const double kRenderFadeNarrow = 2.0;
const double kRenderFadeWide = 8.0;
const double kRenderCurrentAxisLength = 0.35;  // the current object's arrows, in units of the scene's size
const double kRenderAxisLength = 0.18;         // other objects' arrows
const double kRenderGlobalAxisLength = 0.6;    // the global axes
const int kRenderCurrentAxisWidth = 3;         // pen widths in pixels
const int kRenderAxisWidth = 2;
const int kRenderSelectedLineWidth = 3;
const int kRenderMarkerSize = 7;         // a selected vertex's square
const int kRenderSelectionMinimum = 9;   // a selected face or line is never drawn smaller than this, in pixels
const int kRenderGridLineLimit = 64;     // ground grid lines in each direction at most
const int kRenderAxesObjectLimit = 100;  // past this many objects only the current one's arrows are drawn
const int kRenderTitleHeight = 24;       // the panel's title band
const int kRenderLineHeight = 17;        // one caption line
const int kRenderMargin = 16;            // between the panel's drawing and its edges
const int kRenderDefaultWidth = 1280;    // --render-size when none is given
const int kRenderDefaultHeight = 640;

// The size and place of what the panels of one picture show, so that their
// arrows and grids agree. Written by SceneExtent; read by the scenes.
struct RenderExtent {
    double size = 2.0;                 // the diagonal of every vertex and origin; 2 when they are all at one place
    bool originNear = true;            // the global origin is within `size` of them: the grid and framing take it in
    double gridStep = 1.0;             // spacing of the ground grid
    double gridLow[2] = {-1.0, -1.0};  // the grid's smallest x and z
    double gridHigh[2] = {1.0, 1.0};   // the grid's largest x and z
    int gridLines[2] = {2, 2};         // lines across x and across z, at most kRenderGridLineLimit each
};

// What one panel shows: a document read in place, with every slot's global
// matrix worked out once. Written by BuildRenderScene; kept by the window
// between frames while its document stays; read by the rasteriser.
struct RenderScene {
    const HostDocument* document = nullptr;  // must outlive the scene, unchanged
    std::vector<HostMatrix> globals;         // each slot's global matrix, in one pass
    int current = -1;                        // the current object's slot, -1 when none is usable
    bool otherAxes = true;                   // the other objects' arrows are drawn: at most kRenderAxesObjectLimit
    RenderExtent extent;                     // shared by the picture's panels
};

// One panel of a picture. Written by ComposePicture; drawn by PaintPicture and the Windows layer's text.
struct RenderPanel {
    PixelRect area;                    // the whole panel
    PixelRect drawing;                 // the part between title and caption that the scene is framed in
    RenderCamera camera;               // global space to the picture's pixels
    RenderScene scene;                 // what it shows, clipped to `area`
    std::string title;                 // centred at the top, UTF-8
    int captionTop = 0;                // pixel row of the first caption line
    std::vector<std::string> caption;  // lines under the drawing, UTF-8
};

// A whole picture. Written by ComposePicture.
struct RenderPicture {
    int width = 0, height = 0;
    std::vector<RenderPanel> panels;  // side by side, left to right
};

// What one panel is to show. Written by the caller of ComposePicture.
struct RenderPanelSource {
    std::string title;                 // UTF-8
    RenderScene scene;                 // from BuildRenderScene
    std::vector<std::string> caption;  // lines, UTF-8
};

// The extent of the given documents together (null entries are skipped), each slot's global matrix in one pass.
RenderExtent SceneExtent(const std::vector<const HostDocument*>& documents);
RenderScene BuildRenderScene(const HostDocument& document, const RenderExtent& extent);  // O(objects)
// The points the picture frames, in the camera's screen axes: every finite vertex, each object's origin and the
// tips of the arrows drawn, the grid's corners and, when the origin is near, the global axes.
void WidenSceneBounds(const RenderScene& scene, const RenderCamera& camera, RenderBounds* bounds);
// The words of a caption, UTF-8. kCaptionWordsEn for a run's pictures; the host window's in its language.
struct CaptionWords {
    const char* noCurrentObject;  // the one line of a document without a current object
    const char* currentObject;    // before the current object's name
    const char* scaling;          // before its three numbers
    const char* rotation;
    const char* translation;
    const char* result;  // before what MQModifyObject returned
    const char* box;     // before a box's caption, text and answer
};
extern const CaptionWords kCaptionWordsEn;

// The current object's name, scaling, rotation and translation, one line each.
std::vector<std::string> DocumentCaption(const HostDocument& document, NameConversion toUtf8,
                                         const CaptionWords& words = kCaptionWordsEn);
// The run's result and each box's caption, text and answer, one line each.
std::vector<std::string> RunCaption(const RunRecord& run, const CaptionWords& words = kCaptionWordsEn);
// Lays the panels side by side on a width x height picture, all with the orientation of `view`,
// framed together so that every panel's scene fits its drawing area, then magnified `zoom` times about
// the drawing area's centre (1 = framed).
RenderPicture ComposePicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& view, int width,
                             int height, double zoom);
// ComposePicture's layout with the camera as given, not framed: the first panel's drawing is seen through
// `camera`, each further panel's through the same camera moved right by the panel's width.
RenderPicture ComposeCameraPicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& camera, int width,
                                   int height);
// The drawing area of ComposePicture's first panel: under the title band, over the captions.
PixelRect PictureDrawingArea(const std::vector<RenderPanelSource>& panels, int width, int height);
// The picture of a run: "before" and "after" side by side, the run's caption under "after". Reads both
// documents in place: they must outlive the picture.
RenderPicture BeforeAfterPicture(const HostDocument& before, const HostDocument& after, const RunRecord& run,
                                 const RenderCamera& view, int width, int height, NameConversion toUtf8);
int ParseRenderSize(const std::string& text, int* width, int* height);  // "WxH", each 16 to 8192; 0 otherwise
std::string FormatRenderNumber(double value);  // at most three decimals, no trailing zeros, no "-0"
