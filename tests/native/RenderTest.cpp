// The host's pictures, natively: the camera of each view, the framing, the
// extent and its bounded grid, the rasteriser's pixels and ids (shading,
// depth order, faded edges, the selection at its least size, a far-away
// part, clipping at high zoom, rows shared among threads and a frame drawn
// over another, the workers' passes, faces filled as
// their polygons, shared edges watertight), the panels' shared camera, the
// captions, and the PNG encoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/files/ObjReader.h"
#include "host/files/PngFile.h"
#include "host/files/SceneReader.h"
#include "host/picture/RenderPick.h"
#include "host/picture/RenderRaster.h"
#include "host/picture/RenderWorkers.h"
#include "host/picture/RenderScene.h"
#include "host/picture/RenderView.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

double Dot(const RenderVector& a, const RenderVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void ExpectVector(const RenderVector& actual, const RenderVector& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what << " z";
}

bool Same(RenderColor a, RenderColor b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string Text(RenderColor c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The cube's faces wound as the host's files wind them: clockwise seen from outside, so that every normal points
// out (examples/cube.json). Face 1 is +Z, 3 is +X, 4 is +Y.
const std::vector<std::vector<int>> kCubeFaces = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4},
                                                  {1, 5, 6, 2}, {3, 2, 6, 7}, {0, 4, 5, 1}};

// A cube of side 2 * half around `centre`, its own origin there; inside out, every face wound the other way.
std::unique_ptr<HostObject> Cube(Point3 centre, float half = 1.0f, bool insideOut = false) {
    auto cube = std::make_unique<HostObject>();
    cube->name = "Cube";
    for (int i = 0; i < 8; ++i) {
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? half : -half;
        const float y = (i == 2 || i == 3 || i == 6 || i == 7) ? half : -half;
        const float z = i >= 4 ? half : -half;
        cube->vertices.edit().push_back(Point3{centre.x + x, centre.y + y, centre.z + z});
    }
    std::vector<std::vector<int>> faces = kCubeFaces;
    if (insideOut) {
        for (std::vector<int>& face : faces) std::reverse(face.begin(), face.end());
    }
    cube->faces = faces;
    cube->translation = centre;
    return cube;
}

// An n x n grid of quads filling [-half, half] in x and y at depth z, facing +Z (the front view's eye).
std::unique_ptr<HostObject> Grid(int n, float half, float z) {
    auto grid = std::make_unique<HostObject>();
    grid->name = "Grid";
    for (int row = 0; row <= n; ++row) {
        for (int col = 0; col <= n; ++col) {
            grid->vertices.edit().push_back(Point3{-half + 2 * half * col / n, -half + 2 * half * row / n, z});
        }
    }
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int k = row * (n + 1) + col;
            grid->faces.edit().push_back({k, k + n + 1, k + n + 2, k + 1});
        }
    }
    return grid;
}

// A segment as a face of two points.
std::unique_ptr<HostObject> Segment(Point3 a, Point3 b) {
    auto line = std::make_unique<HostObject>();
    line->name = "Line";
    line->vertices = {a, b};
    line->faces.edit().push_back({0, 1});
    return line;
}

// One panel of the document, framed in `view`, drawn into a frame.
struct Drawn {
    RenderPicture picture;
    RenderFrame frame;
    RenderColor At(int x, int y) const {
        const unsigned char* p = &frame.rgb[(size_t(y) * frame.width + x) * 3];
        return RenderColor{p[0], p[1], p[2]};
    }
    ScreenPoint Pixel(const RenderVector& p) const { return Project(picture.panels[0].camera, p); }
    RenderColor AtPoint(const RenderVector& p) const {
        const ScreenPoint s = Pixel(p);
        return At(int(std::floor(s.x)), int(std::floor(s.y)));
    }
    RenderHit HitAtPoint(const RenderVector& p) const {
        const ScreenPoint s = Pixel(p);
        return HitAt(frame, int(std::floor(s.x)), int(std::floor(s.y)));
    }
    // How many pixels of the panel show `color`.
    int Count(RenderColor color) const {
        int count = 0;
        for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3) {
            count += frame.rgb[i] == color.r && frame.rgb[i + 1] == color.g && frame.rgb[i + 2] == color.b;
        }
        return count;
    }
};

// Draws the document; `adjust`, when given, changes the composed picture (its camera) before it is drawn.
Drawn Draw(const HostDocument& document, RenderViewKind view, int width = 400, int height = 300, int threads = 1,
           const std::function<void(RenderPicture*)>& adjust = nullptr) {
    Drawn drawn;
    const RenderExtent extent = SceneExtent({&document});
    drawn.picture = ComposePicture({RenderPanelSource{"", BuildRenderScene(document, extent), {}}}, ViewCamera(view),
                                   width, height, 1.0);
    if (adjust) adjust(&drawn.picture);
    PaintPicture(drawn.picture, threads, &drawn.frame);
    return drawn;
}

RenderColor Blended(RenderColor under, RenderColor over, int alpha) {
    auto c = [&](int o, int u) { return (unsigned char)((o * alpha + u * (255 - alpha) + 127) / 255); };
    return RenderColor{c(over.r, under.r), c(over.g, under.g), c(over.b, under.b)};
}

