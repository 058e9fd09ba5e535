// The bundled host's command line, run as a program: its refusals, --list,
// a run whose JSON goes to a file, several menu entries in one run, and the
// outcomes of runs that crash or never end.
#include <gtest/gtest.h>

#include <direct.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/program/Win32Files.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Watchdog.h"
#include "tests/DialogControls.h"
#include "tests/wine/WineHost.h"

namespace {

// Cuts at the first CR or LF, so that "a\r\nb" gives "a". In text without a line break the search
// gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// Writes the bytes exactly as given, which the tests with a byte-order mark or non-ASCII names
// depend on. A failed ASSERT leaves only this function: the test is marked as failed, but its body
// goes on.
void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_EQ(WriteWholeFile(path, text.data(), text.size()), 1) << "can write " << path;
}

// GoogleTest makes a new fixture object for each test, so no test finds files of another one in
// its folder. TearDown also runs after a failed ASSERT, which is why the tests don't remove the
// folder themselves.
class HostCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // When this fails, GoogleTest skips the test's body, so no test builds its paths on an
        // empty folder name.
        ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder";
        cube = WineSourcePath("examples/cube.json");
    }
    void TearDown() override { RemoveSettingsFolder(folder); }
    std::string folder;  // also the settings folder: it holds an empty Object folder
    std::string cube;
};

TEST_F(HostCommandLine, RefusesBadRunsWithOneLineOnStandardError) {
    // A valid JSON document with a value out of range: the refusal has to name the field,
    // objects[0].depth, not a place in the syntax.
    const std::string malformed = folder + "\\malformed.json";
    WriteFile(malformed, R"({"objects": [{"depth": -1}]})");
    const std::string unspellable = folder + "\\hangul.json";
    WriteFile(unspellable, R"({"current": 0, "objects": [{"name": "한"}]})");
    const std::string surrogate = folder + "\\surrogate.json";
    WriteFile(surrogate, R"({"current": 0, "objects": [{"name": "\udc00"}]})");
    struct Case {
        // Host versions are read as hexadecimal: 3100 comes back as 0x3100 in the message, and
        // 100000000 is 2 to the power of 32, the first value that no longer fits 32 bits.
        std::string arguments;
        const char* message;  // part of the one line
    };
    // clang-format off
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
        {"--edition en --scene " + cube + " --menu simple --host-version 100000000", "32 bits at most, not 100000000"},
        {"--edition en --scene " + cube + " --menu simple --host-version -1", "32 bits at most, not -1"},
        {"--edition en --scene " + cube + " --menu simple --timeout soon", "--timeout is a number of seconds"},
        {"--edition en --scene " + cube + " --menu simple --timeout 100000", "--timeout is a number of seconds"},
        {"--edition en --scene " + folder + "\\missing.json --menu simple", "missing.json: no such file"},
        {"--edition en --scene " + folder + "\\none\\missing.json --menu simple", "missing.json: no such folder"},
        {"--edition en --scene " + folder + " --menu simple", ": a folder, not a file"},
        {"--edition en --scene " + malformed + " --menu simple", "objects[0].depth"},
        // A name without a form in code page 932 would come back changed.
        {"--edition en --scene " + unspellable + " --menu simple", "objects[0].name"},
        // Refused by the reader, as in the native build, not as a name without a form.
        {"--edition en --scene " + surrogate + " --menu simple",
         "objects[0].name (line 1, column 38): \\udc00 is a lone surrogate, not a character"},
        {"--plugin " + folder + "\\none.dll --scene " + cube + " --menu simple", "none.dll: no such file"},
        {"--plugin " + cube + " --scene " + cube + " --menu simple", "cube.json: not a Windows DLL"},
        {"--plugin " + folder + " --scene " + cube + " --menu simple", ": a folder, not a DLL"},
        {"--edition en --scene " + cube + " --menu simple --out", "--out needs a value"},
        // The plug-in opens files by ANSI path: a folder without an ANSI form is refused.
        {"--edition en --scene " + cube + " --menu dialog --settings-dir " + folder + "\\한", "outside the ANSI code page"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ProgramRun run = RunHostProgram(c.arguments, folder);
        // Any status but 0 will do here; StatusesOfRunsThatEndEarly checks the exact numbers.
        EXPECT_NE(run.exitCode, 0) << c.arguments << ": refused";
        // rfind with start position 0 can match only at the beginning, so this tests for the
        // prefix without searching the whole text.
        EXPECT_EQ(run.console.rfind("vossimer-host: ", 0), 0u) << c.arguments << ": " << run.console;
        EXPECT_NE(run.console.find(c.message), std::string::npos) << c.arguments << ": names the fault: " << run.console;
        // The first line break must be the last character. Text without a break fails, as npos is
        // not its last index. On an empty console both sides would be npos, so the prefix check
        // above is what rules that out.
        EXPECT_EQ(run.console.find('\n'), run.console.size() - 1) << c.arguments << ": one line: " << run.console;
    }
}

