// The bundled host's command line, run as a program: its refusals, --list,
// and a run whose JSON goes to a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/Win32Text.h"
#include "tests/DialogControls.h"
#include "tests/wine/WineHost.h"

namespace {

// What one run of the host program gave.
struct ProgramRun {
    int exitCode = -1;
    std::string console;  // standard output and standard error together
};

// The program's output goes to a file, not a pipe: a Wine process that the
// program starts (the desktop, when none runs) inherits its handles and
// would hold a pipe open long after the program ended.
ProgramRun RunHostProgram(const std::string& arguments, const std::string& folder) {
    ProgramRun run;
    const std::string console = folder + "\\console.txt";
    const std::string command = "\"\"" + WineSourcePath("dist/host/vossimer-host.exe") + "\" " + arguments + " > \"" +
                                console + "\" 2>&1\"";
    run.exitCode = _wsystem(WideFromUtf8(command).c_str());
    run.console = ReadWineFile(console);
    return run;
}

void WriteFile(const std::string& path, const std::string& text) {
    FILE* file = _wfopen(WideFromUtf8(path).c_str(), L"wb");
    ASSERT_NE(file, nullptr) << "can write " << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

class HostCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder";
        cube = WineSourcePath("examples/cube.json");
    }
    void TearDown() override { RemoveSettingsFolder(folder); }
    std::string folder;  // also the settings folder: it holds an empty Object folder
    std::string cube;
};