TEST(RenderView, EachViewLooksAlongItsAxisWithYUp) {
    struct Case {
        const char* name;
        RenderVector right, up;
    };
    const Case cases[] = {
        {"front", {1, 0, 0}, {0, 1, 0}},
        {"top", {1, 0, 0}, {0, 0, -1}},
        {"right", {0, 0, -1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        RenderViewKind view;
        ASSERT_EQ(ParseRenderView(c.name, &view), 1) << c.name << " is a view";
        const RenderCamera camera = ViewCamera(view);
        ExpectVector(camera.right, c.right, std::string(c.name) + " right");
        ExpectVector(camera.up, c.up, std::string(c.name) + " up");
    }
    // Iso: +X to the lower right, +Z to the lower left, +Y straight up, every axis visible.
    const RenderCamera iso = ViewCamera(kViewIso);
    const ScreenPoint x = ProjectDirection(iso, {1, 0, 0}), y = ProjectDirection(iso, {0, 1, 0});
    const ScreenPoint z = ProjectDirection(iso, {0, 0, 1});
    EXPECT_TRUE(x.x > 0 && x.y > 0) << "iso: +X goes right and down, got " << x.x << ", " << x.y;
    EXPECT_TRUE(z.x < 0 && z.y > 0) << "iso: +Z goes left and down, got " << z.x << ", " << z.y;
    EXPECT_TRUE(std::fabs(y.x) < 1e-12 && y.y < 0) << "iso: +Y goes straight up, got " << y.x << ", " << y.y;
    EXPECT_GT(std::fabs(x.x + z.x), 0.1) << "iso: a cube's near and far corners don't coincide";
    for (double azimuth : {0.0, 35.0, 170.0, -60.0}) {
        for (double elevation : {-90.0, -20.0, 0.0, 30.0, 90.0}) {
            const RenderCamera camera = OrbitCamera(azimuth, elevation);
            EXPECT_NEAR(Dot(camera.right, camera.right), 1.0, 1e-12) << azimuth << "/" << elevation << ": unit right";
            EXPECT_NEAR(Dot(camera.up, camera.up), 1.0, 1e-12) << azimuth << "/" << elevation << ": unit up";
            EXPECT_NEAR(Dot(camera.right, camera.up), 0.0, 1e-12) << azimuth << "/" << elevation << ": orthogonal";
        }
    }
    RenderViewKind view = kViewTop;
    EXPECT_EQ(ParseRenderView("side", &view), 0) << "an unknown view is refused";
    EXPECT_EQ(view, kViewTop) << "and leaves the view alone";
}

TEST(RenderView, FramingFitsThePointsCentredInsideTheMargin) {
    const PixelRect viewport{100, 20, 400, 200};
    const int margin = 10;
    struct Case {
        const char* what;
        std::vector<RenderVector> points;
    };
    const Case cases[] = {
        {"wide", {{-5, 0, 0}, {5, 1, 0}}},
        {"tall", {{0, -3, 0}, {0.5, 30, 0}}},
        {"off the origin", {{100, 100, 0}, {104, 101, 0}, {102, 99, 0}}},
    };
    for (const Case& c : cases) {
        RenderCamera camera = ViewCamera(kViewFront);
        FrameCamera(&camera, c.points, viewport, margin);
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const RenderVector& p : c.points) {
            const ScreenPoint s = Project(camera, p);
            minX = std::min(minX, s.x), maxX = std::max(maxX, s.x), minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        }
        EXPECT_GE(minX, viewport.left + margin - 1e-6) << c.what << ": left inside";
        EXPECT_LE(maxX, viewport.left + viewport.width - margin + 1e-6) << c.what << ": right inside";
        EXPECT_GE(minY, viewport.top + margin - 1e-6) << c.what << ": top inside";
        EXPECT_LE(maxY, viewport.top + viewport.height - margin + 1e-6) << c.what << ": bottom inside";
        const bool fillsWidth = std::fabs(maxX - minX - (viewport.width - 2 * margin)) < 1e-6;
        const bool fillsHeight = std::fabs(maxY - minY - (viewport.height - 2 * margin)) < 1e-6;
        EXPECT_TRUE(fillsWidth || fillsHeight) << c.what << ": fills the limiting side";
        EXPECT_NEAR((minX + maxX) / 2, viewport.left + viewport.width / 2.0, 1e-6) << c.what << ": centred across";
        EXPECT_NEAR((minY + maxY) / 2, viewport.top + viewport.height / 2.0, 1e-6) << c.what << ": centred down";
    }
    for (const std::vector<RenderVector>& degenerate :
         {std::vector<RenderVector>{}, std::vector<RenderVector>{{3, 3, 3}}, std::vector<RenderVector>{{NAN, 0, 0}}}) {
        RenderCamera camera = ViewCamera(kViewIso);
        FrameCamera(&camera, degenerate, viewport, margin);
        EXPECT_TRUE(std::isfinite(camera.scale) && camera.scale > 0) << degenerate.size() << " points: a usable scale";
        EXPECT_TRUE(std::isfinite(camera.offsetX) && std::isfinite(camera.offsetY)) << "a usable offset";
    }
}

TEST(RenderExtent, TheGridIsBoundedWhateverTheScenesSizeAndPlace) {
    struct Case {
        const char* what;
        std::vector<Point3> centres;  // a cube of side 2 at each
        float half;
        bool originNear;
    };
    const Case cases[] = {
        {"a cube at the origin", {{0, 0, 0}}, 1.0f, true},
        {"a small part far from the origin", {{2e6f, 0, 0}}, 0.5f, false},
        {"a part near the origin and one far from it", {{0, 0, 0}, {2e6f, 0, 0}}, 0.5f, true},
        {"a part very far out", {{3e30f, -3e30f, 1e30f}}, 1e24f, false},
    };
    for (const Case& c : cases) {
        HostDocument document;
        for (const Point3& centre : c.centres) document.objects.push_back(Cube(centre, c.half));
        const RenderExtent extent = SceneExtent({&document});
        EXPECT_EQ(extent.originNear, c.originNear) << c.what;
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(extent.gridLines[k], 2) << c.what << ": direction " << k;
            EXPECT_LE(extent.gridLines[k], kRenderGridLineLimit) << c.what << ": direction " << k;
        }
        // The grid lies under every part, and under the origin when that is near.
        for (const Point3& centre : c.centres) {
            EXPECT_LE(extent.gridLow[0], centre.x) << c.what;
            EXPECT_GE(extent.gridHigh[0] + extent.gridStep * 1e-9, centre.x) << c.what;
        }
        if (c.originNear) EXPECT_TRUE(extent.gridLow[0] <= 0.0 && extent.gridHigh[0] >= 0.0) << c.what;
    }
}

TEST(RenderRaster, FacesAreShadedByTheSideTheyTurnAndTheirAngleToTheLight) {
    for (bool insideOut : {false, true}) {
        const std::string what = insideOut ? "inside-out cube" : "cube";
        HostDocument document;
        document.objects.push_back(Cube(Point3{0, 0, 0}, 1.0f, insideOut));
        const Drawn drawn = Draw(document, kViewIso);
        // A point on each side seen, clear of the arrows at the centre.
        const struct {
            int face;
            RenderVector point;
        } sides[] = {{1, {-0.6, 0.6, 1}}, {3, {1, 0.6, -0.6}}, {4, {-0.6, 1, -0.6}}};
        RenderColor seen[3];
        for (int k = 0; k < 3; ++k) {
            const RenderHit hit = drawn.HitAtPoint(sides[k].point);
            EXPECT_EQ(hit.object, 0) << what << ": face " << sides[k].face << " is seen";
            EXPECT_EQ(hit.face, sides[k].face) << what << ": the id buffer names the face seen";
            seen[k] = drawn.AtPoint(sides[k].point);
            if (insideOut) {
                EXPECT_GT(seen[k].b, seen[k].r)
                    << what << ": a face turned away takes the back ramp, seen " << Text(seen[k]);
            } else {
                EXPECT_TRUE(seen[k].r == seen[k].g && seen[k].g == seen[k].b)
                    << what << ": a face turned to the eye is grey, seen " << Text(seen[k]);
            }
        }
        EXPECT_GT(seen[2].g, seen[0].g) << what << ": the top, square to the light over the left shoulder, is lightest";
        EXPECT_GT(seen[0].g, seen[1].g) << what << ": the right side, turned from it, is darkest";
        // The depth there is the face's: unprojected, the pixel lies on the +Z face's plane.
        const ScreenPoint s = drawn.Pixel(sides[0].point);
        const RenderHit hit = HitAt(drawn.frame, int(std::floor(s.x)), int(std::floor(s.y)));
        const RenderVector back =
            Unproject(drawn.picture.panels[0].camera, std::floor(s.x) + 0.5, std::floor(s.y) + 0.5, hit.depth);
        EXPECT_NEAR(back.z, 1.0, 1e-9) << what << ": the depth unprojects onto the face";
    }
    RenderFrame frame;
    EXPECT_EQ(HitAt(frame, 0, 0).object, -1) << "an empty frame shows nothing";
}

