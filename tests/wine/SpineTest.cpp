// The plug-in's boundary through the real DLLs of both editions under Wine:
// the handshake, the binding by name, the menu and the common checks'
// boxes as the real windows show them.
#include <gtest/gtest.h>

#include <string>

#include "host/program/Win32Text.h"
#include "tests/wine/WineHost.h"

namespace {

// Both scenes set current to -1, and only the second one holds an object. The pair therefore tells
// the two warnings apart: the first must stop at "No objects", the second gets past that and stops
// at "No current object".
const char* const kEmptyScene = R"({"current": -1, "objects": []})";
const char* const kNoCurrentScene = R"({"current": -1, "objects": [{"name": "Box", "vertices": [[0,0,0]]}]})";

// Each edition is asked one version below its threshold and exactly at it. English refuses 0x3100
// with 0 and answers 0x311 to 0x3101; Japanese refuses 0x248F and answers 0x249 to 0x2490. An
// off-by-one comparison in either edition would fail one of its two rows.
TEST(WineSpine, VersionHandshakeEdges) {
    struct Case {
        const char* edition;
        unsigned int hostVersion;
        unsigned int answer;
    };
    const Case cases[] = {
        {"en", 0x3100, 0},
        {"en", 0x3101, 0x311},
        {"ja", 0x248F, 0},
        {"ja", 0x2490, 0x249},
    };
    for (const Case& c : cases) {
        const PluginModule& plugin = WineEdition(c.edition);
        // A failed load leaves a null module, so the test has to stop here before it calls through
        // the record's function pointers.
        ASSERT_NE(plugin.module, nullptr) << "the " << c.edition << " edition is built";
        EXPECT_EQ(plugin.checkVersion(c.hostVersion), c.answer)
            << c.edition << " edition, host version 0x" << std::hex << c.hostVersion;
    }
}

TEST(WineSpine, UnloadablePathIsRefusedWithoutRelease) {
    for (const char* edition : {"en", "ja"}) {
        const PluginModule& plugin = WineEdition(edition);
        ASSERT_NE(plugin.module, nullptr) << "the " << edition << " edition is built";
        // The log is shared by all tests in the program. Clearing it just before init makes the
        // counts below belong to this one call.
        ResetPluginImportLog();
        EXPECT_EQ(plugin.init("Z:\\no\\such\\folder\\host.exe"), 0) << edition << ": a path that cannot be loaded";
        EXPECT_EQ(gPluginImportLog.loadCalls, 1) << edition << ": the path was tried once";
        EXPECT_EQ(gPluginImportLog.loadsSucceeded, 0) << edition << ": nothing was loaded";
        EXPECT_EQ(gPluginImportLog.freeCalls, 0) << edition << ": nothing to release, no FreeLibrary";
    }
}

// The module loads but lacks one name, so this reaches the binding step that the unloadable path
// never gets to. The English edition answers 0 and the Japanese one 1, yet both must give the
// module back.
TEST(WineSpine, HostLackingGetFaceVisibleIsRefusedOnlyByTheEnglishEdition) {
    struct Case {
        const char* edition;
        int accepted;
    };
    for (const Case& c : {Case{"en", 0}, Case{"ja", 1}}) {
        const PluginModule& plugin = WineEdition(c.edition);
        ASSERT_NE(plugin.module, nullptr) << "the " << c.edition << " edition is built";
        ResetPluginImportLog();
        EXPECT_EQ(plugin.init(WineLackingHostPath().c_str()), c.accepted)
            << c.edition << ": a host without MQObj_GetFaceVisible";
        // A successful load shows that a refusal comes from the missing name and not from the
        // path.
        EXPECT_EQ(gPluginImportLog.loadsSucceeded, 1) << c.edition << ": the host module was loaded";
        // This stops the test when nothing was released, because the next check reads the first
        // entry of the freed list.
        ASSERT_EQ(gPluginImportLog.freeCalls, 1) << c.edition << ": and released once";
        EXPECT_EQ(gPluginImportLog.freedModules[0], gPluginImportLog.loadedModules[0])
            << c.edition << ": the module released is the one loaded";
    }
}

// The module named here is the running program itself. Windows counts loads per module, so the
// release only takes back the plug-in's own reference; the program stays mapped and the bound
// addresses stay usable.
TEST(WineSpine, SuccessfulBindingReleasesTheHostModuleAsOftenAsItLoadedIt) {
    for (const char* edition : {"en", "ja"}) {
        const PluginModule& plugin = WineEdition(edition);
        ASSERT_NE(plugin.module, nullptr) << "the " << edition << " edition is built";
        ResetPluginImportLog();
        EXPECT_EQ(plugin.init(WineHostModulePath().c_str()), 1) << edition << ": this program exports every name";
        EXPECT_EQ(gPluginImportLog.loadsSucceeded, 1) << edition << ": loaded once";
        ASSERT_EQ(gPluginImportLog.freeCalls, 1) << edition << ": released once";
        EXPECT_EQ(gPluginImportLog.freedModules[0], gPluginImportLog.loadedModules[0]) << edition << ": the same module";
    }
}

TEST(WineSpine, MenuEntriesInBothEditions) {
    struct Case {
        const char* edition;
        const char* entries[3];
    };
    const Case cases[] = {
        {"en", {"Local Vossimer（Dialog）", "Local Vossimer（Simple）", "Local Vossimer（Center）"}},
        {"ja", {"ローカルVossimer（Dialog）", "ローカルVossimer（Simple）", "ローカルVossimer（Center）"}},
    };
    for (const Case& c : cases) {
        const PluginModule& plugin = WineEdition(c.edition);
        ASSERT_NE(plugin.module, nullptr) << "the " << c.edition << " edition is built";
        // The indexes -1 and 3 lie just outside the valid range 0 to 2, and both must give null
        // instead of text.
        EXPECT_EQ(plugin.enumString(-1), nullptr) << c.edition << ": no entry before 0";
        EXPECT_EQ(plugin.enumString(3), nullptr) << c.edition << ": the list ends after three";
        for (int index = 0; index < 3; ++index) {
            const char* text = plugin.enumString(index);
            ASSERT_NE(text, nullptr) << c.edition << ": entry " << index;
            // The entries come as code page 932 bytes in both editions; even the English ones hold
            // full-width parentheses. They are converted to UTF-8 to match the literals above.
            EXPECT_EQ(Utf8FromCodePage932(text), c.entries[index]) << c.edition << ": entry " << index;
        }
    }
}

// The scene has no current object, so entries 0 to 2 would show a warning on it. Empty boxes and
// calls at index 3 show that the index is rejected before the common checks begin.
TEST(WineSpine, MenuIndexOutsideTheListCallsNothingAndShowsNothing) {
    for (const char* edition : {"en", "ja"}) {
        const WineRun run = RunWineMenu(edition, kNoCurrentScene, 3);
        EXPECT_EQ(run.record.result, 0) << edition << ": index 3 gives 0";
        EXPECT_TRUE(run.output["calls"].empty()) << edition << ": no host call, got " << run.output["calls"].dump();
        EXPECT_TRUE(run.output["boxes"].empty()) << edition << ": no box";
        EXPECT_TRUE(run.output["dialog"].is_null()) << edition << ": no dialog";
    }
}

TEST(WineSpine, CommonChecksShowTheirWarningOverTheHostWindow) {
    struct Case {
        const char* edition;
        const char* scene;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"en", kEmptyScene, "Local Vossimer", "No objects"},
        {"en", kNoCurrentScene, "Local Vossimer", "No current object"},
        {"ja", kEmptyScene, "ローカルVossimer", "オブジェクトが1つも有りません。"},
        {"ja", kNoCurrentScene, "ローカルVossimer", "カレントオブジェクトが有りません。"},
    };
    for (const Case& c : cases) {
        // Every menu entry runs on each case, twelve runs in all, since the same warning must
        // appear whichever command was chosen.
        for (int menu = 0; menu < 3; ++menu) {
            const WineRun run = RunWineMenu(c.edition, c.scene, menu);
            const std::string where = std::string(c.edition) + ", menu " + std::to_string(menu) + ", " + c.text;
            EXPECT_EQ(run.record.result, 0) << where << ": the command stops";
            // The run is const, and indexing a const JSON array past its end is undefined, so the
            // test must stop here unless the box exists.
            ASSERT_EQ(run.output["boxes"].size(), 1u) << where << ": one box, got " << run.output["boxes"].dump();
            const nlohmann::json& box = run.output["boxes"][0];
            EXPECT_EQ(box["caption"], c.caption) << where << ": caption read back from the window";
            EXPECT_EQ(box["text"], c.text) << where << ": text read back from the window";
            EXPECT_EQ(box["type"], 0x30) << where << ": warning icon, OK";
            EXPECT_EQ(box["ownedByHost"], true) << where << ": owned by the host's window";
            EXPECT_EQ(box["answer"], "ok") << where << ": closed with OK";
            ASSERT_FALSE(run.output["calls"].empty()) << where << ": the host was asked";
            // Only the first host call is pinned; the calls after it may change without failing
            // this test.
            EXPECT_EQ(run.output["calls"][0]["function"], "MQDoc_Compact") << where << ": compacted first";
            EXPECT_TRUE(run.output["errors"].empty()) << where << ": no refused call, got " << run.output["errors"];
        }
    }
}

}  // namespace
