// The host's pictures, natively: the camera of each view, the framing, what
// the draw list holds for a document, the panels' shared camera, the
// captions, and the PNG encoder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/files/PngFile.h"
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

// A cube of side 2 around `centre`, its +Z face (index 1) selected with one of its edges, at `depth`.
std::unique_ptr<HostObject> Cube(const std::string& name, Point3 centre, int depth) {
    auto cube = std::make_unique<HostObject>();
    cube->name = name;
    cube->depth = depth;
    for (int i = 0; i < 8; ++i) {
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.0f : -1.0f;
        const float y = (i == 2 || i == 3 || i == 6 || i == 7) ? 1.0f : -1.0f;
        const float z = i >= 4 ? 1.0f : -1.0f;
        cube->vertices.push_back(Point3{centre.x + x, centre.y + y, centre.z + z});
    }
    cube->faces = std::vector<std::vector<int>>{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                                                {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    return cube;
}

std::vector<const RenderItem*> ItemsOf(const std::vector<RenderItem>& items, RenderItemKind kind) {
    std::vector<const RenderItem*> found;
    for (const RenderItem& item : items) {
        if (item.kind == kind) found.push_back(&item);
    }
    return found;
}

bool SameColor(RenderColor a, RenderColor b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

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

TEST(RenderDrawList, ShowsEdgesSelectionAndTheCurrentObjectLast) {
    HostDocument document;
    document.objects.push_back(Cube("Other", Point3{5, 0, 0}, 0));
    document.objects.push_back(nullptr);
    document.objects.push_back(Cube("Current", Point3{0, 0, 0}, 0));
    document.current = 2;
    HostObject& current = *document.objects[2];
    current.selectedFaces.insert(1);
    current.selectedLines.insert({1, 0});
    current.selectedVertices.insert(6);
    document.objects[0]->translation = Point3{5, 0, 0};
    const RenderExtent extent = SceneExtent({&document});
    const std::vector<RenderItem> items = BuildDrawList(document, extent);

    int currentEdges = 0, otherEdges = 0, highlightLines = 0;
    size_t lastOtherEdge = 0, firstCurrentEdge = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        const RenderItem& item = items[i];
        if (item.kind != kRenderLine) continue;
        if (SameColor(item.color, kRenderCurrentEdge)) {
            ++currentEdges;
            firstCurrentEdge = std::min(firstCurrentEdge, i);
            EXPECT_EQ(item.width, 2) << "the current object's edges are stronger";
        } else if (SameColor(item.color, kRenderEdge)) {
            ++otherEdges;
            lastOtherEdge = i;
            EXPECT_EQ(item.width, 1) << "other objects' edges are thin";
        } else if (SameColor(item.color, kRenderHighlight)) {
            ++highlightLines;
            ExpectVector(item.points[0], {-1, -1, 1}, "the selected line starts at the face's point 0");
            ExpectVector(item.points[1], {1, -1, 1}, "and ends at its point 1");
        }
    }
    EXPECT_EQ(currentEdges, 12) << "a cube's twelve edges, each once";
    EXPECT_EQ(otherEdges, 12) << "the other cube's edges";
    EXPECT_LT(lastOtherEdge, firstCurrentEdge) << "the current object is drawn over the others";
    EXPECT_EQ(highlightLines, 1) << "one selected line";

    const std::vector<const RenderItem*> faces = ItemsOf(items, kRenderFace);
    ASSERT_EQ(faces.size(), 1u) << "one selected face";
    EXPECT_TRUE(SameColor(faces[0]->color, kRenderHighlight)) << "in the highlight colour";
    EXPECT_GT(faces[0] - items.data(), std::ptrdiff_t(firstCurrentEdge)) << "over the edges, seen on a dense mesh too";
    ASSERT_EQ(faces[0]->points.size(), 4u) << "with the face's four points";
    for (const RenderVector& p : faces[0]->points) EXPECT_EQ(p.z, 1.0) << "of the +Z face";
    const std::vector<const RenderItem*> markers = ItemsOf(items, kRenderMarker);
    ASSERT_EQ(markers.size(), 1u) << "one selected vertex";
    ExpectVector(markers[0]->points[0], {1, 1, 1}, "vertex 6");

    // Arrows: three faint global axes, three for the other object, three larger ones for the current, last.
    const std::vector<const RenderItem*> arrows = ItemsOf(items, kRenderArrow);
    ASSERT_EQ(arrows.size(), 9u) << "global, other and current axes";
    EXPECT_EQ(&items.back(), arrows.back()) << "the current object's axes are drawn last";
    for (int axis = 0; axis < 3; ++axis) {
        const RenderItem& global = *arrows[axis];
        const RenderItem& other = *arrows[3 + axis];
        const RenderItem& mine = *arrows[6 + axis];
        EXPECT_TRUE(SameColor(global.color, kRenderGlobalAxis[axis])) << "global axis " << axis << " is faint";
        EXPECT_TRUE(SameColor(other.color, kRenderAxis[axis])) << "other object's axis " << axis;
        EXPECT_TRUE(SameColor(mine.color, kRenderAxis[axis])) << "current object's axis " << axis;
        ExpectVector(other.points[0], {5, 0, 0}, "the other object's arrows start at its origin");
        const RenderVector d{mine.points[1].x - mine.points[0].x, mine.points[1].y - mine.points[0].y,
                             mine.points[1].z - mine.points[0].z};
        EXPECT_NEAR(std::sqrt(Dot(d, d)), kRenderCurrentAxisLength * extent.size, 1e-9) << "current arrow length";
        EXPECT_GT(mine.width, other.width) << "the current object's arrows are larger";
    }
}

TEST(RenderDrawList, ArrowsFollowTheGlobalMatrixOfChildrenAndMirrors) {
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
        document.objects.push_back(Cube("Parent", Point3{0, 0, 0}, 0));
        document.objects.push_back(Cube("Child", Point3{0, 0, 0}, 1));
        document.objects[0]->rotation = c.parentRotation;
        document.objects[0]->translation = Point3{1, 2, 3};
        document.objects[1]->scaling = c.childScaling;
        document.current = 1;
        const RenderExtent extent = SceneExtent({&document});
        const std::vector<RenderItem> items = BuildDrawList(document, extent);
        const std::vector<const RenderItem*> arrows = ItemsOf(items, kRenderArrow);
        ASSERT_EQ(arrows.size(), 9u) << c.what;
        const RenderVector expected[3] = {c.x, c.y, c.z};
        for (int axis = 0; axis < 3; ++axis) {
            const RenderItem& arrow = *arrows[6 + axis];
            ExpectVector(arrow.points[0], {1, 2, 3}, std::string(c.what) + ": at the parent's origin");
            const double length = kRenderCurrentAxisLength * extent.size;
            const RenderVector d{(arrow.points[1].x - arrow.points[0].x) / length,
                                 (arrow.points[1].y - arrow.points[0].y) / length,
                                 (arrow.points[1].z - arrow.points[0].z) / length};
            ExpectVector(d, expected[axis], std::string(c.what) + ": axis " + std::to_string(axis));
        }
    }
}

TEST(RenderPicture, PanelsShareOneCameraThatFramesBothDocuments) {
    HostDocument before;
    before.objects.push_back(Cube("Box", Point3{0, 0, 0}, 0));
    before.current = 0;
    HostDocument after = CopyDocument(before);
    // The run moved the shape far away: both places must be in view in both panels.
    for (Point3& p : after.objects[0]->vertices) p.x += 40.0f;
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
            for (const ScreenItem& item : panel.items) {
                for (const ScreenPoint& p : item.points) {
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