TEST(RenderRaster, WhatIsInFrontHidesWhatIsBehindInEitherOrder) {
    // Front view: a wide square at z = 0, a smaller one behind it at z = -1 whose edges would show through, and a
    // segment in front of both at z = 1.
    for (bool frontFirst : {true, false}) {
        const std::string what = frontFirst ? "front square first" : "front square last";
        HostDocument document;
        auto front = Grid(1, 2.0f, 0.0f);
        auto behind = Grid(1, 1.0f, -1.0f);
        auto segment = Segment(Point3{-2, 0.5f, 1}, Point3{2, 0.5f, 1});
        if (frontFirst) {
            document.objects.push_back(std::move(front));
            document.objects.push_back(std::move(behind));
        } else {
            document.objects.push_back(std::move(behind));
            document.objects.push_back(std::move(front));
        }
        document.objects.push_back(std::move(segment));
        const int frontSlot = frontFirst ? 0 : 1;
        const Drawn drawn = Draw(document, kViewFront);
        const RenderColor shade = drawn.AtPoint(RenderVector{1.5, -1.5, 0});
        for (double y : {-0.8, -0.4, 0.2}) {
            for (double x : {-1.0, 1.0}) {
                const RenderVector edge{x, y, -1};
                const RenderHit hit = drawn.HitAtPoint(edge);
                EXPECT_EQ(hit.object, frontSlot) << what << ": the front square is seen at " << x << ", " << y;
                // The hidden edge's pixels, and their neighbours, show the front face's shade.
                const ScreenPoint s = drawn.Pixel(edge);
                for (int dx = -1; dx <= 1; ++dx) {
                    const RenderColor c = drawn.At(int(std::floor(s.x)) + dx, int(std::floor(s.y)));
                    EXPECT_TRUE(Same(c, shade)) << what << ": no edge shows through at " << x << ", " << y << ": "
                                                << Text(c) << " against " << Text(shade);
                }
            }
        }
        const RenderHit onSegment = drawn.HitAtPoint(RenderVector{0.3, 0.5, 1});
        EXPECT_EQ(onSegment.object, 2) << what << ": the segment in front is seen over the square";
        EXPECT_TRUE(Same(drawn.AtPoint(RenderVector{0.3, 0.5, 1}), kRenderEdge)) << what << ": in the edge colour";
    }
}

TEST(RenderRaster, EdgesFadeWhereTheMeshIsDense) {
    struct Case {
        int quads;        // across the grid
        bool edgesDrawn;  // the edge colour shows at full strength
    };
    const Case cases[] = {{4, true}, {20, true}, {250, false}};
    for (const Case& c : cases) {
        HostDocument document;
        document.objects.push_back(Grid(c.quads, 1.0f, 0.0f));
        document.current = 0;
        const Drawn drawn = Draw(document, kViewFront);
        const int inked = drawn.Count(kRenderCurrentEdge);
        if (c.edgesDrawn) EXPECT_GT(inked, 100 * c.quads) << c.quads << " quads across: the edges are drawn";
        else EXPECT_EQ(inked, 0) << c.quads << " quads across: the edges fade out";
        // Whatever the density, the inside shows the shading, not a dark blob.
        const RenderColor middle = drawn.AtPoint(RenderVector{0.45, -0.35, 0});
        EXPECT_GT(middle.r, 120) << c.quads << " quads across: the inside is light, seen " << Text(middle);
    }
}

TEST(RenderRaster, TheSelectionIsDrawnOverEverythingAtItsLeastSize) {
    // A 300 x 300 grid in front view (a quad about a pixel wide), one quad, one line and one vertex selected, and a
    // square in front of all three.
    const int n = 300;
    HostDocument document;
    document.objects.push_back(Grid(n, 1.0f, 0.0f));
    document.objects.push_back(Grid(1, 0.9f, 0.5f));
    document.current = 0;
    HostObject& grid = *document.objects[0];
    const int face = 220 * n + 80, lineFace = 100 * n + 200, vertex = 200 * (n + 1) + 100;
    grid.selectedFaces.edit().insert(face);
    grid.selectedLines.edit().insert({lineFace, 0});
    grid.selectedVertices.edit().insert(vertex);
    const Drawn drawn = Draw(document, kViewFront);
    auto pixelOf = [&](const RenderVector& p) {
        const ScreenPoint s = drawn.Pixel(p);
        return std::make_pair(int(std::lround(s.x)), int(std::lround(s.y)));
    };

    // The face: a square of the least size with a rim, tinted inside, though the square in front hides it.
    RenderVector centre;
    for (int index : grid.faces[size_t(face)]) {
        const Point3& v = grid.vertices[size_t(index)];
        centre = RenderVector{centre.x + v.x / 4, centre.y + v.y / 4, centre.z + v.z / 4};
    }
    EXPECT_EQ(drawn.HitAtPoint(centre).object, 1) << "the square in front hides the selected face";
    const auto [fx, fy] = pixelOf(centre);
    const int half = kRenderSelectionMinimum / 2;
    int rim = 0, tinted = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const RenderColor c = drawn.At(fx + dx, fy + dy);
            if (std::abs(dx) == half || std::abs(dy) == half) rim += Same(c, kRenderHighlight);
            else tinted += Same(c, Blended(kRenderBackground, kRenderHighlight, kRenderFaceAlpha));
        }
    }
    EXPECT_EQ(rim, 8 * half) << "the selected face's rim, " << kRenderSelectionMinimum << " pixels wide";
    EXPECT_EQ(tinted, (2 * half - 1) * (2 * half - 1)) << "and its inside, tinted";

    // The line: at least the least size long, in the highlight colour, over the square in front.
    const HostFaceList::Face lineQuad = grid.faces[size_t(lineFace)];
    const Point3 a = grid.vertices[size_t(lineQuad[0])], b = grid.vertices[size_t(lineQuad[1])];
    const RenderVector middle{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0};
    const auto [lx, ly] = pixelOf(middle);
    int lineHighlight = 0;
    for (int dy = -kRenderSelectionMinimum; dy <= kRenderSelectionMinimum; ++dy) {
        for (int dx = -kRenderSelectionMinimum; dx <= kRenderSelectionMinimum; ++dx) {
            lineHighlight += Same(drawn.At(lx + dx, ly + dy), kRenderHighlight);
        }
    }
    EXPECT_GE(lineHighlight, kRenderSelectionMinimum * kRenderSelectedLineWidth) << "the selected line";

    // The vertex: a square of the marker's size.
    const Point3 v = grid.vertices[size_t(vertex)];
    const auto [vx, vy] = pixelOf(RenderVector{v.x, v.y, v.z});
    int marker = 0;
    for (int dy = -kRenderMarkerSize / 2; dy <= kRenderMarkerSize / 2; ++dy) {
        for (int dx = -kRenderMarkerSize / 2; dx <= kRenderMarkerSize / 2; ++dx) {
            marker += Same(drawn.At(vx + dx, vy + dy), kRenderHighlight);
        }
    }
    EXPECT_EQ(marker, kRenderMarkerSize * kRenderMarkerSize) << "the selected vertex";
}

