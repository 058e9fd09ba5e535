// vossimer-host --validate on real DLLs under Wine: both editions pass
// every check at the highest strictness; each faulty guest fails the check
// that names its fault and no other, a guest that only reads the document
// passes, a DLL without the exports fails that check alone, and a file
// that is no DLL, or no file, ends with status 2. One test a DLL, so that ctest runs
// them side by side.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "host/program/Win32Files.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/validator/ValidatorPlan.h"
#include "tests/wine/WineHost.h"

namespace {

// One DLL validated and what the validation must say.
struct ValidatorCase {
    const char* name;     // the test's name
    const char* dll;      // "dist/en/Vossimer.dll", or a guest of the build as "guest:NAME"
    int strictness;       // --strictness
    const char* failing;  // the one check that fails; empty: none
    const char* seen;     // words its message holds
};

// clang-format off
const ValidatorCase kCases[] = {
    {"EnglishEdition", "dist/en/Vossimer.dll", kHighestStrictness, "", ""},
    {"JapaneseEdition", "dist/ja/Vossimer.dll", kHighestStrictness, "", ""},
    {"ReadsOnly", "guest:reads-only", kHighestStrictness, "", ""},
    {"Crash", "guest:crash", kDefaultStrictness, "no-crash",
     "crashed in MQModifyObject: access violation writing 0x00000000 at"},
    {"Hang", "guest:hang", kDefaultStrictness, "no-hang", "no progress for 10 s in MQModifyObject"},
    {"NanWrite", "guest:nan-write", kDefaultStrictness, "finite-writes", "MQObj_SetVertex: object 0 vertex 0 element 0: not finite (NaN)"},
    {"Rounding", "guest:rounding", kDefaultStrictness, "float-state", "MQModifyObject left x87 0x087F, MXCSR 0xBF80 instead of x87 0x0C7F"},
    {"WindowLeft", "guest:window-left", kDefaultStrictness, "windows-closed", "left a window of class Static \"Left open\" open"},
    {"ChangedRefused", "guest:changed-refused", kDefaultStrictness, "unchanged-when-refused", "returned 0 and changed object 0's vertices"},
    {"OtherThread", "guest:other-thread", kDefaultStrictness, "host-thread", "host calls from another thread, the first MQDoc_GetObjectCount"},
    {"Locale", "guest:locale", kDefaultStrictness, "c-locale", "left the locale French"},
    {"Quadratic", "guest:quadratic", kHighestStrictness, "cost", "time per vertex grew from"},
    {"ExitZero", "guest:exit-zero", kDefaultStrictness, "no-crash", "the process ended with status 0 before the part's end"},
};
// clang-format on

std::string DllPath(const std::string& dll) {
    if (dll.rfind("guest:", 0) == 0) {
        return WindowsPathFromUnix(std::string(VOSSIMER_GUEST_FOLDER) + "/ValidatorGuest-" + dll.substr(6) + ".dll");
    }
    return WineSourcePath(dll);
}

// The test's name in ctest's list, rather than the record's bytes.
void PrintTo(const ValidatorCase& c, std::ostream* out) { *out << c.name; }

class Validator : public ::testing::TestWithParam<ValidatorCase> {
protected:
    void SetUp() override { ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder"; }
    void TearDown() override { RemoveSettingsFolder(folder); }
    std::string folder;  // the console's and the report's
};

TEST_P(Validator, FailsTheCheckOfTheFaultAndNoOther) {
    const ValidatorCase& c = GetParam();
    const std::string report = folder + "\\report.json";
    const ProgramRun run = RunHostProgram("--validate \"" + DllPath(c.dll) + "\" --strictness " +
                                              std::to_string(c.strictness) + " --report \"" + report + "\"",
                                          folder);
    const bool failing = *c.failing != '\0';
    EXPECT_EQ(run.exitCode, failing ? 1 : 0) << run.console;
    const nlohmann::json result = nlohmann::json::parse(ReadWineFile(report), nullptr, false);
    ASSERT_TRUE(result.is_object()) << "the report is JSON: " << run.console;
    EXPECT_EQ(result["strictness"], c.strictness);
    EXPECT_EQ(result["seed"], 1) << "the default seed";
    std::set<std::string> names, failed;
    for (const nlohmann::json& check : result["checks"]) {
        names.insert(check["name"].get<std::string>());
        if (!check["passed"].get<bool>()) failed.insert(check["name"].get<std::string>());
        EXPECT_NE(run.console.find(check["name"].get<std::string>()), std::string::npos) << "a line for each check";
        if (check["name"] == c.failing) {
            EXPECT_NE(check["message"].get<std::string>().find(c.seen), std::string::npos)
                << "the message says what was seen: " << check["message"];
        }
    }
    EXPECT_EQ(names.size(), 18u) << "every check ran: " << run.console;
    EXPECT_EQ(failed, failing ? std::set<std::string>{c.failing} : std::set<std::string>()) << run.console;
    EXPECT_EQ(result["failed"], failed.size());
    EXPECT_EQ(result["passed"], names.size() - failed.size());
    const std::string summary = "18 checks: " + std::to_string(names.size() - failed.size()) + " passed, " +
                                std::to_string(failed.size()) + " failed";
    EXPECT_NE(run.console.find(summary), std::string::npos) << run.console;
}

INSTANTIATE_TEST_SUITE_P(Dlls, Validator, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ValidatorCase>& info) { return std::string(info.param.name); });

TEST(ValidatorRefusals, ADllWithoutTheExportsFailsThatCheckAndNoFileEndsWithStatusTwo) {
    std::string folder;
    ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder";
    const ProgramRun lacking = RunHostProgram("--validate \"" + WineLackingHostPath() + "\"", folder);
    EXPECT_EQ(lacking.exitCode, 1) << lacking.console;
    EXPECT_NE(lacking.console.find("FAIL  exports"), std::string::npos) << lacking.console;
    EXPECT_NE(lacking.console.find("the plug-in does not export MQInit; expected all seven exports"), std::string::npos)
        << lacking.console;
    EXPECT_NE(lacking.console.find("1 check: 0 passed, 1 failed"), std::string::npos)
        << "nothing else can run: " << lacking.console;

    const ProgramRun missing = RunHostProgram("--validate \"" + folder + "\\none.dll\"", folder);
    EXPECT_EQ(missing.exitCode, 2) << missing.console;
    EXPECT_NE(missing.console.find("cannot load the plug-in"), std::string::npos) << missing.console;
    EXPECT_NE(missing.console.find("none.dll"), std::string::npos) << missing.console;
    const std::string broken = folder + "\\broken.dll";
    ASSERT_TRUE(WriteWholeFile(broken, "not a DLL", 9)) << "a text file named as a DLL";
    const ProgramRun text = RunHostProgram("--validate \"" + broken + "\"", folder);
    EXPECT_EQ(text.exitCode, 2) << text.console;
    EXPECT_NE(text.console.find("cannot load the plug-in"), std::string::npos) << text.console;
    RemoveSettingsFolder(folder);
}

}  // namespace
