// The host's numbers as text under a C locale with a decimal comma, which a
// plug-in may switch to: the run record stays JSON, the captions and the
// status line keep their decimal point and the window's kept view reads back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "host/files/NumberText.h"
#include "host/files/SceneJson.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderScene.h"
#include "host/program/HostWindowSettings.h"
#include "host/program/HostWindowTexts.h"

namespace {

// Switches the C locale to a German one for a test's length.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : kept_(std::setlocale(LC_ALL, nullptr)) { switched_ = std::setlocale(LC_ALL, "de_DE.UTF-8"); }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, kept_.c_str()); }
    bool switched() const { return switched_ != nullptr; }

private:
    std::string kept_;
    const char* switched_ = nullptr;
};

TEST(NumberText, ReadsAndWritesTheSameInALocaleWithADecimalComma) {
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.switched()) << "the German locale is installed (scripts/setup.sh)";
    char comma[16];
    std::snprintf(comma, sizeof comma, "%.1f", 1.5);
    ASSERT_STREQ(comma, "1,5") << "the C runtime now writes a decimal comma";

    HostSession session;
    RunRecord run;
    run.milliseconds = 12.5;
    const std::string text = RunText(run, {run, run}, session, KeepNameBytes);
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the run record is JSON:\n" << text;
    EXPECT_EQ(record["runs"][1]["milliseconds"], 12.5) << text;

    EXPECT_EQ(FormatRenderNumber(26.56505), "26.565") << "a caption's number";
    EXPECT_EQ(DecimalText(-1e300, 1).substr(0, 4), "-100") << "the largest numbers fit";
    EXPECT_EQ(DecimalText(-1e300, 1).size(), 304u) << "the largest numbers fit";

    OrbitView view;
    view.azimuth = 12.25;
    view.elevation = -33.5;
    view.target = RenderVector{0.1, -2e-7, 1e5};
    view.scale = 123.456789;
    const std::string kept = OrbitViewText(view);
    EXPECT_EQ(kept.find(','), std::string::npos) << kept;
    OrbitView read;
    ASSERT_TRUE(ParseOrbitView(kept, &read)) << "the kept view reads back: " << kept;
    EXPECT_EQ(read.elevation, -33.5) << kept;
    EXPECT_EQ(read.target.y, -2e-7) << kept;
    EXPECT_EQ(read.scale, 123.456789) << kept;
    const KeptWindowState state = ParseKeptWindowState(KeptWindowStateText(800, 600, "cube.json", view));
    EXPECT_TRUE(state.hasView && state.view.scale == 123.456789) << "the window's kept state reads back";
    EXPECT_EQ(FrameStatusText(kHostWordsEn, 12.7), "frame 13 ms") << "the status line";
    ASSERT_TRUE(ParseOrbitView("12.25 -33.5 0.10000000000000001 -1.9999999999999999e-07 100000 123.456789", &read))
        << "a view kept by earlier versions (%.17g) reads too";
    EXPECT_EQ(read.target.x, 0.1);
}

}  // namespace