TEST(RenderRaster, ASelectedFaceIsTintedMoreWhereItIsSeenAndOutlinedOverWhatHidesItInEitherOrder) {
    // Front view: the selected square at z = 0, a smaller one in front of its middle and one in front of its right
    // edge, drawn after it or before it.
    for (bool selectedFirst : {true, false}) {
        const std::string what = selectedFirst ? "selected face first" : "selected face last";
        auto build = [&](bool select) {
            HostDocument document;
            std::vector<std::unique_ptr<HostObject>> objects;
            objects.push_back(Grid(1, 1.0f, 0.0f));
            objects.push_back(Grid(1, 0.3f, 1.0f));
            auto edge = Grid(1, 0.3f, 1.0f);
            for (Point3& v : edge->vertices.edit()) v.x += 1.0f;
            objects.push_back(std::move(edge));
            if (select) objects[0]->selectedFaces.edit().insert(0);
            if (!selectedFirst) std::rotate(objects.begin(), objects.begin() + 1, objects.end());
            for (auto& object : objects) document.objects.push_back(std::move(object));
            return document;
        };
        const HostDocument selected = build(true), plain = build(false);
        const Drawn drawn = Draw(selected, kViewFront), unselected = Draw(plain, kViewFront);
        const RenderVector seen{0.6, -0.6, 0}, hidden{0.1, -0.1, 0};
        EXPECT_TRUE(Same(drawn.AtPoint(seen), Blended(unselected.AtPoint(seen), kRenderHighlight, kRenderFaceAlpha)))
            << what << ": where the selected face is seen, seen " << Text(drawn.AtPoint(seen));
        EXPECT_TRUE(Same(drawn.AtPoint(hidden), Blended(unselected.AtPoint(hidden), kRenderHighlight, kRenderHiddenFaceAlpha)))
            << what << ": where the square in front hides it, seen " << Text(drawn.AtPoint(hidden));
        // Its right edge behind the square in front of it: outlined all the same.
        for (double y : {-0.2, 0.0, 0.2}) {
            const ScreenPoint s = drawn.Pixel(RenderVector{1, y, 0});
            int outline = 0;
            for (int dx = -1; dx <= 1; ++dx)
                outline += Same(drawn.At(int(std::floor(s.x)) + dx, int(std::floor(s.y))), kRenderHighlight);
            EXPECT_GE(outline, 1) << what << ": the hidden edge is outlined at y " << y;
        }
    }
}

TEST(RenderRaster, OverlappingSquaresOfTheLeastSizeMakeOneShapeWithOneRim) {
    // A 300 x 300 grid in front view, a quad about a pixel wide: a block of 3 x 5 quads and two quads 6 pixels apart
    // selected, each a square of the least size about its centre. Where squares overlap, the inside wins over a
    // rim: every pixel within kRenderSelectionMinimum / 2 - 1 of a centre is the tinted inside, and the pixels at
    // kRenderSelectionMinimum / 2 from the nearest centre the rim.
    const int n = 300;
    HostDocument document;
    document.objects.push_back(Grid(n, 1.0f, 0.0f));
    HostObject& grid = *document.objects[0];
    std::vector<int> faces;
    for (int row = 60; row < 63; ++row) {
        for (int col = 40; col < 45; ++col) faces.push_back(row * n + col);
    }
    faces.push_back(200 * n + 200), faces.push_back(200 * n + 205);
    for (int f : faces) grid.selectedFaces.edit().insert(f);
    const Drawn drawn = Draw(document, kViewFront, 400, 300, 3);
    std::vector<std::pair<int, int>> centres;
    for (int f : faces) {
        RenderVector centre;
        for (int index : grid.faces[size_t(f)]) {
            const Point3& v = grid.vertices[size_t(index)];
            centre = RenderVector{centre.x + v.x / 4, centre.y + v.y / 4, 0};
        }
        const ScreenPoint s = drawn.Pixel(centre);
        centres.push_back({int(std::lround(s.x)), int(std::lround(s.y))});
    }
    const int reach = kRenderSelectionMinimum / 2;
    const RenderColor inside = Blended(kRenderBackground, kRenderHighlight, kRenderFaceAlpha);
    int wrong = 0, checked = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            int nearest = 1000;
            for (const auto& [cx, cy] : centres)
                nearest = std::min(nearest, std::max(std::abs(x - cx), std::abs(y - cy)));
            if (nearest > reach) continue;
            ++checked;
            wrong += !Same(drawn.At(x, y), nearest == reach ? kRenderHighlight : inside);
        }
    }
    EXPECT_GT(checked, 2 * kRenderSelectionMinimum * kRenderSelectionMinimum) << "the squares are on the picture";
    EXPECT_EQ(wrong, 0) << "of " << checked << " pixels of the squares, wrong";
}

// One face through the given points, in one object.
std::unique_ptr<HostObject> Polygon(const std::vector<Point3>& vertices, const std::vector<int>& face) {
    auto polygon = std::make_unique<HostObject>();
    polygon->name = "Polygon";
    polygon->vertices = vertices;
    polygon->faces.edit().push_back(face);
    return polygon;
}

