// The bundled host's record of a run at every end a run can have: a
// complete record is never replaced, a run ended by a timeout or by an
// exception (made to happen by the VOSSIMER_TEST_FAULT hook) writes what it
// had so far, no run leaves a temporary settings folder or a half-written
// file behind, and the files it writes replace their targets whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "host/program/Win32Files.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Watchdog.h"
#include "tests/wine/WineHost.h"

namespace {

// The names in `folder` that match `pattern`, "." and ".." left out.
std::vector<std::string> Listed(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideFromUtf8(folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Utf8FromWide(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void SetVariable(const wchar_t* name, const std::string& value) {
    ASSERT_EQ(_wputenv_s(name, WideFromUtf8(value).c_str()), 0) << "set for the program";
}

// A folder for the run's files, and another that the program takes for its
// temporary folder (TMP), so that what it leaves there is seen.
class HostRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder";
        temp = folder + "\\tmp";
        ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(temp).c_str(), nullptr)) << "the program's temporary folder";
        SetVariable(L"TMP", temp);
        cube = WineSourcePath("examples/cube.json");
        out = folder + "\\run.json";
    }
    void TearDown() override {
        _wputenv_s(L"VOSSIMER_TEST_FAULT", L"");
        _wputenv_s(L"TMP", L"");
        for (const std::string& name : Listed(temp, "vossimer-*")) RemoveSettingsFolder(temp + "\\" + name);
        RemoveDirectoryW(WideFromUtf8(temp).c_str());
        RemoveSettingsFolder(folder);
    }
    nlohmann::json Output() const { return nlohmann::json::parse(ReadWineFile(out), nullptr, false); }

    std::string folder, temp, cube, out;
};

