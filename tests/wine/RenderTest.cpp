// The host program's --render pictures, read back as pixels: the current
// object's arrows lie where its output global matrix says, the cube's faces
// are shaded and hide its back edges, the selected face is tinted in the
// highlight colour, a dense mesh shows its shape and its selected quad at
// the least size, a part far from the origin is drawn, both panels share one
// camera, the same run gives the same bytes, and a concave face and a hole
// joined by a seam are filled as their polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/picture/RenderScene.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "tests/wine/WineHost.h"

namespace {

const int kWidth = 800;
const int kHeight = 400;

// A PNG read back. Written by ReadPicture.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture ReadPicture(const std::string& path) {
    Picture picture;
    if (!ReadWinePng(path, &picture.width, &picture.height, &picture.rgb)) return Picture();
    return picture;
}

RenderColor PixelAt(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return kRenderBackground;
    const unsigned char* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
    return RenderColor{p[0], p[1], p[2]};
}

bool Same(RenderColor a, RenderColor b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Whether `color` is within one pixel of (x, y): a line's pixels may fall either side of the exact point.
bool ColorNear(const Picture& picture, double x, double y, RenderColor color) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (Same(PixelAt(picture, cx + dx, cy + dy), color)) return true;
        }
    }
    return false;
}

// What a selected face's inside shows over `ground`.
RenderColor FaceFill(RenderColor ground) {
    auto blend = [](int c, int under) {
        return (unsigned char)((c * kRenderFaceAlpha + under * (255 - kRenderFaceAlpha) + 127) / 255);
    };
    return RenderColor{blend(kRenderHighlight.r, ground.r), blend(kRenderHighlight.g, ground.g),
                       blend(kRenderHighlight.b, ground.b)};
}

// Whether `color` is the highlight laid over some grey, as on a selected face lit from the front.
bool TintedGrey(RenderColor color) {
    for (int grey = 0; grey < 256; ++grey) {
        if (Same(color, FaceFill(RenderColor{(unsigned char)grey, (unsigned char)grey, (unsigned char)grey})))
            return true;
    }
    return false;
}

std::string Text(RenderColor c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// How many pixels of the square of `half` pixels about (x, y) show `color`.
int CountNear(const Picture& picture, double x, double y, int half, RenderColor color) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    int count = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) count += Same(PixelAt(picture, cx + dx, cy + dy), color);
    }
    return count;
}

// One render run of the host program and what it gave.
struct RenderRun {
    int exitCode = -1;
    std::string console;    // standard output and standard error
    nlohmann::json output;  // the run's record
    Picture picture;        // the --render file
    std::string pictureBytes;
    RenderPicture layout;  // the panels as the host composes them for this run, for their cameras
    RenderExtent extent;   // of before and after together
};

class HostRender : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder"; }
    void TearDown() override { RemoveSettingsFolder(folder); }

    int RunProgram(const std::string& arguments, std::string* console) {
        const std::string file = folder + "\\console.txt";
        const std::string command =
            "\"\"" + WineSourcePath("dist/host/vossimer-host.exe") + "\" " + arguments + " > \"" + file + "\" 2>&1\"";
        const int code = _wsystem(WideFromUtf8(command).c_str());
        *console = ReadWineFile(file);
        return code;
    }

    // The scene (a file of the repository, or one written by the test) run with `arguments` and rendered in `view`.
    RenderRun Render(const std::string& scene, const std::string& arguments, const std::string& view,
                     const std::string& name = "picture.png") {
        RenderRun run;
        const std::string png = folder + "\\" + name, out = folder + "\\run.json";
        const std::string scenePath = scene.rfind(folder, 0) == 0 ? scene : WineSourcePath(scene);
        run.exitCode =
            RunProgram("--scene " + scenePath + " " + arguments + " --view " + view + " --render-size " +
                           std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --render " + png + " --out " + out,
                       &run.console);
        if (run.exitCode != 0) return run;
        run.output = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
        run.pictureBytes = ReadWineFile(png);
        run.picture = ReadPicture(png);
        HostDocument before, after;
        std::string error;
        const std::string sceneText = ReadWineFile(scenePath);
        std::vector<std::string> warnings;
        if (!ReadScene(sceneText, HostNameFromUtf8, &before, &warnings, &error) ||
            !ReadScene(run.output["scene"].dump(), HostNameFromUtf8, &after, &warnings, &error)) {
            ADD_FAILURE() << scene << ": the scenes read back: " << error;
            return run;
        }
        RunRecord record;
        record.result = run.output["result"];
        for (const nlohmann::json& box : run.output["boxes"]) {
            record.boxes.push_back(BoxRecord{box["caption"], box["text"], 0, true, box["answer"]});
        }
        RenderViewKind kind = kViewIso;
        ParseRenderView(view, &kind);
        run.layout = BeforeAfterPicture(before, after, record, ViewCamera(kind), kWidth, kHeight, Utf8FromCodePage932);
        run.extent = SceneExtent({&before, &after});
        return run;
    }

    // The document written as a scene file in the test's folder; its path.
    std::string WriteScene(const HostDocument& document, const std::string& name) {
        const std::string path = folder + "\\" + name, text = SceneText(document, KeepNameBytes);
        EXPECT_EQ(WriteWholeFile(path, text.data(), text.size()), 1) << "the scene " << name << " is written";
        return path;
    }

    std::string folder;
};