TEST(RenderRaster, AConcaveFaceAndAHoleJoinedByASeamAreFilledAndPickedAsTheirPolygons) {
    struct Case {
        const char* what;
        HostDocument document;
        RenderViewKind view;
        std::vector<RenderVector> inside;   // points of the face
        std::vector<RenderVector> outside;  // points of its notch or hole, which a fan from its first point covers
    };
    std::vector<Case> cases;
    // An L whose first point is the tip of its upright: the fan's second triangle spans the notch.
    cases.push_back(
        {"an L-shaped hexagon", {}, kViewFront, {{0.5, 2, 0}, {2, 0.5, 0}, {0.5, 3.5, 0}}, {{2, 1.8, 0}, {1.5, 3, 0}}});
    cases.back().document.objects.push_back(
        Polygon({{1, 4, 0}, {0, 4, 0}, {0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3, 4, 5}));
    // A square with a square hole joined by a seam: ten points on eight vertices (SeamPolygonTest.cpp).
    cases.push_back({"a square with a hole joined by a seam",
                     {},
                     kViewFront,
                     {{0.5, 2, 0}, {2, 0.5, 0}, {3.5, 3.5, 0}},
                     {{2, 2, 0}, {1.5, 2.5, 0}, {2.8, 1.2, 0}}});
    cases.back().document.objects.push_back(
        Polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}},
                {0, 1, 2, 3, 0, 4, 7, 6, 5, 4}));
    // Debian's assimp-testmodels: a ring of 66 points joined by a seam, in the plane x = -1.146, around
    // (y, z) = (2.4, 2.35), its outline 0.7425 and its hole 0.6875 across from there.
    const std::string path = "/usr/share/assimp/models/OBJ/concave_polygon.obj";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path << " is installed (scripts/setup.sh)";
    std::stringstream text;
    text << file.rdbuf();
    cases.push_back({"the ring of concave_polygon.obj",
                     {},
                     kViewRight,
                     {{-1.146, 3.115, 2.35}, {-1.146, 1.685, 2.35}, {-1.146, 2.4, 3.065}},
                     {{-1.146, 2.4, 2.35}, {-1.146, 2.8, 2.7}, {-1.146, 2.0, 2.0}}});
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(ReadSceneFile(path, text.str(), TakeNameBytes, &cases.back().document, &warnings, &error)) << error;
    ASSERT_EQ(cases.back().document.objects.size(), 1u) << path << ": one object";
    ASSERT_EQ(cases.back().document.objects[0]->faces.size(), 1u) << path << ": one face";

    for (const Case& c : cases) {
        const Drawn drawn = Draw(c.document, c.view, 800, 600);
        const RenderCamera& camera = drawn.picture.panels[0].camera;
        for (const RenderVector& p : c.inside) {
            EXPECT_EQ(drawn.HitAtPoint(p).object, 0) << c.what << ": the face is drawn at " << p.x << ", " << p.y;
            EXPECT_EQ(PickFace(c.document, camera, drawn.Pixel(p), -1).object, 0)
                << c.what << ": and picked at " << p.x << ", " << p.y;
        }
        for (const RenderVector& p : c.outside) {
            EXPECT_EQ(drawn.HitAtPoint(p).object, -1)
                << c.what << ": nothing is drawn in the notch or hole at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_EQ(PickFace(c.document, camera, drawn.Pixel(p), -1).object, -1)
                << c.what << ": nor picked at " << p.x << ", " << p.y << ", " << p.z;
        }
    }
}

// A point on the screen, in pixels, in doubles.
struct Flat2 {
    double x, y;
};

// How often polygon `p` winds round `c` (the non-zero rule's count).
int Winding(const std::vector<Flat2>& p, Flat2 c) {
    int winding = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Flat2 a = p[i], b = p[(i + 1) % p.size()];
        const double cross = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (a.y <= c.y && c.y < b.y && cross > 0) ++winding;
        if (b.y <= c.y && c.y < a.y && cross < 0) --winding;
    }
    return winding;
}

// A segment of a polygon's outline.
struct Edge2 {
    Flat2 a, b;
};

// The edges of `p`, without those that `q` holds the other way round when `q` is given.
std::vector<Edge2> Edges(const std::vector<Flat2>& p, const std::vector<Flat2>& q) {
    std::vector<Edge2> edges;
    for (size_t i = 0; i < p.size(); ++i) {
        const Flat2 a = p[i], b = p[(i + 1) % p.size()];
        bool shared = false;
        for (size_t j = 0; j < q.size() && !shared; ++j) {
            const Flat2 u = q[j], v = q[(j + 1) % q.size()];
            shared = u.x == b.x && u.y == b.y && v.x == a.x && v.y == a.y;
        }
        if (!shared) edges.push_back(Edge2{a, b});
    }
    return edges;
}

// Whether `c` lies within `margin` pixels of one of the edges.
bool Near(const std::vector<Edge2>& edges, Flat2 c, double margin) {
    for (const Edge2& e : edges) {
        const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::max(0.0, std::min(1.0, ((c.x - e.a.x) * dx + (c.y - e.a.y) * dy) / length2)) : 0;
        if (std::hypot(e.a.x + t * dx - c.x, e.a.y + t * dy - c.y) < margin) return true;
    }
    return false;
}

// The pixels a fan of triangles from the first point covers by the top-left rule, in 1/256 pixel: what the
// rasteriser drew for every face before it filled faces as polygons, kept here as the reference for convex ones.
std::vector<char> FanCoverage(const std::vector<Flat2>& p, int width, int height) {
    std::vector<char> covered(size_t(width) * height, 0);
    auto fixed = [](double v) { return int64_t(std::llround(v * 256)); };
    for (size_t k = 2; k < p.size(); ++k) {
        int64_t X[3] = {fixed(p[0].x), fixed(p[k - 1].x), fixed(p[k].x)};
        int64_t Y[3] = {fixed(p[0].y), fixed(p[k - 1].y), fixed(p[k].y)};
        const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
        if (area == 0) continue;
        if (area < 0) std::swap(X[1], X[2]), std::swap(Y[1], Y[2]);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool in = true;
                for (int e = 0; e < 3 && in; ++e) {
                    const int n = (e + 1) % 3;
                    const int64_t ex = X[n] - X[e], ey = Y[n] - Y[e];
                    const int64_t f = ex * (y * 256 + 128 - Y[e]) - ey * (x * 256 + 128 - X[e]);
                    in = (ey < 0 || (ey == 0 && ex > 0)) ? f >= 0 : f > 0;
                }
                if (in) covered[size_t(y) * width + x] = 1;
            }
        }
    }
    return covered;
}