TEST_F(HostCommandLine, RefusesBadRunsWithOneLineOnStandardError) {
    const std::string malformed = folder + "\\malformed.json";
    WriteFile(malformed, R"({"objects": [{"depth": -1}]})");
    const std::string unspellable = folder + "\\hangul.json";
    WriteFile(unspellable, R"({"current": 0, "objects": [{"name": "한"}]})");
    struct Case {
        std::string arguments;
        const char* message;  // part of the one line
    };
    const Case cases[] = {
        {"--edition en --scene " + cube + " --menu simple --bogus", "unknown option --bogus"},
        {"--edition fr --scene " + cube + " --menu simple", "--edition is en or ja"},
        {"--edition en --menu simple", "--scene and --menu are needed"},
        {"--scene " + cube + " --menu simple", "--edition or --plugin is needed"},
        {"--edition en --scene " + cube + " --menu sideways", "--menu is dialog, simple, center or a number"},
        {"--edition en --scene " + cube + " --menu simple --answer maybe", "--answer is ok, yes, no, cancel or esc"},
        {"--edition en --scene " + cube + " --menu dialog --dialog click:", "--dialog is click:ID"},
        {"--edition en --scene " + cube + " --menu dialog --dialog select:-2", "--dialog is click:ID"},
        {"--edition en --scene " + cube + " --menu simple --host-version 3100", "refuses host version 0x3100"},
        {"--edition ja --scene " + cube + " --menu simple --host-version 248F", "refuses host version 0x248F"},
        {"--edition en --scene " + cube + " --menu simple --host-version x", "--host-version is a hexadecimal"},
        {"--edition en --scene " + folder + "\\missing.json --menu simple", "cannot read the scene"},
        {"--edition en --scene " + malformed + " --menu simple", "objects[0].depth"},
        // A name without a form in code page 932 would come back changed.
        {"--edition en --scene " + unspellable + " --menu simple", "objects[0].name"},
        {"--plugin " + folder + "\\none.dll --scene " + cube + " --menu simple", "cannot load the plug-in"},
        {"--edition en --scene " + cube + " --menu simple --out", "--out needs a value"},
        // The plug-in opens files by ANSI path: a folder without an ANSI form is refused.
        {"--edition en --scene " + cube + " --menu dialog --settings-dir " + folder + "\\한", "outside the ANSI code page"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunHostProgram(c.arguments, folder);
        EXPECT_NE(run.exitCode, 0) << c.arguments << ": refused";
        EXPECT_EQ(run.console.rfind("vossimer-host: ", 0), 0u) << c.arguments << ": " << run.console;
        EXPECT_NE(run.console.find(c.message), std::string::npos) << c.arguments << ": names the fault: " << run.console;
        EXPECT_EQ(run.console.find('\n'), run.console.size() - 1) << c.arguments << ": one line: " << run.console;
    }
}

TEST_F(HostCommandLine, ListsThePluginsAnswersAsUnicode) {
    const ProgramRun run = RunHostProgram("--edition ja --list", folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json list = nlohmann::json::parse(run.console, nullptr, false);
    ASSERT_TRUE(list.is_object()) << "JSON on standard output: " << run.console;
    EXPECT_EQ(list["interfaceVersion"], 0x249) << "the Japanese edition's interface version";
    EXPECT_EQ(list["type"], 4) << "object plug-in";
    EXPECT_EQ(list["id"].size(), 2u) << "the identifier pair";
    EXPECT_EQ(list["name"].get<std::string>().rfind("ローカルVossimer ver.3.12　　　　", 0), 0u)
        << "display name, then four ideographic blanks: " << list["name"];
    EXPECT_EQ(list["menu"], nlohmann::json::parse(R"(["ローカルVossimer（Dialog）", "ローカルVossimer（Simple）",
                                                     "ローカルVossimer（Center）"])"))
        << "the three menu entries";
}

TEST_F(HostCommandLine, DialogRunWritesItsRecordAndTheSettingsFile) {
    const std::string out = folder + "\\run.json";
    const ProgramRun run = RunHostProgram("--edition en --scene " + WineSourcePath("examples/dialog-mirror.json") +
                                          " --menu dialog --dialog " + Click(IDC_CHECK_MIRROR_Z) + " --dialog ok --settings-dir " + folder +
                                          " --out " + out,
                                          folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    EXPECT_EQ(run.console, "") << "nothing on the console when the record goes to a file";
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    EXPECT_EQ(record["result"], 1) << "Mirror in X and Z applied";
    ASSERT_EQ(record["boxes"].size(), 1u) << "Done";
    EXPECT_EQ(record["boxes"][0]["text"], "Done") << "the closing message";
    EXPECT_EQ(record["dialog"]["end"], "ok") << "ended with OK";
    EXPECT_TRUE(record["errors"].empty()) << record["errors"].dump();
    EXPECT_EQ(record["scene"]["objects"][0]["global"].size(), 16u) << "each object's global matrix";
    bool systemPathAsked = false;
    for (const nlohmann::json& call : record["calls"]) {
        systemPathAsked = systemPathAsked || (call["function"] == "MQ_GetSystemPath" && call["code"] == 5);
    }
    EXPECT_TRUE(systemPathAsked) << "the settings folder was asked for";
    EXPECT_EQ(ReadWineFile(folder + "\\Object\\Vossimer.ini"), "1\r\n0\r\n1\r\n0\r\n1\r\n1\r\n0\r\n")
        << "the confirmed check boxes, written to the folder given";
}

TEST_F(HostCommandLine, LargeRunsCanLeaveVertexCallsOutOfTheLogAndReportTheirStages) {
    const std::string scene = WineSourcePath("examples/cube.json");
    const std::string out = folder + "\\run.json";
    for (const bool vertexLog : {true, false}) {
        const ProgramRun run = RunHostProgram("--edition en --scene " + scene + " --menu center --answer yes --out " +
                                              out + (vertexLog ? "" : " --no-vertex-log"),
                                              folder);
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
        ASSERT_TRUE(record.is_object()) << "the record is JSON";
        EXPECT_EQ(record["result"], 1) << "origin and shape moved";
        int reads = 0, writes = 0;
        for (const nlohmann::json& call : record["calls"]) {
            reads += call["function"] == "MQObj_GetVertex";
            writes += call["function"] == "MQObj_SetVertex";
        }
        EXPECT_EQ(writes, vertexLog ? 8 : 0) << "a write per vertex of the cube, unless left out of the log";
        EXPECT_EQ(reads > 0, vertexLog) << "the survey's and the pass's reads, unless left out of the log";
        for (const char* stage : {"loadScene", "command", "writeScene"}) {
            ASSERT_TRUE(record["timings"][stage].is_number()) << "the time of stage " << stage;
            EXPECT_GE(record["timings"][stage].get<double>(), 0.0) << "a duration, stage " << stage;
        }
    }
}

}  // namespace