TEST_F(HostRecord, EveryEndKeepsACompleteRecordOrWritesTheRecordSoFar) {
    struct Case {
        const char* fault;  // VOSSIMER_TEST_FAULT
        int status;
        const char* line;    // the one line on standard error
        const char* output;  // "complete", "so far" or "none"
        int result;          // of the output written
        bool commandTimed;   // "timings" has the command's
    };
    // clang-format off
    const Case cases[] = {
        {"stall:drawing the picture", kExitTimedOut, "no progress for 1 s in drawing the picture; no window open", "complete", 1, true},
        {"bad_alloc:drawing the picture", kExitCrashed, "out of memory while drawing the picture", "complete", 1, true},
        {"stall:writing the output", kExitTimedOut, "no progress for 1 s in writing the output; no window open", "so far", 1, true},
        {"bad_alloc:writing the output", kExitCrashed, "out of memory while writing the output", "so far", 1, true},
        // Logging a host call: the command has not returned, its boxes and calls so far are the record.
        {"bad_alloc:MQObj_GetVertexCount", kExitCrashed, "out of memory in the command", "so far", 0, false},
        {"bad_alloc:loading the scene", kExitCrashed, "out of memory while loading the scene", "none", 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        DeleteFileW(WideFromUtf8(out).c_str());
        SetVariable(L"VOSSIMER_TEST_FAULT", c.fault);
        const ProgramRun run = RunHostProgram(
            "--edition en --scene " + cube + " --menu simple --timeout 1 --render " + folder + "\\run.png --out " + out, folder);
        EXPECT_EQ(run.exitCode, c.status) << c.fault << ": " << run.console;
        EXPECT_EQ(run.console, std::string("vossimer-host: ") + c.line + "\n") << c.fault << ": the one line";
        EXPECT_EQ(Listed(folder, "run.json.~*"), std::vector<std::string>()) << c.fault << ": nothing left beside --out";
        EXPECT_EQ(Listed(temp, "vossimer-*"), std::vector<std::string>()) << c.fault << ": no settings folder left";
        const nlohmann::json record = Output();
        if (std::string(c.output) == "none") {
            EXPECT_TRUE(record.is_discarded()) << c.fault << ": no output before the command";
            continue;
        }
        ASSERT_TRUE(record.is_object()) << c.fault << ": the output is JSON: " << ReadWineFile(out);
        EXPECT_EQ(record["result"], c.result) << c.fault << ": the command's own result";
        EXPECT_EQ(record["scene"]["objects"][0]["name"], "Cube") << c.fault << ": the document as it stands";
        EXPECT_TRUE(record["timings"]["loadScene"].is_number()) << c.fault << ": the scene was loaded";
        EXPECT_EQ(record["timings"].contains("command"), c.commandTimed) << c.fault << ": " << record["timings"];
        if (std::string(c.output) == "complete") {
            EXPECT_TRUE(record["timings"]["writeScene"].is_number()) << c.fault << ": the complete record's timings";
            EXPECT_TRUE(record["errors"].empty())
                << c.fault << ": the complete record, not replaced: " << record["errors"];
            ASSERT_EQ(record["boxes"].size(), 1u) << c.fault;
            EXPECT_EQ(record["boxes"][0]["text"], "Done") << c.fault << ": beside the command's box";
            continue;
        }
        EXPECT_FALSE(record["timings"].contains("writeScene")) << c.fault << ": the stage that did not end";
        EXPECT_EQ(record["errors"], nlohmann::json::array({c.line})) << c.fault << ": says how the run ended";
        EXPECT_FALSE(record["calls"].empty()) << c.fault << ": the calls made";
        if (c.result == 1) {
            EXPECT_EQ(record["boxes"][0]["text"], "Done") << c.fault << ": the box passed";
        }
    }
}

TEST_F(HostRecord, NoRunLeavesItsSettingsFolderAndStaleOnesAreSwept) {
    // Left by a run from before the folders were locked, or by one that crashed.
    const std::string stale = temp + "\\vossimer-4-1-0";
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(stale).c_str(), nullptr)) << "a stale folder";
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(stale + "\\Object").c_str(), nullptr)) << "its Object folder";
    const std::string settings = "1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n";
    ASSERT_EQ(WriteWholeFile(stale + "\\Object\\Vossimer.ini", settings.data(), settings.size()), 1);
    // One that this process holds, as a running host holds its own.
    std::string live;
    ASSERT_EQ(MakeSettingsFolder(&live), 1) << "a folder of a running process, in TMP";
    const std::string liveName = live.substr(live.find_last_of('\\') + 1);

    const std::string faulty = "--plugin " + WindowsPathFromUnix(VOSSIMER_FAULTY_PLUGIN) + " --scene " + cube +
                               " --timeout 1 --out " + out + " --menu ";
    struct Case {
        std::string arguments;
        int status;
        bool clearsUp;  // removes its own folder; a crash leaves it to the next run's sweep
    };
    const Case cases[] = {
        {"--edition en --scene " + cube + " --menu dialog --out " + out, 0, true},
        {faulty + "2", kExitTimedOut, true},
        {faulty + "0", kExitCrashed, false},
        {faulty + "1", kExitCrashed, false},
        {"--edition en --scene " + cube + " --menu dialog --out " + out, 0, true},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunHostProgram(c.arguments, folder);
        EXPECT_EQ(run.exitCode, c.status) << c.arguments << ": " << run.console;
        const std::vector<std::string> left = Listed(temp, "vossimer-*");
        EXPECT_EQ(left.size(), c.clearsUp ? 1u : 2u) << c.arguments << ": folders left";
        EXPECT_NE(std::find(left.begin(), left.end(), liveName), left.end()) << c.arguments << ": the held one stays";
        EXPECT_EQ(std::find(left.begin(), left.end(), "vossimer-4-1-0"), left.end()) << c.arguments << ": swept";
    }
    RemoveSettingsFolder(live);
}

TEST_F(HostRecord, ManyEmptyObjectsRunToTheEnd) {
    // 500 000 objects without vertices: the output's size was reserved up front at 2.6 times its length.
    const int objects = 500000;
    std::string scene = "{\"current\": " + std::to_string(objects - 1) + ", \"objects\": [";
    scene.reserve(size_t(objects) * 4 + 256);
    for (int i = 0; i < objects; ++i) scene += i ? ",{}" : "{}";
    scene += "]}";
    const std::string path = folder + "\\empty.json";
    ASSERT_EQ(WriteWholeFile(path, scene.data(), scene.size()), 1) << "the scene";
    const ProgramRun run =
        RunHostProgram("--edition en --scene " + path + " --menu simple --no-vertex-log --out " + out, folder);
    ASSERT_EQ(run.exitCode, 0) << run.console;
    const nlohmann::json record = Output();
    ASSERT_TRUE(record.is_object()) << "the record is JSON";
    EXPECT_EQ(record["scene"]["objects"].size(), size_t(objects)) << "every object written";
    ASSERT_EQ(record["boxes"].size(), 1u) << "the command's refusal";
    EXPECT_EQ(record["result"], 0) << "nothing selected";
}