TEST_F(HostRender, TheCurrentObjectsArrowsLieAlongItsOutputGlobalMatrix) {
    struct Case {
        const char* what;
        const char* scene;
        const char* arguments;
        const char* view;
    };
    const Case cases[] = {
        {"Simple on the cube", "examples/cube.json", "--edition en --menu simple", "iso"},
        {"Center Yes on the cube", "examples/cube.json", "--edition en --menu center --answer yes", "right"},
        {"Mirror X", "examples/dialog-mirror.json", "--edition en --menu dialog", "iso"},
        {"a child under a rotated parent", "examples/hierarchy.json", "--edition ja --menu simple", "iso"},
    };
    for (const Case& c : cases) {
        const RenderRun run = Render(c.scene, c.arguments, c.view);
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.console;
        ASSERT_EQ(run.picture.width, kWidth) << c.what << ": the picture has the size asked for";
        ASSERT_EQ(run.picture.height, kHeight) << c.what;
        EXPECT_EQ(run.output["result"], 1) << c.what << ": the command ran";
        const int current = run.output["scene"]["current"];
        const nlohmann::json& global = run.output["scene"]["objects"][current]["global"];
        ASSERT_EQ(global.size(), 16u) << c.what << ": the output's global matrix";
        const RenderCamera& camera = run.layout.panels[1].camera;
        const ScreenPoint origin = Project(camera, RenderVector{global[12], global[13], global[14]});
        const double length = kRenderCurrentAxisLength * run.extent.size;
        int drawn = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const RenderVector row{global[4 * axis], global[4 * axis + 1], global[4 * axis + 2]};
            const double norm = std::sqrt(row.x * row.x + row.y * row.y + row.z * row.z);
            const ScreenPoint d = ProjectDirection(
                camera, RenderVector{row.x / norm * length, row.y / norm * length, row.z / norm * length});
            const double pixels = std::sqrt(d.x * d.x + d.y * d.y);
            // An arrow seen end on has no direction to check.
            if (pixels < 40.0) continue;
            ++drawn;
            const double px = -d.y / pixels, py = d.x / pixels;  // unit perpendicular on the screen
            for (double t : {0.2, 0.4, 0.6}) {
                const double x = origin.x + d.x * t, y = origin.y + d.y * t;
                EXPECT_TRUE(ColorNear(run.picture, x, y, kRenderAxis[axis]))
                    << c.what << ": axis " << axis << " is drawn at " << t << " of its length, pixel " << x << ", " << y;
                for (double side : {-9.0, 9.0}) {
                    EXPECT_FALSE(ColorNear(run.picture, x + px * side, y + py * side, kRenderAxis[axis]))
                        << c.what << ": axis " << axis << " is not drawn " << side << " pixels aside at " << t;
                }
            }
        }
        EXPECT_GE(drawn, 2) << c.what << ": at least two arrows are seen from the side";
    }
}