TEST_F(HostCommandLine, StatusesOfRunsThatEndEarly) {
    struct Case {
        std::string arguments;
        // 0 for help, even after otherwise complete arguments; 2 for an empty or wrong command
        // line; 3 when the plug-in can't be loaded; 4 when the output can't be written. Crashes
        // and timeouts have named constants, shared with the watchdog's header.
        int status;
        const char* message;  // part of the one line
    };
    // The output of a timed-out run goes to a file, the console keeps the one line.
    const std::string faulty = "--plugin " + WindowsPathFromUnix(VOSSIMER_FAULTY_PLUGIN) + " --scene " + cube +
                               " --out " + folder + "\\run.json";
    // clang-format off
    const Case cases[] = {
        {"--help", 0, "usage: vossimer-host"},
        {"--edition en --scene " + cube + " --menu simple --help", 0, "usage: vossimer-host"},
        {"", 2, "usage: vossimer-host"},
        {"--edition en --scene " + cube + " --menu simple --bogus", 2, "unknown option"},
        {"--plugin " + folder + "\\none.dll --scene " + cube + " --menu simple", 3, "no such file"},
        {"--edition en --scene " + cube + " --menu simple --out " + folder + "\\none\\out.json", 4, "no such folder"},
        {faulty + " --menu 0", kExitCrashed, "crashed in the command: access violation writing 0x00000000 at "},
        {faulty + " --menu 1", kExitCrashed, "crashed in the command: stack overflow at "},
        {faulty + " --menu 2 --timeout 2", kExitTimedOut, "no progress for 2 s in the command; no window open"},
        {faulty + " --menu 3 --timeout 2", kExitTimedOut,
         "no progress for 2 s in the command; waiting on a window of class Static \"Stuck window\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The faulty plug-in's menu entries each fail in their own way: 0 writes to a null
        // pointer, 1 overflows the stack, 2 never returns and has no window, 3 waits on a window.
        // The two that hang get a limit of 2 s, which the message repeats.
        const ProgramRun run = RunHostProgram(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.status) << c.arguments << ": " << run.console;
        EXPECT_NE(run.console.find(c.message), std::string::npos) << c.arguments << ": names the outcome: " << run.console;
        // The usage text is held to one line as well, not just the refusals.
        EXPECT_EQ(run.console.find('\n'), run.console.size() - 1) << c.arguments << ": one line: " << run.console;
        if (c.status == kExitCrashed) {
            // An address alone would not tell whether the host or the plug-in crashed. This also
            // covers the stack overflow, where little stack is left for the report.
            EXPECT_NE(run.console.find("in FaultyPlugin.dll"), std::string::npos) << c.arguments << ": names the module";
        }
    }
}

TEST_F(HostCommandLine, TimedOutRunWritesItsOutputSoFar) {
    const std::string out = folder + "\\run.json";
    const ProgramRun run = RunHostProgram("--plugin " + WindowsPathFromUnix(VOSSIMER_FAULTY_PLUGIN) + " --scene " +
                                              cube + " --menu 2 --timeout 1 --out " + out,
                                          folder);
    // Checked before the file is read: a run that ended in another way has a different record, and
    // its console text explains more than a failed comparison would.
    ASSERT_EQ(run.exitCode, kExitTimedOut) << run.console;
    // The arguments nullptr and false mean no callback and no exceptions. Broken JSON then gives a
    // discarded value, which is not an object, so the next check fails with the file's text
    // instead of an exception ending the test. The other tests parse their records in the same
    // way.
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the output so far is JSON: " << ReadWineFile(out);
    ASSERT_EQ(record["errors"].size(), 1u) << record["errors"].dump();
    // The same sentence as in the console line, without the program's name in front and with the
    // limit from --timeout 1.
    EXPECT_EQ(record["errors"][0], "no progress for 1 s in the command; no window open") << "as on the console";
    // The command is still hanging at this point, so the scene has to be written without its
    // return.
    EXPECT_EQ(record["scene"]["objects"][0]["name"], "Cube") << "the document as it stands";
}

TEST_F(HostCommandLine, MessagesNameThePathsAsTyped) {
    // The wrapper passes each converted path with the form typed for it.
    const std::string pairs = folder + "\x1F" + "work/my scenes" + "\x1E";
    // The variable holds pairs: the converted path, 0x1F, the typed form, then 0x1E as the end of
    // the pair. It is set in this process, and the program started below inherits it.
    ASSERT_EQ(_wputenv_s(L"VOSSIMER_TYPED_PATHS", WideFromUtf8(pairs).c_str()), 0) << "set for the program";
    // The path given here is longer than the one in the pair. The folder part is replaced by the
    // typed form and the rest is kept with slashes, so \sub\gone.json is shown as /sub/gone.json.
    const ProgramRun missing = RunHostProgram("--edition en --scene " + folder + "\\sub\\gone.json --menu simple", folder);
    const ProgramRun plugin = RunHostProgram("--plugin " + folder + " --scene " + cube + " --menu simple", folder);
    // The environment belongs to the whole test process, so the variable is reset as soon as both
    // programs have run. Otherwise the programs of later tests would inherit it and report other
    // paths.
    _wputenv_s(L"VOSSIMER_TYPED_PATHS", L"");
    EXPECT_EQ(FirstLine(missing.console),
              "vossimer-host: cannot read the scene work/my scenes/sub/gone.json: no such folder")
        << "a file inside a typed folder keeps the typed form";
    EXPECT_EQ(FirstLine(plugin.console), "vossimer-host: cannot load the plug-in work/my scenes: a folder, not a DLL")
        << "the typed folder itself";
}

TEST_F(HostCommandLine, InteractiveRunOnTheWrappersOwnDisplayIsRefused) {
    ASSERT_EQ(_wputenv_s(L"VOSSIMER_OWN_DISPLAY", L"1"), 0) << "as the wrapper sets it for its virtual display";
    // Nobody can answer a dialog on a virtual display. The arguments are well formed, so it is the
    // variable alone that turns this run down, with the status of a wrong command line.
    const ProgramRun run = RunHostProgram("--edition en --scene " + cube + " --menu dialog --interactive", folder);
    // Reset before the checks, so that no later run takes itself to be on the wrapper's display.
    _wputenv_s(L"VOSSIMER_OWN_DISPLAY", L"");
    EXPECT_EQ(run.exitCode, 2) << run.console;
    EXPECT_EQ(FirstLine(run.console), "vossimer-host: --interactive needs a display: DISPLAY is not set")
        << "refused at once";
}

TEST_F(HostCommandLine, ReadsASceneThatStartsWithAByteOrderMark) {
    const std::string path = folder + "\\marked.json";
    // The three bytes are the UTF-8 byte-order mark. What follows is the cube scene unchanged, so
    // anything that differs from a normal run comes from the mark.
    WriteFile(path, "\xEF\xBB\xBF" + ReadWineFile(cube));
    const std::string out = folder + "\\run.json";
    const ProgramRun run = RunHostProgram("--edition en --scene " + path + " --menu simple --out " + out, folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    EXPECT_EQ(record["scene"]["objects"][0]["name"], "Cube") << "the scene as if the mark were not there";
    // The mark is accepted, but not silently. The check stops the test when it fails, because the
    // next line reads the first warning.
    ASSERT_FALSE(record["warnings"].empty()) << "the mark is mentioned";
    EXPECT_EQ(record["warnings"][0],
              "scene: starts with a UTF-8 byte-order mark, which JSON has no place for; read as if it were not there");
}

TEST_F(HostCommandLine, DeepHierarchyRunsToItsEnd) {
    // 10 000 levels, each a step up its parent's Y axis, the deepest one
    // current with a selected face.
    const int levels = 10000;
    // Objects count from 0, so the deepest one, and the current one, is levels - 1 = 9999.
    std::string scene = "{\"current\": " + std::to_string(levels - 1) + ", \"objects\": [";
    for (int i = 0; i < levels; ++i) {
        // The depth rises by one with each object, which makes each the child of the one before.
        // The comma goes in front of all objects but the first, as JSON allows none after the
        // last.
        scene += std::string(i ? "," : "") + "{\"depth\": " + std::to_string(i) + ", \"translation\": [0, 1, 0]";
        if (i == levels - 1) {
            // Only the deepest object has a shape: one triangle in its XY plane, selected so that
            // Simple has a face to aim along. The other levels are there just for their
            // transforms.
            scene += ", \"vertices\": [[0,0,0],[1,0,0],[0,1,0]], \"faces\": [[0,1,2]], \"select\": {\"faces\": [0]}";
        }
        scene += "}";
    }
    scene += "]}";
    const std::string path = folder + "\\deep.json";
    WriteFile(path, scene);
    const std::string out = folder + "\\run.json";
    const ProgramRun run =
        RunHostProgram("--edition en --scene " + path + " --menu simple --no-vertex-log --out " + out, folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    EXPECT_EQ(record["result"], 1) << "aimed along the face's normal";
    EXPECT_TRUE(record["errors"].empty()) << record["errors"].dump();
    // Elements 12 to 14 of the matrix are its translation, so 13 is Y. Each of the 10 000 objects,
    // the root included, adds 1. Whole numbers of this size are exact even in single precision, so
    // the comparison needs no tolerance.
    EXPECT_EQ(record["scene"]["objects"][levels - 1]["global"][13], levels) << "the deepest origin, 10 000 steps up";
}

TEST_F(HostCommandLine, SettingsFolderWithoutObjectFolderIsWarnedOf) {
    const std::string bare = folder + "\\bare";
    // Made inside the test's own folder, which does have an Object folder; only this inner one
    // lacks it.
    ASSERT_EQ(_wmkdir(WideFromUtf8(bare).c_str()), 0) << "a folder without Object";
    const std::string out = folder + "\\run.json";
    const ProgramRun run =
        RunHostProgram("--edition en --scene " + cube + " --menu dialog --settings-dir " + bare + " --out " + out, folder);
    // Removed right after the run and before the first check that could leave the test, so the
    // extra folder doesn't outlast a failure.
    _wrmdir(WideFromUtf8(bare).c_str());
    // The exit status is about the host's run, not the command's success: the command stops with
    // result 0 below, and the program still ends with 0.
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    EXPECT_EQ(record["result"], 0) << "the settings file can't be opened: the command stops";
    ASSERT_EQ(record["warnings"].size(), 1u) << record["warnings"].dump();
    EXPECT_NE(record["warnings"][0].get<std::string>().find("has no Object folder"), std::string::npos)
        << record["warnings"][0];
}

TEST_F(HostCommandLine, ListsThePluginsAnswersAsUnicode) {
    const ProgramRun run = RunHostProgram("--edition ja --list", folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    // Without --out the JSON goes to the console, so stray text beside it would make the parse
    // fail.
    const nlohmann::json list = nlohmann::json::parse(run.console, nullptr, false);
    ASSERT_TRUE(list.is_object()) << "JSON on standard output: " << run.console;
    // JSON has no hexadecimal form, so the list holds the plain number 585.
    EXPECT_EQ(list["interfaceVersion"], 0x249) << "the Japanese edition's interface version";
    EXPECT_EQ(list["type"], 4) << "object plug-in";
    EXPECT_EQ(list["id"].size(), 2u) << "the identifier pair";
    // Only the beginning is compared, up to and including the four blanks; what the name holds
    // after them is left open.
    EXPECT_EQ(list["name"].get<std::string>().rfind("ローカルVossimer ver.3.12　　　　", 0), 0u)
        << "display name, then four ideographic blanks: " << list["name"];
    EXPECT_EQ(list["menu"], nlohmann::json::parse(R"(["ローカルVossimer（Dialog）", "ローカルVossimer（Simple）",
                                                     "ローカルVossimer（Center）"])"))
        << "the three menu entries";
}

TEST_F(HostCommandLine, DialogRunWritesItsRecordAndTheSettingsFile) {
    const std::string out = folder + "\\run.json";
    const ProgramRun run = RunHostProgram("--edition en --scene " + WineSourcePath("examples/dialog-mirror.json") +
                                              " --menu dialog --dialog " + Click(IDC_CHECK_MIRROR_Z) +
                                              " --dialog ok --settings-dir " + folder + " --out " + out,
                                          folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    // Also shows that the run gave no message of its own beside the file.
    EXPECT_EQ(run.console, "") << "nothing on the console when the record goes to a file";
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    // The dialog opens with X as the only checked axis: the automation test gets a refused OK by
    // clicking X once. Clicking Z here therefore adds to X and doesn't replace it.
    EXPECT_EQ(record["result"], 1) << "Mirror in X and Z applied";
    ASSERT_EQ(record["boxes"].size(), 1u) << "Done";
    EXPECT_EQ(record["boxes"][0]["text"], "Done") << "the closing message";
    EXPECT_EQ(record["dialog"]["end"], "ok") << "ended with OK";
    EXPECT_TRUE(record["errors"].empty()) << record["errors"].dump();
    EXPECT_EQ(record["scene"]["objects"][0]["global"].size(), 16u) << "each object's global matrix";
    bool systemPathAsked = false;
    for (const nlohmann::json& call : record["calls"]) {
        // Once true it stays true, so one matching call anywhere in the log is enough, whatever
        // was called before or after it.
        systemPathAsked = systemPathAsked || (call["function"] == "MQ_GetSystemPath" && call["code"] == 5);
    }
    EXPECT_TRUE(systemPathAsked) << "the settings folder was asked for";
    // Compared byte for byte: seven values, each ended by CR LF, the last one too. A changed
    // order, other line ends or a missing final break would all fail here.
    EXPECT_EQ(ReadWineFile(folder + "\\Object\\Vossimer.ini"), "1\r\n0\r\n1\r\n0\r\n1\r\n1\r\n0\r\n")
        << "the confirmed check boxes, written to the folder given";
}

TEST_F(HostCommandLine, LargeRunsCanLeaveVertexCallsOutOfTheLogAndReportTheirStages) {
    const std::string scene = WineSourcePath("examples/cube.json");
    const std::string out = folder + "\\run.json";
    // The same command runs with and without the vertex calls in its log. Both passes write to the
    // same file, so the second record replaces the first.
    for (const bool vertexLog : {true, false}) {
        const ProgramRun run = RunHostProgram("--edition en --scene " + scene + " --menu center --answer yes --out " +
                                                  out + (vertexLog ? "" : " --no-vertex-log"),
                                              folder);
        ASSERT_EQ(run.exitCode, 0) << run.console;
        const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
        ASSERT_TRUE(record.is_object()) << "the record is JSON";
        // The result has to be the same in both passes: the option affects the log, not the
        // command.
        EXPECT_EQ(record["result"], 1) << "origin and shape moved";
        int reads = 0, writes = 0;
        for (const nlohmann::json& call : record["calls"]) {
            // A comparison adds 1 when it is true and 0 otherwise, so these sums count the calls
            // by name.
            reads += call["function"] == "MQObj_GetVertex";
            writes += call["function"] == "MQObj_SetVertex";
        }
        // Answering Yes moves the shape along with the origin, so each of the cube's 8 vertices is
        // written once.
        EXPECT_EQ(writes, vertexLog ? 8 : 0) << "a write per vertex of the cube, unless left out of the log";
        // Only the presence of reads is checked, not their number, since several steps of the
        // command read the vertices.
        EXPECT_EQ(reads > 0, vertexLog) << "the survey's and the pass's reads, unless left out of the log";
        for (const char* stage : {"loadScene", "command", "writeScene"}) {
            ASSERT_TRUE(record["timings"][stage].is_number()) << "the time of stage " << stage;
            // A short stage may measure 0, so zero is accepted and only a negative time fails.
            EXPECT_GE(record["timings"][stage].get<double>(), 0.0) << "a duration, stage " << stage;
        }
    }
}

TEST_F(HostCommandLine, SeveralMenuEntriesRunInTurnEachWithItsOwnAnswers) {
    // What each entry got and gave.
    struct Entry {
        // What the command itself returned; the program ends with status 0 in all these cases,
        // even where an entry gives 0.
        int result;
        const char* answers;  // the answer of each box, joined by blanks
        const char* dialog;   // how the dialog ended; empty: none opened
    };
    struct Case {
        std::string arguments;  // after --edition en --out ...
        // One element for each --menu, in the order of the command line. In the second case the
        // first entry leaves yes unused. If it were passed on, the second entry would give "yes
        // ok" and 1, instead of "cancel" and 0.
        std::vector<Entry> entries;
    };
    // Its dialog opens with Mirror in X alone, as in DialogRunWritesItsRecordAndTheSettingsFile.
    const std::string mirror = WineSourcePath("examples/dialog-mirror.json");
    // clang-format off
    const Case cases[] = {
        // Answers before the first --menu are the first one's.
        {"--scene " + cube + " --answer no --menu center --menu center --answer yes",
         {{1, "no ok", ""}, {1, "yes ok", ""}}},
        // An entry's answers left over stay with it: the next entry has none.
        {"--scene " + cube + " --menu center --answer cancel --answer yes --menu center",
         {{0, "cancel", ""}, {0, "cancel", ""}}},
        {"--scene " + mirror + " --menu dialog --dialog cancel --menu dialog --dialog " +
             Click(IDC_CHECK_MIRROR_Z) + " --dialog ok --menu simple",
         {{0, "", "cancel"}, {1, "ok", "ok"}, {0, "ok", ""}}},
    };
    // clang-format on
    const std::string out = folder + "\\run.json";
    for (const Case& c : cases) {
        const ProgramRun run = RunHostProgram("--edition en --out " + out + " " + c.arguments, folder);
        ASSERT_EQ(run.exitCode, 0) << c.arguments << ": " << run.console;
        const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
        ASSERT_TRUE(record.is_object()) << c.arguments << ": the record is JSON";
        // Stops the test on a difference, because the loop below indexes the runs by the expected
        // entries.
        ASSERT_EQ(record["runs"].size(), c.entries.size()) << c.arguments << ": one record per --menu";
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const nlohmann::json& entry = record["runs"][i];
            const std::string where = c.arguments + ", entry " + std::to_string(i);
            EXPECT_EQ(entry["result"], c.entries[i].result) << where;
            std::string answers;
            for (const nlohmann::json& box : entry["boxes"]) {
                // Puts a blank before each answer but the first: a question answered no and its
                // closing box give "no ok", and an entry without boxes gives an empty text.
                answers += (answers.empty() ? "" : " ") + box["answer"].get<std::string>();
            }
            EXPECT_EQ(answers, c.entries[i].answers) << where << ": the boxes' answers";
            // An entry that opened no dialog has null here. That is tested first, as looking up
            // "end" in null would throw.
            EXPECT_EQ(entry["dialog"].is_null() ? "" : entry["dialog"]["end"].get<std::string>(), c.entries[i].dialog)
                << where << ": the dialog";
            // Answers left over, as in the second case, are no error.
            EXPECT_TRUE(entry["errors"].empty()) << where << ": " << entry["errors"].dump();
        }
        const nlohmann::json& last = record["runs"].back();
        // A reader that knows only a single run's record finds the final outcome where it would be
        // for one --menu.
        EXPECT_EQ(record["result"], last["result"]) << c.arguments << ": the top level is the last entry's";
        EXPECT_EQ(record["boxes"], last["boxes"]) << c.arguments << ": the top level is the last entry's";
    }
}

TEST_F(HostCommandLine, AnEntryWorksOnTheDocumentAndPluginTheOneBeforeLeft) {
    // Another Local takes over the pillar's rolled rotation, the selected
    // face turning with the cube; Simple then aims +Y along that face. The
    // plug-in stays loaded in between, as in the real host, so the roll it
    // kept from the first aim must not reach the second.
    const std::string out = folder + "\\run.json";
    // Both commands have to be in one run: with two programs the plug-in would be loaded afresh
    // for Simple, and nothing it kept from Dialog could show.
    const ProgramRun run =
        RunHostProgram("--edition en --scene " + WineSourcePath("tests/wine/fixtures/another-then-face.json") +
                           " --menu dialog --dialog " + Click(IDC_RADIO_ANOTHER_LOCAL) +
                           " --dialog select:1 --dialog ok --menu simple --out " + out,
                       folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json record = nlohmann::json::parse(ReadWineFile(out), nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    ASSERT_EQ(record["runs"].size(), 2u) << "Dialog, then Simple";
    const nlohmann::json& another = record["runs"][0];
    EXPECT_EQ(another["result"], 1) << "Another Local applied";
    // Each entry's record has its own frame, taken when that entry ended, so the rotation from
    // Dialog can still be seen although Simple turns the object afterwards.
    EXPECT_EQ(another["frame"]["rotation"], nlohmann::json::parse("[45, 0, 15]")) << "the pillar's rotation taken over";
    const nlohmann::json& simple = record["runs"][1];
    ASSERT_EQ(simple["result"], 1) << "Simple applied: " << simple["boxes"].dump();
    // Simple was the last entry, so its frame and the scene written at the end must hold the same
    // matrix.
    EXPECT_EQ(simple["frame"]["global"], record["scene"]["objects"][0]["global"]) << "the frame the run ended with";

    // The face's normal from its points as they now stand (its points run
    // clockwise seen from the side it faces).
    const nlohmann::json& cube = record["scene"]["objects"][0];
    // Row k is corner k of the cube's face 1, with its X, Y and Z.
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
        // The face holds indices into the vertex list, so each corner is looked up in two steps.
        for (int j = 0; j < 3; ++j) p[k][j] = cube["vertices"][cube["faces"][1][k].get<int>()][j].get<double>();
    }
    const double a[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double b[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    // The cross product of a (corner 0 to 2) and b (corner 0 to 1), in this order because the
    // corners run clockwise. With corners (0,0,0), (0,1,0) and (1,0,0), clockwise seen from +Z, a
    // is (1,0,0), b is (0,1,0) and the product is (0,0,1), towards the viewer. Exchanging a and b
    // would turn the normal into the face.
    const double normal[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    const nlohmann::json& global = simple["frame"]["global"];
    double yLength = 0.0;
    // Elements 4 to 6 are the matrix's second row, the direction of the local Y axis.
    for (int j = 0; j < 3; ++j) yLength += global[4 + j].get<double>() * global[4 + j].get<double>();
    // The row can carry the object's scale, so it is brought to length 1 like the normal; then
    // only the directions are compared.
    yLength = std::sqrt(yLength);
    for (int j = 0; j < 3; ++j) {
        // Both sides come from rounded coordinates and a division by a computed length, so they
        // can't be expected to agree to the last bit. The sign counts: a +Y axis pointing into the
        // cube would fail.
        EXPECT_NEAR(global[4 + j].get<double>() / yLength, normal[j] / length, 1e-5)
            << "+Y lies along the face's normal, component " << j << "; the global matrix: " << global.dump();
    }
}

}  // namespace