TEST(RenderRaster, RandomAdjacentFacesCoverEveryPixelOnceInsideAndAcrossTheGuardBand) {
    // Front view at one pixel a unit, the origin at the frame's top left corner: a face's screen point (x, y) is
    // the vertex (x, -y, 0). Each pair of faces shares one or two edges; each face is drawn alone, and its
    // pixels are read from the id buffer.
    const int width = 40, height = 40;
    auto coverage = [&](const std::vector<Flat2>& p) {
        HostDocument document;
        std::vector<Point3> vertices;
        std::vector<int> face;
        for (const Flat2& s : p)
            face.push_back(int(vertices.size())), vertices.push_back(Point3{float(s.x), float(-s.y), 0});
        document.objects.push_back(Polygon(vertices, face));
        const Drawn drawn = Draw(document, kViewFront, width, height, 1, [](RenderPicture* picture) {
            RenderCamera& camera = picture->panels[0].camera;
            camera.right = RenderVector{1, 0, 0};
            camera.up = RenderVector{0, 1, 0};
            camera.scale = 1.0;
            camera.offsetX = camera.offsetY = 0.0;
        });
        std::vector<char> covered(size_t(width) * height);
        for (size_t i = 0; i < covered.size(); ++i) covered[i] = drawn.frame.objects[i] == 0;
        return covered;
    };
    std::mt19937 random(23);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    // A point as a float holds it, to 1/256 pixel when `snap`.
    auto point = [&](double x, double y, bool snap) {
        if (snap) x = std::round(x * 256) / 256, y = std::round(y * 256) / 256;
        return Flat2{double(float(x)), double(float(y))};
    };
    // Points round a centre at increasing angles, less than half a turn apart.
    auto ring = [&](Flat2 centre, int count, double low, double high, bool snap) {
        std::vector<Flat2> points;
        for (int i = 0; i < count; ++i) {
            const double a = (i + uniform(0.1, 0.9)) * 2 * M_PI / count, r = uniform(low, high);
            points.push_back(point(centre.x + r * std::cos(a), centre.y + r * std::sin(a), snap));
        }
        return points;
    };
    enum Kind { kConvexInside, kStarInside, kAcrossTheBand };
    const struct {
        const char* what;
        Kind kind;
        int pairs;
    } cases[] = {
        {"convex faces inside the band, split along a diagonal", kConvexInside, 500},
        {"star-shaped faces inside the band (many concave), split through their centre", kStarInside, 500},
        {"triangles sharing an edge through the frame, reaching past the guard band", kAcrossTheBand, 2000},
    };
    for (const auto& c : cases) {
        int faultyPairs = 0, overlaps = 0, gaps = 0, strays = 0, unlikeFan = 0;
        for (int pair = 0; pair < c.pairs; ++pair) {
            std::vector<Flat2> a, b;
            if (c.kind == kConvexInside) {
                const std::vector<Flat2> whole =
                    ring(Flat2{uniform(0, width), uniform(0, height)}, 4 + int(random() % 5), 20, 20, true);
                const size_t k = 2 + random() % (whole.size() - 3);
                a.assign(whole.begin(), whole.begin() + long(k) + 1);
                b.assign(whole.begin() + long(k), whole.end());
                b.push_back(whole[0]);
            } else if (c.kind == kStarInside) {
                const Flat2 centre = point(uniform(5, width - 5), uniform(5, height - 5), true);
                const std::vector<Flat2> whole = ring(centre, 5 + int(random() % 8), 3, 30, true);
                const size_t k = 2 + random() % (whole.size() - 3);
                a.assign(whole.begin(), whole.begin() + long(k) + 1);
                a.push_back(centre);
                b.assign(whole.begin() + long(k), whole.end());
                b.push_back(whole[0]);
                b.push_back(centre);
            } else {
                // The shared edge from P to Q crosses the frame, its ends at 1/256 pixel inside the band; R lies
                // far out on one side, S on the other, far out or near.
                const double angle = uniform(0, 2 * M_PI), far = std::pow(10.0, uniform(6.7, 8.5));
                const Flat2 middle{uniform(0, width), uniform(0, height)};
                const double along = uniform(30, 200);
                const Flat2 p = point(middle.x - along * std::cos(angle), middle.y - along * std::sin(angle), true);
                const Flat2 q = point(middle.x + along * std::cos(angle), middle.y + along * std::sin(angle), true);
                const double side = uniform(0.2, 2.8), sNear = random() % 2 ? uniform(30, 300) : far;
                const Flat2 r = point(middle.x + far * std::cos(angle + side), middle.y + far * std::sin(angle + side), false);
                const Flat2 s =
                    point(middle.x + sNear * std::cos(angle - side), middle.y + sNear * std::sin(angle - side), false);
                a = {p, q, r};
                b = {q, p, s};
            }
            const std::vector<char> inA = coverage(a), inB = coverage(b);
            const std::vector<char> fanA = c.kind == kConvexInside ? FanCoverage(a, width, height) : inA;
            const std::vector<char> fanB = c.kind == kConvexInside ? FanCoverage(b, width, height) : inB;
            const std::vector<Edge2> edgesA = Edges(a, {}), edgesB = Edges(b, {});
            const std::vector<Edge2> outer[2] = {Edges(a, b), Edges(b, a)};
            bool faulty = false;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const size_t at = size_t(y) * width + x;
                    const Flat2 centre{x + 0.5, y + 0.5};
                    const int windingA = Winding(a, centre), windingB = Winding(b, centre);
                    const bool overlap = inA[at] && inB[at];
                    // Inside the two together, clear of the outline that they do not share.
                    const bool gap = !inA[at] && !inB[at] && windingA + windingB != 0 &&
                                     !Near(outer[0], centre, 1e-3) && !Near(outer[1], centre, 1e-3);
                    const bool stray = (inA[at] && !windingA && !Near(edgesA, centre, 1e-3)) ||
                                       (inB[at] && !windingB && !Near(edgesB, centre, 1e-3));
                    const bool fan = inA[at] != fanA[at] || inB[at] != fanB[at];
                    overlaps += overlap, gaps += gap, strays += stray, unlikeFan += fan;
                    faulty = faulty || overlap || gap || stray || fan;
                }
            }
            faultyPairs += faulty;
        }
        EXPECT_EQ(faultyPairs, 0) << c.what << ": of " << c.pairs << " pairs, pixels drawn by both " << overlaps
                                  << ", by neither inside them " << gaps << ", outside their face " << strays
                                  << ", unlike the fan of a convex face " << unlikeFan;
    }
}

TEST(RenderRaster, AFarAwayPartIsFramedWithItsOwnGridAndASelectedPartOfItShows) {
    HostDocument far;
    far.objects.push_back(Cube(Point3{2e6f, 0, 0}, 0.5f));
    far.current = 0;
    const Drawn alone = Draw(far, kViewIso);
    EXPECT_EQ(HitAt(alone.frame, 200, 150).object, 0) << "the part alone fills the panel";

    // A part near the origin and a tiny one far away with its face selected: the face shows at its least size.
    HostDocument both;
    both.objects.push_back(Cube(Point3{0, 0, 0}, 1.0f));
    both.objects.push_back(Cube(Point3{2e6f, 0, 0}, 0.5f));
    both.objects[1]->selectedFaces.edit().insert(4);
    const Drawn drawn = Draw(both, kViewIso);
    const auto s = drawn.Pixel(RenderVector{2e6, 0.5, 0});
    int rim = 0;
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx)
            rim += Same(drawn.At(int(std::lround(s.x)) + dx, int(std::lround(s.y)) + dy), kRenderHighlight);
    }
    // Its own arrows, drawn over everything, cross the square.
    EXPECT_GE(rim, 4 * (kRenderSelectionMinimum / 2)) << "the far part's selected face";
}