TEST_F(HostRender, TheCubeIsShadedHidesItsBackEdgesAndTintsItsSelectedFace) {
    const RenderRun run = Render("examples/cube.json", "--edition en --menu simple", "iso");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json& cube = run.output["scene"]["objects"][0];
    ASSERT_EQ(cube["select"]["faces"].size(), 1u) << "the cube has one selected face";
    const int face = cube["select"]["faces"][0];
    std::vector<RenderVector> corners;
    for (const nlohmann::json& index : cube["faces"][face]) {
        const nlohmann::json& v = cube["vertices"][index.get<int>()];
        corners.push_back(RenderVector{v[0], v[1], v[2]});
    }
    ASSERT_EQ(corners.size(), 4u) << "a quad";
    for (size_t panel = 0; panel < 2; ++panel) {
        const RenderCamera& camera = run.layout.panels[panel].camera;
        // Points inside the selected face: the highlight over the face's grey; the arrows cross some, not most.
        int tinted = 0, samples = 0;
        std::string seenColors;
        for (double u : {0.25, 0.5, 0.75}) {
            for (double v : {0.25, 0.5, 0.75}) {
                RenderVector inside;
                const double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
                for (int k = 0; k < 4; ++k) {
                    inside.x += w[k] * corners[k].x, inside.y += w[k] * corners[k].y, inside.z += w[k] * corners[k].z;
                }
                const ScreenPoint p = Project(camera, inside);
                const RenderColor seen = PixelAt(run.picture, int(std::floor(p.x)), int(std::floor(p.y)));
                tinted += TintedGrey(seen);
                seenColors += " " + Text(seen);
                ++samples;
            }
        }
        EXPECT_GT(2 * tinted, samples) << "panel " << panel << ": the selected face is tinted, seen" << seenColors;
        // The top, square to the light over the viewer's left shoulder, is lighter than the right side; both are
        // grey, lit from the front.
        auto at = [&](const RenderVector& p) {
            const ScreenPoint s = Project(camera, p);
            return PixelAt(run.picture, int(std::floor(s.x)), int(std::floor(s.y)));
        };
        const RenderColor top = at({-0.6, 1, -0.6}), right = at({1, 0.6, -0.6});
        EXPECT_TRUE(top.r == top.b && right.r == right.b)
            << "panel " << panel << ": grey sides, seen " << Text(top) << " and " << Text(right);
        EXPECT_GT(top.r, right.r + 20) << "panel " << panel << ": the top is lighter than the right side";
        // The edge along the back of the bottom lies behind the front faces: none of its pixels shows.
        for (double t : {0.5, 0.7, 0.85}) {
            const ScreenPoint p = Project(camera, RenderVector{-1 + 2 * t, -1, -1});
            EXPECT_FALSE(ColorNear(run.picture, p.x, p.y, kRenderCurrentEdge))
                << "panel " << panel << ": the hidden edge at " << t << " is not drawn";
        }
    }

    // The cube's vertices did not move: every pixel of the highlight (the face and its selected
    // line) lies at the same place in both panels.
    const int half = kWidth / 2;
    int highlighted = 0, matched = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < half; ++x) {
            const RenderColor left = PixelAt(run.picture, x, y);
            if (!Same(left, kRenderHighlight)) continue;
            ++highlighted;
            matched += Same(PixelAt(run.picture, x + half, y), kRenderHighlight);
        }
    }
    EXPECT_GT(highlighted, 50) << "the selected line is drawn in the highlight colour";
    EXPECT_EQ(matched, highlighted) << "and at the same place in the after panel";
}

TEST_F(HostRender, TheSameRunGivesTheSameBytes) {
    for (const char* edition : {"en", "ja"}) {
        const std::string arguments = std::string("--edition ") + edition + " --menu simple";
        const RenderRun first = Render("examples/hierarchy.json", arguments, "iso", "first.png");
        const RenderRun second = Render("examples/hierarchy.json", arguments, "iso", "second.png");
        ASSERT_EQ(first.exitCode, 0) << edition << ": " << first.console;
        ASSERT_EQ(second.exitCode, 0) << edition << ": " << second.console;
        EXPECT_FALSE(first.pictureBytes.empty()) << edition << ": a picture";
        EXPECT_TRUE(first.pictureBytes == second.pictureBytes) << edition << ": rendering twice gives identical bytes";
        EXPECT_LT(first.pictureBytes.size(), size_t(kWidth) * kHeight * 3 / 10) << edition << ": compressed";
    }
}

