// The host program's --render pictures, read back as pixels: the current
// object's arrows lie where its output global matrix says, the selected
// face is filled in the highlight colour, both panels share one camera, and
// the same run gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/picture/RenderScene.h"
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

    // The scene (a file of the repository) run with `arguments` and rendered in `view`.
    RenderRun Render(const std::string& scene, const std::string& arguments, const std::string& view,
                     const std::string& name = "picture.png") {
        RenderRun run;
        const std::string png = folder + "\\" + name, out = folder + "\\run.json";
        run.exitCode =
            RunProgram("--scene " + WineSourcePath(scene) + " " + arguments + " --view " + view + " --render-size " +
                           std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --render " + png + " --out " + out,
                       &run.console);
        if (run.exitCode != 0) return run;
        run.output = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
        run.pictureBytes = ReadWineFile(png);
        run.picture = ReadPicture(png);
        HostDocument before, after;
        std::string error;
        const std::string sceneText = ReadWineFile(WineSourcePath(scene));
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

TEST_F(HostRender, SelectedFaceIsFilledAndBothPanelsShareTheCamera) {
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
    // Points inside the face, over the white ground or a grid line. Edges seen through the
    // face and arrows cross some of them, not most, and none shows the bare ground.
    for (size_t panel = 0; panel < 2; ++panel) {
        int filled = 0, bare = 0, samples = 0;
        std::string seenColors;
        for (double u : {0.25, 0.5, 0.75}) {
            for (double v : {0.25, 0.5, 0.75}) {
                RenderVector inside;
                const double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
                for (int k = 0; k < 4; ++k) {
                    inside.x += w[k] * corners[k].x, inside.y += w[k] * corners[k].y, inside.z += w[k] * corners[k].z;
                }
                const ScreenPoint p = Project(run.layout.panels[panel].camera, inside);
                const RenderColor seen = PixelAt(run.picture, int(std::lround(p.x)), int(std::lround(p.y)));
                filled += Same(seen, FaceFill(kRenderBackground)) || Same(seen, FaceFill(kRenderGrid));
                bare += Same(seen, kRenderBackground) || Same(seen, kRenderGrid);
                seenColors += " (" + std::to_string(seen.r) + "," + std::to_string(seen.g) + "," +
                              std::to_string(seen.b) + ")@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
                ++samples;
            }
        }
        EXPECT_EQ(bare, 0) << "panel " << panel << ": no point of the face is left unfilled, seen" << seenColors;
        EXPECT_GT(2 * filled, samples) << "panel " << panel
                                       << ": the selected face is filled translucently in the highlight colour, seen"
                                       << seenColors;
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

}  // namespace