TEST(RenderRaster, SegmentsAndFacesAreClippedNotBentAtHighZoom) {
    // Front view at one pixel a unit, the origin at pixel (200, 150): a segment of slope 0.3 from ten million
    // pixels off to ten million pixels off, and a face over the right half-plane reaching as far.
    HostDocument document;
    document.objects.push_back(Segment(Point3{-1e7f, -3e6f, 0}, Point3{1e7f, 3e6f, 0}));
    auto half = std::make_unique<HostObject>();
    half->vertices = {Point3{0, -1e7f, -1}, Point3{0, 1e7f, -1}, Point3{1e7f, 1e7f, -1}, Point3{1e7f, -1e7f, -1}};
    half->faces.edit().push_back({0, 1, 2, 3});
    document.objects.push_back(std::move(half));
    const Drawn drawn = Draw(document, kViewFront, 400, 300, 1, [](RenderPicture* picture) {
        RenderCamera& camera = picture->panels[0].camera;
        camera.scale = 1.0;
        camera.offsetX = 200.0;
        camera.offsetY = 150.0;
    });
    for (int x = 0; x < 400; x += 7) {
        const double expected = 150.0 - 0.3 * (x + 0.5 - 200.0);
        int nearest = 1000;
        for (int y = 0; y < 300; ++y) {
            if (HitAt(drawn.frame, x, y).object == 0) nearest = std::min(nearest, int(std::fabs(y + 0.5 - expected)));
        }
        EXPECT_LE(nearest, 1) << "column " << x << ": the segment lies on its true line, row " << expected;
    }
    for (int y = 0; y < 300; y += 11) {
        const int left = HitAt(drawn.frame, 199, y).object, right = HitAt(drawn.frame, 200, y).object;
        EXPECT_NE(left, 1) << "row " << y << ": the face's edge is at x = 200, not left of it";
        EXPECT_TRUE(right == 1 || right == 0) << "row " << y << ": the face covers x = 200";
    }
}

TEST(RenderRaster, RowsSharedAmongThreadsGiveTheSameFrame) {
    HostDocument document;
    document.objects.push_back(Grid(120, 1.0f, 0.0f));
    document.objects.push_back(Cube(Point3{0.5f, 0.5f, 0.5f}, 0.4f));
    document.objects.push_back(Cube(Point3{-0.5f, 0, 0}, 0.3f, true));
    document.current = 1;
    document.objects[0]->selectedFaces.edit().insert(7000);
    // Least-size squares and vertex markers on and across the bands' rows.
    for (int f = 3000; f < 12000; f += 37) document.objects[0]->selectedFaces.edit().insert(f);
    for (int v = 5000; v < 9000; v += 53) document.objects[0]->selectedVertices.edit().insert(v);
    for (int f = 4000; f < 10000; f += 41) document.objects[0]->selectedLines.edit().insert({f, f % 4});
    document.objects[2]->selectedLines.edit().insert({1, 2});
    document.objects[1]->selectedFaces.edit().insert(2);
    document.objects[1]->selectedLines.edit().insert({0, 1});
    document.objects[1]->selectedVertices.edit().insert(3);
    const Drawn one = Draw(document, kViewIso, 500, 300, 1);
    for (int threads : {2, 3, 8}) {
        const Drawn many = Draw(document, kViewIso, 500, 300, threads);
        EXPECT_TRUE(many.frame.rgb == one.frame.rgb) << threads << " threads: the same pixels";
        EXPECT_TRUE(many.frame.depth == one.frame.depth) << threads << " threads: the same depths";
        EXPECT_TRUE(many.frame.objects == one.frame.objects && many.frame.faces == one.frame.faces)
            << threads << " threads: the same ids";
    }
    // A frame that drew other pictures first (a bigger scene at another size, then nothing) lends them its room
    // and its runs: the same frame again.
    HostDocument other;
    other.objects.push_back(Grid(200, 2.0f, 0.5f));
    other.objects.push_back(Cube(Point3{0, 1, 0}, 0.2f));
    other.objects[0]->selectedFaces.edit().insertAll(int(other.objects[0]->faces.size()));
    Drawn reused = Draw(other, kViewFront, 640, 480, 8);
    PaintPicture(Draw(HostDocument(), kViewIso, 300, 200).picture, 8, &reused.frame);
    PaintPicture(one.picture, 8, &reused.frame);
    EXPECT_TRUE(reused.frame.rgb == one.frame.rgb) << "a reused frame: the same pixels";
    EXPECT_TRUE(reused.frame.objects == one.frame.objects && reused.frame.faces == one.frame.faces)
        << "a reused frame: the same ids";
}

TEST(RenderWorkers, EveryItemOnceOnEveryPassFromTwoCallersAtOnce) {
    // Passes of many sizes, on more threads than items and fewer, asked for from two threads at once: each pass
    // sees each of its items once, and returns only when all are done.
    auto passes = [](int seed, int* faults) {
        std::mt19937 random{unsigned(seed)};
        for (int pass = 0; pass < 300; ++pass) {
            const size_t count = random() % 40;
            const int threads = 1 + int(random() % 10);
            std::vector<std::atomic<int>> seen(count);
            RunOnWorkers(threads, count, [&](size_t k) { seen[k].fetch_add(1); });
            for (size_t k = 0; k < count; ++k) *faults += seen[k].load() != 1;
        }
    };
    int faults[2] = {0, 0};
    std::thread other(passes, 2, &faults[1]);
    passes(1, &faults[0]);
    other.join();
    EXPECT_EQ(faults[0], 0);
    EXPECT_EQ(faults[1], 0);
}

TEST(RenderRaster, PastAHundredObjectsOnlyTheCurrentObjectsArrowsAreDrawn) {
    int green[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int count = kRenderAxesObjectLimit + k;
        HostDocument document;
        for (int i = 0; i < count; ++i) document.objects.push_back(Cube(Point3{float(i % 10), 0, float(i / 10)}, 0.2f));
        document.current = 0;
        EXPECT_EQ(BuildRenderScene(document, SceneExtent({&document})).otherAxes, k == 0) << count << " objects";
        green[k] = Draw(document, kViewIso).Count(kRenderAxis[1]);
    }
    EXPECT_GT(green[1], 0) << "the current object's arrows are drawn";
    EXPECT_GT(green[0], 10 * green[1]) << "and past the limit, only they";
}