TEST_F(HostRender, RefusesBadRenderOptions) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const std::string run = "--edition en --scene " + WineSourcePath("examples/cube.json") + " --menu simple ";
    const Case cases[] = {
        {run + "--render " + folder + "\\x.png --view side", 2, "--view is iso, front, top or right"},
        {run + "--render " + folder + "\\x.png --render-size 10x10", 2, "--render-size is WIDTHxHEIGHT"},
        {run + "--out " + folder + "\\run.json --render " + folder + "\\no\\such\\folder\\x.png", 4, "cannot write"},
    };
    for (const Case& c : cases) {
        std::string console;
        EXPECT_EQ(RunProgram(c.arguments, &console), c.exitCode) << c.arguments << ": " << console;
        EXPECT_NE(console.find(c.message), std::string::npos) << c.arguments << ": names the fault: " << console;
    }
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(folder + "\\run.json"), nullptr, false);
    EXPECT_TRUE(record.is_object() && record["result"] == 1) << "a picture that can't be written leaves the record";
}

TEST_F(HostRender, ADenseMeshShowsItsShapeAndItsSelectedQuad) {
    // A gently waved grid of 300 x 300 quads, each about a pixel on the picture, with one quad in the middle
    // selected: the mesh is shaded, not black with edges, and the quad shows at the least size in both panels.
    const int n = 300;
    HostDocument document;
    auto grid = std::make_unique<HostObject>();
    grid->name = "Grid";
    for (int row = 0; row <= n; ++row) {
        for (int col = 0; col <= n; ++col) {
            const float x = 0.01f * col, z = 0.01f * row;
            grid->vertices.edit().push_back(Point3{x, 0.1f * std::sin(2.0f * x + z), z});
        }
    }
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const int k = row * (n + 1) + col;
            grid->faces.edit().push_back({k, k + 1, k + n + 2, k + n + 1});
        }
    }
    const int face = 150 * n + 150;
    grid->selectedFaces.edit().insert(face);
    document.objects.push_back(std::move(grid));
    document.current = 0;
    const RenderRun run = Render(WriteScene(document, "dense.json"), "--edition en --menu simple", "iso");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const HostObject& mesh = *document.objects[0];
    RenderVector centre;
    for (int index : mesh.faces[size_t(face)]) {
        const Point3& v = mesh.vertices[size_t(index)];
        centre = RenderVector{centre.x + v.x / 4, centre.y + v.y / 4, centre.z + v.z / 4};
    }
    const int half = kRenderSelectionMinimum / 2;
    for (size_t panel = 0; panel < 2; ++panel) {
        const RenderCamera& camera = run.layout.panels[panel].camera;
        const ScreenPoint c = Project(camera, centre);
        const int rim = CountNear(run.picture, c.x, c.y, half, kRenderHighlight);
        EXPECT_GE(rim, 8 * half - 2) << "panel " << panel << ": the selected quad's rim, at least "
                                     << kRenderSelectionMinimum << " pixels wide, shows";
        // Across the mesh, away from the quad: shaded, none of it the edges' colour, none of it bare.
        int inked = 0, bare = 0, samples = 0;
        for (double u = 0.05; u < 1.0; u += 0.1) {
            for (double v = 0.05; v < 1.0; v += 0.1) {
                const double x = 3.0 * u, z = 3.0 * v;
                const ScreenPoint p = Project(camera, RenderVector{x, 0.1 * std::sin(2.0 * x + z), z});
                const RenderColor seen = PixelAt(run.picture, int(std::floor(p.x)), int(std::floor(p.y)));
                inked += Same(seen, kRenderCurrentEdge);
                bare += Same(seen, kRenderBackground);
                ++samples;
            }
        }
        EXPECT_EQ(inked, 0) << "panel " << panel << ": the dense edges fade out";
        EXPECT_EQ(bare, 0) << "panel " << panel << ": the mesh is filled";
    }
}