TEST_F(HostRecord, ACrashIsReportedWhileTheHeapsAreLocked) {
    // The plug-in's other thread lets the heaps go after 20 s and says so: a report that allocated would wait for it.
    const ProgramRun run = RunHostProgram(
        "--plugin " + WindowsPathFromUnix(VOSSIMER_FAULTY_PLUGIN) + " --scene " + cube + " --menu 4 --out " + out, folder);
    EXPECT_EQ(run.exitCode, kExitCrashed) << run.console;
    EXPECT_EQ(run.console.rfind("vossimer-host: crashed in the command: access violation writing 0x00000000 at ", 0), 0u)
        << run.console;
    EXPECT_EQ(run.console.find("let go"), std::string::npos) << "reported before the locks were let go: " << run.console;
    EXPECT_EQ(run.console.find('\n'), run.console.size() - 1) << "one line: " << run.console;
}

TEST_F(HostRecord, IsJsonAfterAPluginSwitchesToADecimalComma) {
    // The plug-in's entry 5 switches the C runtime the host shares with it to a German locale.
    const ProgramRun run = RunHostProgram(
        "--plugin " + WindowsPathFromUnix(VOSSIMER_FAULTY_PLUGIN) + " --scene " + cube + " --menu 5 --menu 5 --out " + out,
        folder);
    EXPECT_EQ(run.exitCode, 0) << run.console;
    const std::string text = ReadWineFile(out);
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(record.is_object()) << "the record is JSON:\n" << text.substr(text.find("\"runs\""));
    EXPECT_EQ(record["result"], 1) << "the locale took: the C runtime writes a decimal comma";
    EXPECT_TRUE(record["runs"][1]["milliseconds"].is_number()) << record["runs"][1].dump();
    EXPECT_TRUE(record["timings"]["command"].is_number()) << record["timings"].dump();
    EXPECT_EQ(record["scene"]["objects"][0]["vertices"][0], nlohmann::json::parse("[-1, -1, -1]")) << "the scene";
}

TEST(HostProgramFile, IsLargeAddressAware) {
    const std::string image = ReadWineFile(WineSourcePath("dist/host/vossimer-host.exe"));
    ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER)) << "the program is there";
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    ASSERT_LT(size_t(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32), image.size()) << "a PE header";
    const IMAGE_NT_HEADERS32* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE)
        << "a large scene's run gets the whole 32-bit address space";
}

TEST_F(HostRecord, WholeFilesReplaceTheirTargetsOrLeaveThemAsTheyWere) {
    const std::string target = folder + "\\scene.json";
    const std::string old = "old scene", fresh = "new scene, longer than the old";
    ASSERT_EQ(WriteWholeFile(target, old.data(), old.size()), 1) << "created";
    // A second name for the old file: a write in place would change it too.
    const std::string link = folder + "\\link.json";
    ASSERT_TRUE(CreateHardLinkW(WideFromUtf8(link).c_str(), WideFromUtf8(target).c_str(), nullptr)) << "a hard link";
    ASSERT_EQ(WriteWholeFile(target, fresh.data(), fresh.size()), 1) << "replaced";
    EXPECT_EQ(ReadWineFile(target), fresh) << "the target holds the new text";
    EXPECT_EQ(ReadWineFile(link), old) << "written beside the old file and put in its place, not over it";

    // A folder of that name can't be replaced by a file: the write fails and leaves it.
    const std::string taken = folder + "\\taken";
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(taken).c_str(), nullptr)) << "a folder in the way";
    EXPECT_EQ(WriteWholeFile(taken, old.data(), old.size()), 0) << "a folder is not replaced";
    EXPECT_EQ(GetFileAttributesW(WideFromUtf8(taken).c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY))
        << "it stays a folder";
    RemoveDirectoryW(WideFromUtf8(taken).c_str());
    EXPECT_EQ(Listed(folder, "*.~*"), std::vector<std::string>()) << "nothing left beside either";
    EXPECT_EQ(WriteWholeFile(folder + "\\none\\scene.json", old.data(), old.size()), 0) << "no such folder";
    DeleteFileW(WideFromUtf8(link).c_str());
    DeleteFileW(WideFromUtf8(target).c_str());
}

}  // namespace