TEST(RenderRaster, TheCurrentObjectsArrowsFollowItsGlobalMatrix) {
    struct Case {
        const char* what;
        EulerAngles parentRotation;
        Point3 childScaling;
        RenderVector x, y, z;  // the child's arrows' directions in global space
    };
    const Case cases[] = {
        // Roll 90 turns the parent's X onto +Y and its Y onto -X; the child inherits it.
        {"child under a rolled parent", {0, 0, 90}, {1, 1, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // Yaw 90: X onto -Z, Z onto +X.
        {"child under a yawed parent", {90, 0, 0}, {1, 1, 1}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"mirrored child", {0, 0, 0}, {-1, 1, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"a scaled child keeps unit directions", {0, 0, 0}, {3, 0.5f, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        HostDocument document;
        document.objects.push_back(Cube(Point3{0, 0, 0}));
        document.objects.push_back(Cube(Point3{0, 0, 0}));
        document.objects[0]->rotation = c.parentRotation;
        document.objects[0]->translation = Point3{1, 2, 3};
        document.objects[1]->translation = Point3{0, 0, 0};
        document.objects[1]->depth = 1;
        document.objects[1]->scaling = c.childScaling;
        document.current = 1;
        const Drawn drawn = Draw(document, kViewIso, 600, 400);
        const double length = kRenderCurrentAxisLength * SceneExtent({&document}).size;
        const RenderVector directions[3] = {c.x, c.y, c.z};
        for (int axis = 0; axis < 3; ++axis) {
            const RenderVector& d = directions[axis];
            const ScreenPoint along = ProjectDirection(drawn.picture.panels[0].camera, d);
            if (std::hypot(along.x, along.y) < 0.3) continue;  // seen end on
            for (double t : {0.3, 0.6}) {
                const ScreenPoint s =
                    drawn.Pixel(RenderVector{1 + d.x * length * t, 2 + d.y * length * t, 3 + d.z * length * t});
                bool found = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        found = found || Same(drawn.At(int(s.x) + dx, int(s.y) + dy), kRenderAxis[axis]);
                    }
                }
                EXPECT_TRUE(found) << c.what << ": axis " << axis << " drawn at " << t << " of its length";
            }
        }
    }
}

TEST(RenderPicture, PanelsShareOneCameraThatFramesBothDocuments) {
    HostDocument before;
    before.objects.push_back(Cube(Point3{0, 0, 0}));
    before.objects[0]->name = "Box";
    before.current = 0;
    HostDocument after = CopyDocument(before);
    // The run moved the shape far away: both places must be in view in both panels.
    for (Point3& p : after.objects[0]->vertices.edit()) p.x += 40.0f;
    after.objects[0]->translation = Point3{40, 0, 0};
    RunRecord run;
    run.result = 1;
    run.boxes.push_back(BoxRecord{"Caption", "first line\nsecond line\n", 0, true, "ok"});
    for (RenderViewKind view : {kViewIso, kViewFront, kViewTop, kViewRight}) {
        const RenderPicture picture = BeforeAfterPicture(before, after, run, ViewCamera(view), 1000, 500, KeepNameBytes);
        ASSERT_EQ(picture.panels.size(), 2u) << "before and after";
        const RenderPanel& left = picture.panels[0];
        const RenderPanel& right = picture.panels[1];
        EXPECT_EQ(left.title, "before") << "left panel";
        EXPECT_EQ(right.title, "after") << "right panel";
        EXPECT_EQ(right.area.left, 500) << "side by side";
        for (const RenderVector& p : {RenderVector{1, 1, 1}, RenderVector{41, -1, 1}}) {
            const ScreenPoint a = Project(left.camera, p), b = Project(right.camera, p);
            EXPECT_NEAR(b.x - a.x, 500.0, 1e-9) << view << ": one camera, shifted by the panel's width";
            EXPECT_NEAR(b.y, a.y, 1e-9) << view << ": one camera, same height";
        }
        for (const RenderPanel& panel : picture.panels) {
            for (const HostDocument* document : {&before, &after}) {
                for (const Point3& v : document->objects[0]->vertices) {
                    const ScreenPoint p = Project(panel.camera, RenderVector{v.x, v.y, v.z});
                    EXPECT_GE(p.x, panel.area.left) << view << ": " << panel.title << " holds its drawing";
                    EXPECT_LE(p.x, panel.area.left + panel.area.width) << view << ": " << panel.title;
                    EXPECT_GE(p.y, kRenderTitleHeight) << view << ": below the title";
                    EXPECT_LE(p.y, panel.captionTop) << view << ": above the caption";
                }
            }
        }
        EXPECT_EQ(left.captionTop, right.captionTop) << "one drawing area for both";
    }
    const RenderPicture picture = BeforeAfterPicture(before, after, run, ViewCamera(kViewIso), 1000, 500, KeepNameBytes);
    const std::vector<std::string> expected = {
        "current object: Box",  "scaling 1, 1, 1", "rotation 0, 0, 0",
        "translation 40, 0, 0", "result 1",        "box \"Caption\": first line / second line (ok)"};
    EXPECT_EQ(picture.panels[1].caption, expected) << "the after panel's caption";
    EXPECT_EQ(picture.panels[0].caption.size(), 4u) << "the before panel shows the object only";
}

TEST(RenderPicture, CaptionsAndOptionValues) {
    HostDocument empty;
    EXPECT_EQ(DocumentCaption(empty, KeepNameBytes), std::vector<std::string>{"no current object"}) << "no object";
    const RenderPicture picture = BeforeAfterPicture(empty, empty, RunRecord(), ViewCamera(kViewTop), 64, 64, KeepNameBytes);
    EXPECT_EQ(picture.panels.size(), 2u) << "an empty document still gives its panels";
    EXPECT_TRUE(std::isfinite(picture.panels[0].camera.scale)) << "with a usable camera";

    const struct {
        double value;
        const char* text;
    } numbers[] = {{180, "180"}, {26.56505, "26.565"}, {-0.0001, "0"}, {-1.5, "-1.5"}, {1e-7, "0"}, {NAN, "NaN"}};
    for (const auto& n : numbers) EXPECT_EQ(FormatRenderNumber(n.value), n.text) << n.value;

    const struct {
        const char* text;
        int ok, width, height;
    } sizes[] = {{"1280x640", 1, 1280, 640}, {"16x8192", 1, 16, 8192}, {"15x100", 0, 0, 0}, {"100x", 0, 0, 0},
                 {"x100", 0, 0, 0},          {"100X100", 0, 0, 0},     {"-5x10", 0, 0, 0},  {"99999x10", 0, 0, 0}};
    for (const auto& s : sizes) {
        int width = 0, height = 0;
        EXPECT_EQ(ParseRenderSize(s.text, &width, &height), s.ok) << s.text;
        EXPECT_EQ(width, s.width) << s.text;
        EXPECT_EQ(height, s.height) << s.text;
    }
}

TEST(PngFile, EncodesCompressedPixelsThatReadBack) {
    const int width = 320, height = 200;
    std::vector<unsigned char> rgb(size_t(width) * height * 3, 255);
    for (int x = 0; x < width; ++x) {
        unsigned char* p = &rgb[(size_t(100) * width + x) * 3];
        p[0] = 255, p[1] = 128, p[2] = 0;
    }
    rgb[0] = 1, rgb[1] = 2, rgb[2] = 3;
    const std::vector<unsigned char> png = EncodePng(width, height, rgb);
    ASSERT_GT(png.size(), 8u) << "a file";
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << "with the PNG signature";
    EXPECT_LT(png.size(), rgb.size() / 50) << "a mostly white picture compresses (raw: " << rgb.size() << " bytes)";
    EXPECT_EQ(EncodePng(width, height, rgb), png) << "the same pixels give the same bytes";
    int w = 0, h = 0, channels = 0;
    unsigned char* back = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 3);
    ASSERT_NE(back, nullptr) << "reads back";
    EXPECT_EQ(w, width) << "width";
    EXPECT_EQ(h, height) << "height";
    EXPECT_EQ(std::memcmp(back, rgb.data(), rgb.size()), 0) << "every pixel";
    stbi_image_free(back);
    EXPECT_TRUE(EncodePng(0, 10, {}).empty()) << "no picture without pixels";
    EXPECT_TRUE(EncodePng(2, 2, std::vector<unsigned char>(11)).empty()) << "too few bytes for the size";
}

}  // namespace