TEST_F(HostRender, APartFarFromTheOriginIsDrawn) {
    HostDocument document;
    auto part = std::make_unique<HostObject>();
    part->name = "Part";
    part->translation = Point3{2e6f, 0, 0};
    // The cube of examples/cube.json, half as large, two million units along X; face 4 is its top.
    for (int i = 0; i < 8; ++i) {
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? 0.5f : -0.5f;
        const float y = (i == 2 || i == 3 || i == 6 || i == 7) ? 0.5f : -0.5f;
        part->vertices.edit().push_back(Point3{2e6f + x, y, i >= 4 ? 0.5f : -0.5f});
    }
    part->faces = std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4},
                                                {1, 5, 6, 2}, {3, 2, 6, 7}, {0, 4, 5, 1}};
    part->selectedFaces.edit().insert(4);
    document.objects.push_back(std::move(part));
    document.current = 0;
    const RenderRun run = Render(WriteScene(document, "far.json"), "--edition en --menu simple", "iso");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    for (size_t panel = 0; panel < 2; ++panel) {
        const RenderCamera& camera = run.layout.panels[panel].camera;
        // A point on the top face, off its centre: tinted, seen from above.
        const ScreenPoint top = Project(camera, RenderVector{2e6 - 0.3, 0.5, -0.3});
        const RenderColor seen = PixelAt(run.picture, int(std::floor(top.x)), int(std::floor(top.y)));
        EXPECT_TRUE(TintedGrey(seen)) << "panel " << panel << ": the far part's selected top, seen " << Text(seen);
        const ScreenPoint arrow = Project(camera, RenderVector{2e6, 0.3, 0});
        EXPECT_TRUE(ColorNear(run.picture, arrow.x, arrow.y, kRenderAxis[1])) << "panel " << panel << ": its Y arrow";
    }
}

TEST_F(HostRender, AConcaveFaceAndAHoleJoinedByASeamAreFilledAsTheirPolygons) {
    // Front view: an L whose first point is its upright's tip, and a square with a square hole joined by a seam.
    HostDocument document;
    auto add = [&](const char* name, std::vector<Point3> vertices, std::vector<int> face) {
        auto object = std::make_unique<HostObject>();
        object->name = name;
        object->vertices = std::move(vertices);
        object->faces.edit().push_back(face);
        document.objects.push_back(std::move(object));
    };
    add("L", {{1, 4, 0}, {0, 4, 0}, {0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3, 4, 5});
    add("Seam", {{6, 0, 0}, {10, 0, 0}, {10, 4, 0}, {6, 4, 0}, {7, 1, 0}, {9, 1, 0}, {9, 3, 0}, {7, 3, 0}},
        {0, 1, 2, 3, 0, 4, 7, 6, 5, 4});
    document.current = 0;
    const RenderRun run = Render(WriteScene(document, "polygons.json"), "--edition en --menu simple", "front");
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const struct {
        const char* what;
        RenderVector point;
        bool filled;
    } points[] = {
        {"the L's upright", {0.5, 3, 0}, true},  {"the L's foot", {3, 0.5, 0}, true},
        {"the L's notch", {2, 1.8, 0}, false},   {"the square's rim", {6.5, 2, 0}, true},
        {"the square's hole", {8, 2, 0}, false}, {"the hole's corner by the seam", {7.3, 1.2, 0}, false},
    };
    for (size_t panel = 0; panel < 2; ++panel) {
        const RenderCamera& camera = run.layout.panels[panel].camera;
        for (const auto& p : points) {
            const ScreenPoint s = Project(camera, p.point);
            const RenderColor seen = PixelAt(run.picture, int(std::floor(s.x)), int(std::floor(s.y)));
            EXPECT_EQ(!Same(seen, kRenderBackground), p.filled)
                << "panel " << panel << ": " << p.what << (p.filled ? " is filled" : " is empty") << ", seen "
                << Text(seen);
        }
    }
}

}  // namespace
