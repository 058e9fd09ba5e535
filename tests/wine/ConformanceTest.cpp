// The checks a host makes of a plug-in before it trusts it, through the real
// DLLs of both editions under Wine: loading and unloading, initialising
// twice, the exports in any order before MQInit, menu entries over and over
// on changing documents, and the caller's floating-point settings and C
// locale left as they were by every export.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/program/Win32ExportProbe.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/session/HostSession.h"
#include "plugin/Exports.h"
#include "tests/wine/WineHost.h"

namespace {

// What each edition answers, UTF-8.
struct EditionFacts {
    // Selects the DLL to copy and becomes part of the copy's file name. The rows of kEditions are
    // filled by position, so the order of these fields matters.
    const char* edition;
    unsigned int interfaceVersion;  // MQCheckVersion for kDefaultHostVersion
    // Compared as a prefix only, so whatever follows it in the DLL's display name is left
    // unchecked.
    const char* namePrefix;         // the display name up to the notice of the author
    // Indexed by the menu constants such as kCenterEntry, so the order must match theirs. The DLL
    // answers in code page 932, and the tests convert to UTF-8 before comparing.
    const char* entries[3];         // the menu entries
    const char* done;               // the closing message of an aim
};

// clang-format off
const EditionFacts kEditions[] = {
    {"en", 0x311, "Local Vossimer ver.3.12 (en 1.1)    ",
     {"Local Vossimer（Dialog）", "Local Vossimer（Simple）", "Local Vossimer（Center）"}, "Done"},
    {"ja", 0x249, "ローカルVossimer ver.3.12　　　　",
     {"ローカルVossimer（Dialog）", "ローカルVossimer（Simple）", "ローカルVossimer（Center）"},
     "ローカル座標を設定しました。"},
};
// clang-format on

// A private copy of an edition's DLL, loaded as a module of its own: fresh
// state whatever this process loaded before. Written by LoadEditionCopy.
struct EditionCopy {
    // Kept beside the module because the file can be deleted only after the module has been
    // unloaded.
    std::wstring path;    // the copy, in the temporary folder
    PluginModule plugin;  // its exports
};

// Copies dist/<edition>/Vossimer.dll to a name of this process in the
// temporary folder; 0 with the reason as a test failure.
int CopyEdition(const std::string& edition, const char* purpose, std::wstring* path) {
    // The counter separates copies within this process and the process id separates processes. The
    // distinct name matters: loading one path twice gives the same module with a higher reference
    // count, and both users would then share its global state.
    static int made = 0;
    wchar_t folder[MAX_PATH];
    // GetTempPathW returns 0 on failure. On success the folder ends in a backslash, which is why
    // the file name is appended below without a separator.
    if (GetTempPathW(MAX_PATH, folder) == 0) {
        ADD_FAILURE() << "the temporary folder is known";
        return 0;
    }
    *path = std::wstring(folder) + L"VossimerConformance-" + WideFromUtf8(edition) + L"-" + WideFromUtf8(purpose) +
            L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made) + L".dll";
    // The source directory comes from the build as a Unix path, so it is turned into the form
    // Windows calls accept under Wine before the edition's DLL is looked up.
    const std::string source = EditionPluginPath(WindowsPathFromUnix(VOSSIMER_SOURCE_DIR), edition);
    // FALSE lets the copy overwrite an existing file, so a leftover from an earlier process that
    // happened to have the same id does not stop the test.
    if (CopyFileW(WideFromUtf8(source).c_str(), path->c_str(), FALSE)) return 1;
    ADD_FAILURE() << "the " << edition << " edition is built and can be copied: " << source;
    return 0;
}

// A fresh copy of the edition, loaded; 0 with the reason as a test failure.
int LoadEditionCopy(const std::string& edition, const char* purpose, EditionCopy* copy) {
    if (!CopyEdition(edition, purpose, &copy->path)) return 0;
    std::string error;
    // On success the caller owns both the module and the file and must hand them to
    // UnloadEditionCopy. If loading fails the file is deleted here, so a caller that stops at its
    // ASSERT has nothing to release.
    if (LoadPluginModule(Utf8FromWide(copy->path), &copy->plugin, &error)) return 1;
    ADD_FAILURE() << "the copy of the " << edition << " edition loads: " << error;
    DeleteFileW(copy->path.c_str());
    return 0;
}

// The order matters: Windows does not delete a DLL file while it is loaded, so the module goes
// first. Resetting the struct drops the export pointers, which lead nowhere once the library is
// freed.
void UnloadEditionCopy(EditionCopy* copy) {
    if (copy->plugin.module) FreeLibrary(static_cast<HMODULE>(copy->plugin.module));
    copy->plugin = PluginModule();
    DeleteFileW(copy->path.c_str());
}

// Reads the file anew on each call, so callers can pass one document to a run and keep another as
// the "before" state. A read error is recorded as a test failure and the document is still
// returned; warnings are not reported.
HostDocument SceneFile(const char* name) {
    HostDocument document;
    std::string error;
    std::vector<std::string> warnings;
    const std::string text = ReadWineFile(WineSourcePath(std::string("examples/") + name));
    if (!ReadScene(text, HostNameFromUtf8, &document, &warnings, &error))
        ADD_FAILURE() << "examples/" << name << " reads: " << error;
    return document;
}

// Fixes the name conversion to KeepNameBytes for this file's comparisons. The leading :: names the
// two-argument function outside this namespace.
std::string SceneText(const HostDocument& document) { return ::SceneText(document, KeepNameBytes); }

// Parsed JSON lets a check compare one object or one vertex list by value, where the text could
// only be compared as a whole.
nlohmann::json SceneValue(const HostDocument& document) { return nlohmann::json::parse(SceneText(document)); }

std::vector<std::string> BoxTexts(const WineRun& run) {
    std::vector<std::string> texts;
    for (const BoxRecord& box : run.record.boxes) texts.push_back(box.text);
    return texts;
}

// All hundred rounds load the same file. That makes the lookup by path at the end of a round
// meaningful: if the DLL were still loaded, the next round would get the old module back with its
// old state.
TEST(Conformance, LoadAndUnloadAHundredTimesLeavesNoModule) {
    for (const EditionFacts& facts : kEditions) {
        SCOPED_TRACE(facts.edition);
        std::wstring path;
        ASSERT_TRUE(CopyEdition(facts.edition, "cycle", &path)) << "a copy to cycle";
        // Counted before the first load, as the base for the check after the loop. That check also
        // notices modules other than the DLL itself that a round might leave loaded.
        const int modulesBefore = LoadedModuleCount();
        ASSERT_GT(modulesBefore, 0) << "this process's modules can be listed";
        for (int round = 0; round < 100; ++round) {
            PluginModule plugin;
            std::string error;
            ASSERT_TRUE(LoadPluginModule(Utf8FromWide(path), &plugin, &error)) << "load " << round << ": " << error;
            EXPECT_EQ(plugin.checkVersion(kDefaultHostVersion), facts.interfaceVersion) << "round " << round;
            // The log is global and accumulates, so it is emptied in each round for the counts
            // below to describe this round's MQInit alone.
            ResetPluginImportLog();
            EXPECT_EQ(plugin.init(WineHostModulePath().c_str()), 1) << "round " << round << ": MQInit binds this program";
            EXPECT_EQ(gPluginImportLog.loadsSucceeded, 1) << "round " << round << ": the host module was loaded once";
            // Compares the two lists and not just their lengths, so releasing the wrong module
            // fails as well.
            EXPECT_EQ(gPluginImportLog.freedModules, gPluginImportLog.loadedModules)
                << "round " << round << ": and released once";
            // The text belongs to the DLL, so it has to be read and converted before FreeLibrary
            // takes the module out of memory.
            const char* entry = plugin.enumString(kCenterEntry);
            ASSERT_NE(entry, nullptr) << "round " << round << ": the Center entry";
            EXPECT_EQ(Utf8FromCodePage932(entry), facts.entries[kCenterEntry]) << "round " << round;
            // Success here only means the reference count went down. The lookup by path that
            // follows shows that it reached zero, which would not be so if something had loaded
            // the DLL a second time.
            ASSERT_TRUE(FreeLibrary(static_cast<HMODULE>(plugin.module))) << "round " << round << ": FreeLibrary";
            ASSERT_EQ(GetModuleHandleW(path.c_str()), nullptr)
                << "round " << round << ": the DLL is gone after its one FreeLibrary";
        }
        EXPECT_EQ(LoadedModuleCount(), modulesBefore) << "a hundred rounds leave no module behind";
        DeleteFileW(path.c_str());
    }
}

TEST(Conformance, SecondMQInitBindsAgainAndTheMenuStillRuns) {
    for (const EditionFacts& facts : kEditions) {
        SCOPED_TRACE(facts.edition);
        // Two separate modules are needed: one goes through MQInit twice, the other serves as the
        // reference, and neither sees the other's state.
        EditionCopy once, twice;
        ASSERT_TRUE(LoadEditionCopy(facts.edition, "once", &once)) << "a copy bound once";
        ASSERT_TRUE(LoadEditionCopy(facts.edition, "twice", &twice)) << "a copy bound twice";
        ASSERT_NE(twice.plugin.checkVersion(kDefaultHostVersion), 0u) << "the host's version is accepted";
        ResetPluginImportLog();
        EXPECT_EQ(twice.plugin.init(WineHostModulePath().c_str()), 1) << "the first MQInit";
        EXPECT_EQ(twice.plugin.init(WineHostModulePath().c_str()), 1) << "the second MQInit";
        // The log was reset once before both calls, so it holds the sum: one load for each MQInit.
        ASSERT_EQ(gPluginImportLog.loadsSucceeded, 2) << "each MQInit loaded the host module";
        ASSERT_EQ(gPluginImportLog.freedModules, gPluginImportLog.loadedModules)
            << "and released what it loaded, in order";

        WineScript script;
        script.answers = {"ok"};
        // The last argument is 0 because this copy has already been through MQInit by hand, and a
        // further call would spoil the comparison. The reference copy on the next line has not
        // been initialised yet and passes 1.
        const WineRun again = RunWineMenuWithPlugin(twice.plugin, SceneFile("dialog-line.json"), kSimpleEntry, script, 0);
        const WineRun single = RunWineMenuWithPlugin(once.plugin, SceneFile("dialog-line.json"), kSimpleEntry, script, 1);
        EXPECT_EQ(again.record.result, 1) << "the Simple command runs after two MQInit";
        EXPECT_EQ(BoxTexts(again), std::vector<std::string>{facts.done}) << "and closes with its message";
        EXPECT_TRUE(again.record.hostErrors.empty()) << "the runner found no fault";
        EXPECT_TRUE(again.output["errors"].empty()) << "no refused host call: " << again.output["errors"].dump();
        // Both results are read from the WineRun values, because the global session holds only the
        // document of the run made last.
        EXPECT_EQ(again.output["scene"], single.output["scene"]) << "the same document as after a single MQInit";
        EXPECT_EQ(again.output["calls"], single.output["calls"]) << "through the same host calls";
        UnloadEditionCopy(&once);
        UnloadEditionCopy(&twice);
    }
}

// One of the exports that need no MQInit, called as the host may call it.
enum EarlyExport { CheckVersionExport, GetIdExport, GetNameExport, GetTypeExport, EnumStringExport };

// Calls one export and checks its answers against the edition's; the
// pointers handed out must stay the same from call to call.
void CallEarlyExport(EarlyExport which, const PluginModule& plugin, const EditionFacts& facts, const char** nameSeen,
                     const char* (&entriesSeen)[3], const std::string& where) {
    // The ASSERT checks in these cases leave only this function, so the caller goes on with its
    // next export. Running through all five cases once makes eleven calls into the plug-in, a
    // number the floating-point test relies on.
    switch (which) {
        case CheckVersionExport:
            EXPECT_EQ(plugin.checkVersion(kDefaultHostVersion), facts.interfaceVersion) << where << ": a recent host";
            EXPECT_EQ(plugin.checkVersion(0), 0u) << where << ": host version 0 is refused";
            // The largest unsigned value would be -1 if the plug-in compared versions as signed
            // numbers, and would then be refused like an old host. Together with 0 it covers both
            // ends of the range.
            EXPECT_EQ(plugin.checkVersion(0xFFFFFFFFu), facts.interfaceVersion) << where << ": the largest version";
            break;
        case GetIdExport: {
            unsigned int product = 0, entry = 0;
            plugin.getId(&product, &entry);
            EXPECT_EQ(product, kPluginIdProduct) << where << ": first identifier";
            EXPECT_EQ(entry, kPluginIdEntry) << where << ": second identifier";
            break;
        }
        case GetNameExport: {
            const char* name = plugin.getName();
            ASSERT_NE(name, nullptr) << where << ": a display name";
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // name begins with the prefix.
            EXPECT_EQ(Utf8FromCodePage932(name).rfind(facts.namePrefix, 0), 0u) << where << ": the edition's name";
            // The first call stores the pointer and later calls compare against it. Both sides are
            // const char*, so EXPECT_EQ compares addresses: equal text in a new buffer would fail.
            if (!*nameSeen) *nameSeen = name;
            EXPECT_EQ(name, *nameSeen) << where << ": the same text every time";
            break;
        }
        case GetTypeExport: EXPECT_EQ(plugin.getType(), kPluginTypeObject) << where << ": an object plug-in"; break;
        case EnumStringExport:
            // The valid indices are 0 to 2, so -1 and 3 are the nearest values outside on either
            // side and must give a null pointer.
            EXPECT_EQ(plugin.enumString(-1), nullptr) << where << ": nothing before entry 0";
            EXPECT_EQ(plugin.enumString(3), nullptr) << where << ": nothing after entry 2";
            for (int index = 0; index < 3; ++index) {
                const char* text = plugin.enumString(index);
                ASSERT_NE(text, nullptr) << where << ": entry " << index;
                EXPECT_EQ(Utf8FromCodePage932(text), facts.entries[index]) << where << ": entry " << index;
                // One remembered address for each entry, filled on first sight. The caller keeps
                // the array between calls, which extends the check over all its orders and passes.
                if (!entriesSeen[index]) entriesSeen[index] = text;
                EXPECT_EQ(text, entriesSeen[index]) << where << ": entry " << index << " is the same text every time";
            }
            break;
    }
}

TEST(Conformance, ExportsBeforeMQInitInEveryOrderAnswerTheSameAndCallNothing) {
    for (const EditionFacts& facts : kEditions) {
        SCOPED_TRACE(facts.edition);
        EditionCopy copy;
        ASSERT_TRUE(LoadEditionCopy(facts.edition, "early", &copy)) << "a copy never bound";
        // The session's logs are global and may hold calls from tests that ran earlier in this
        // process. Without clearing them, the checks for emptiness below could fail for reasons
        // outside this test.
        gHostSession.calls.clear();
        gHostSession.errors.clear();
        ResetPluginImportLog();
        const char* nameSeen = nullptr;
        const char* entriesSeen[3] = {nullptr, nullptr, nullptr};
        // Listed in ascending enum order on purpose: next_permutation stops when it wraps round to
        // the sorted order, so only a sorted start visits all 5! = 120 orders.
        std::vector<EarlyExport> order = {CheckVersionExport, GetIdExport, GetNameExport, GetTypeExport, EnumStringExport};
        int permutation = 0;
        do {
            // The second pass lets each export also run after all the others, including those that
            // come later in the current order.
            for (int pass = 0; pass < 2; ++pass) {
                for (EarlyExport which : order) {
                    CallEarlyExport(which, copy.plugin, facts, &nameSeen, entriesSeen,
                                    "order " + std::to_string(permutation) + ", export " + std::to_string(which));
                }
            }
            ++permutation;
        } while (std::next_permutation(order.begin(), order.end()));
        EXPECT_EQ(permutation, 120) << "every order of the five was tried";
        EXPECT_TRUE(gHostSession.calls.empty()) << "no host function was called";
        EXPECT_TRUE(gHostSession.errors.empty()) << "no host call was refused";
        EXPECT_EQ(gPluginImportLog.loadCalls, 0) << "no module was loaded";
        EXPECT_EQ(gPluginImportLog.freeCalls, 0) << "no module was released";
        EXPECT_TRUE(gPluginImportLog.boxes.empty()) << "no box was shown";

        // Binding comes only after the checks that nothing was called or loaded, as MQInit itself
        // loads the host module. The calls that follow use the same remembered pointers, so the
        // texts must keep their addresses across MQInit too.
        EXPECT_EQ(copy.plugin.init(WineHostModulePath().c_str()), 1) << "MQInit binds afterwards";
        for (EarlyExport which : order)
            CallEarlyExport(which, copy.plugin, facts, &nameSeen, entriesSeen, "after MQInit");
        UnloadEditionCopy(&copy);
    }
}

// What a run must leave behind, whatever earlier runs of the same loaded
// plug-in carried over.
enum RunCheck {
    Refused,  // result 0, the document exactly as it was
    Same,     // exactly what a single run in a fresh copy gives: the carried orientation plays no part
    Aimed,    // the local +Y axis as a fresh copy aims it, the global position kept
};

// Where the vertices of an aimed object must be.
enum ShapeCheck {
    NoShape,    // not an aim
    WorldKept,  // where they were: the Simple command turns the frame alone
    LocalKept,  // at the same coordinates in the turned frame: the Dialog command's Transform at depth 0
    NotChecked,  // a child under a non-uniformly scaled parent: Transform follows the composed frame, not the host's sheared one
};

// One step of the repeated runs.
struct RepeatStep {
    const char* scene;                       // a file of examples/
    int menu;                                // the entry
    std::vector<std::string> answers;        // the boxes' answers
    // Left empty in the steps whose command is not the Dialog one.
    std::vector<std::string> dialogActions;  // the options dialog's
    int result;                              // MQModifyObject's
    // For the Center command this is 2 when the question is answered with "yes" or "no", as a
    // closing message follows, and 1 after "cancel". A dialog that is cancelled shows no box at
    // all, so its "ok" answer goes unused.
    size_t boxCount;                         // boxes shown
    RunCheck check;                          // what else must hold
    ShapeCheck shape;                        // and of the vertices
};

// clang-format off
const RepeatStep kRepeatSteps[] = {
    {"dialog-line.json", kDialogEntry, {"ok"}, {"ok"}, 1, 1, Aimed, LocalKept},
    {"dialog-gravity.json", kCenterEntry, {"yes", "ok"}, {}, 1, 2, Same, NoShape},
    {"dialog-face.json", kSimpleEntry, {"ok"}, {}, 1, 1, Aimed, WorldKept},
    {"empty.json", kDialogEntry, {"ok"}, {"ok"}, 0, 1, Refused, NoShape},
    {"dialog-mirror.json", kDialogEntry, {"ok"}, {"ok"}, 1, 1, Same, NoShape},
    {"hierarchy.json", kSimpleEntry, {"ok"}, {}, 1, 1, Aimed, WorldKept},
    {"dialog-mirror.json", kSimpleEntry, {"ok"}, {}, 0, 1, Refused, NoShape},
    {"dialog-mirror.json", kDialogEntry, {"ok"}, {"cancel"}, 0, 0, Refused, NoShape},
    {"dialog-gravity.json", kCenterEntry, {"cancel"}, {}, 0, 1, Refused, NoShape},
    {"no-current.json", kCenterEntry, {"ok"}, {}, 0, 1, Refused, NoShape},
    {"dialog-gravity.json", kDialogEntry, {"ok"}, {"ok"}, 1, 1, Aimed, LocalKept},
    {"hierarchy.json", kCenterEntry, {"no", "ok"}, {}, 1, 2, Same, NoShape},
    {"dialog-line.json", kDialogEntry, {"ok"}, {"esc"}, 0, 0, Refused, NoShape},
    {"hierarchy.json", kDialogEntry, {"ok"}, {"ok"}, 1, 1, Aimed, NotChecked},
};
// clang-format on

// A point as a row vector times an affine matrix of the host.
Point3 Transformed(const Point3& p, const HostMatrix& m) {
    // The translation sits in m[12] to m[14], as usual for row vectors: with an identity matrix
    // but m[12] = 5, the point (1, 2, 3) becomes (6, 2, 3). The sums are formed in double and
    // rounded to float once, at the end.
    const double x = p.x, y = p.y, z = p.z;
    return {static_cast<float>(x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12]),
            static_cast<float>(x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13]),
            static_cast<float>(x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14])};
}

// The current object's global +Y axis, of unit length.
Point3 GlobalYAxis(const HostDocument& document) {
    // With row vectors, the point (0, 1, 0) picks out the second row, so m[4] to m[6] are the
    // direction of the local Y axis in global space. The document must have a current object.
    const HostMatrix g = HostGlobalMatrix(document, document.current);
    // Dividing by the length removes the object's scaling, so only directions are compared. An
    // axis scaled to zero has no direction, and the division would not give a usable result.
    const double length = std::sqrt(g.m[4] * g.m[4] + g.m[5] * g.m[5] + g.m[6] * g.m[6]);
    return {static_cast<float>(g.m[4] / length), static_cast<float>(g.m[5] / length), static_cast<float>(g.m[6] / length)};
}

// The current object's vertices in its own frame.
std::vector<Point3> LocalVertices(const HostDocument& document) {
    // Stored vertices are in global coordinates, so the inverse of the object's global matrix
    // brings them into its own frame. This needs a current object whose matrix can be inverted.
    const HostMatrix inverse = HostInverse(HostGlobalMatrix(document, document.current));
    std::vector<Point3> local;
    for (const Point3& p : document.objects[document.current]->vertices) local.push_back(Transformed(p, inverse));
    return local;
}

void ExpectNear(const Point3& actual, const Point3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ", x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ", y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << ", z";
}

// Checks an aim against the fresh copy's aim of the same scene.
void ExpectAimedLike(const HostDocument& before, const HostDocument& after, const HostDocument& fresh, ShapeCheck shape,
                     const std::string& where) {
    // Only the Y axis is compared with the fresh copy, not the whole rotation. The turn about that
    // axis may differ, because a plug-in that has already run carries an orientation over from
    // earlier runs.
    ExpectNear(GlobalYAxis(after), GlobalYAxis(fresh), 1e-5f, where + ": the local +Y axis as a fresh copy aims it");
    // The position is checked against the scene before the run and not against the fresh copy: an
    // aim turns the object but must leave its origin, m[12] to m[14], in place.
    const HostMatrix globalBefore = HostGlobalMatrix(before, before.current);
    const HostMatrix globalAfter = HostGlobalMatrix(after, after.current);
    ExpectNear(Point3{static_cast<float>(globalAfter.m[12]), static_cast<float>(globalAfter.m[13]),
                      static_cast<float>(globalAfter.m[14])},
               Point3{static_cast<float>(globalBefore.m[12]), static_cast<float>(globalBefore.m[13]),
                      static_cast<float>(globalBefore.m[14])},
               1e-5f, where + ": the global position is kept");
    const HostObject& objectBefore = *before.objects[before.current];
    const HostObject& objectAfter = *after.objects[after.current];
    // An ASSERT, because the loop for LocalKept below indexes the vertices after the run by the
    // count from before it.
    ASSERT_EQ(objectAfter.vertices.size(), objectBefore.vertices.size()) << where << ": the same vertices";
    // Exact equality is right here: the command is not meant to touch the vertices, so no rounding
    // can enter.
    if (shape == WorldKept) {
        EXPECT_EQ(SceneValue(after)["objects"][after.current]["vertices"], SceneValue(before)["objects"][before.current]["vertices"])
            << where << ": the vertices stay where they were";
    }
    if (shape == LocalKept) {
        // Each list is expressed in its own frame, the old one and the turned one. If the vertices
        // turned along with the object, the two agree, apart from rounding in the inverse and the
        // products, hence the tolerance.
        const std::vector<Point3> shapeBefore = LocalVertices(before);
        const std::vector<Point3> shapeAfter = LocalVertices(after);
        for (size_t i = 0; i < shapeBefore.size(); ++i) {
            ExpectNear(shapeAfter[i], shapeBefore[i], 1e-4f,
                       where + ": vertex " + std::to_string(i) + " keeps its coordinates in the turned frame");
        }
    }
    // The current object is skipped since its rotation is meant to change. The others are compared
    // by their stored values, exactly.
    for (size_t i = 0; i < before.objects.size(); ++i) {
        if (static_cast<int>(i) == before.current) continue;
        EXPECT_EQ(SceneValue(after)["objects"][i], SceneValue(before)["objects"][i])
            << where << ": object " << i << " is not the current one and stays as it was";
    }
}

TEST(Conformance, MenuEntriesRunOverAndOverOnChangingDocuments) {
    for (const EditionFacts& facts : kEditions) {
        SCOPED_TRACE(facts.edition);
        // Each step once in a fresh copy: the plug-in as the host first loads it.
        std::vector<WineRun> fresh;
        // The documents are kept as well as the runs, because ExpectAimedLike needs real matrices
        // to work with and the next run replaces the session's document.
        std::vector<HostDocument> freshDocuments;
        for (const RepeatStep& step : kRepeatSteps) {
            EditionCopy copy;
            ASSERT_TRUE(LoadEditionCopy(facts.edition, "fresh", &copy)) << "a fresh copy for " << step.scene;
            WineScript script;
            script.answers = step.answers;
            script.dialogActions = step.dialogActions;
            fresh.push_back(RunWineMenuWithPlugin(copy.plugin, SceneFile(step.scene), step.menu, script, 1));
            // Moved out straight after the run, while the session still holds this step's result.
            // The index stays in step with the list of runs and with kRepeatSteps.
            freshDocuments.push_back(std::move(gHostSession.document));
            UnloadEditionCopy(&copy);
        }

        EditionCopy copy;
        ASSERT_TRUE(LoadEditionCopy(facts.edition, "repeat", &copy)) << "the copy that runs every step";
        std::string settings;
        // One folder serves all runs of this copy, so settings that one run leaves on disk are
        // there for the next. The fresh runs above are not given this folder.
        ASSERT_TRUE(MakeSettingsFolder(&settings)) << "one settings folder for every run";
        const size_t stepCount = sizeof kRepeatSteps / sizeof kRepeatSteps[0];
        // Three rounds of 14 steps make 42 runs. Run 14 is step 0 again, now directly after step
        // 13, so the first step is also tried on the state left by the last one.
        for (size_t run = 0; run < 3 * stepCount; ++run) {
            const RepeatStep& step = kRepeatSteps[run % stepCount];
            const std::string where =
                "run " + std::to_string(run) + ", " + step.scene + ", menu " + std::to_string(step.menu);
            // Read separately from the document given to the run, which is consumed and changed
            // there.
            const HostDocument before = SceneFile(step.scene);
            WineScript script;
            script.answers = step.answers;
            script.dialogActions = step.dialogActions;
            script.settingsDir = settings;
            const WineRun result = RunWineMenuWithPlugin(copy.plugin, SceneFile(step.scene), step.menu, script, 1);
            const WineRun& single = fresh[run % stepCount];
            EXPECT_EQ(result.record.result, step.result) << where << ": the command's result";
            // The fresh run serves as the reference for the checks below, so its own result is
            // checked first; otherwise two equally wrong runs would agree.
            EXPECT_EQ(single.record.result, step.result) << where << ": and a fresh copy's";
            EXPECT_EQ(result.record.boxes.size(), step.boxCount) << where << ": boxes " << result.output["boxes"].dump();
            EXPECT_EQ(BoxTexts(result), BoxTexts(single)) << where << ": the boxes a fresh copy shows";
            EXPECT_TRUE(result.record.hostErrors.empty()) << where << ": the runner found no fault";
            EXPECT_TRUE(result.output["errors"].empty())
                << where << ": no refused host call " << result.output["errors"];
            switch (step.check) {
                case Refused:
                    EXPECT_EQ(SceneText(gHostSession.document), SceneText(before)) << where << ": the document as it was";
                    break;
                case Same:
                    EXPECT_EQ(result.output["scene"], single.output["scene"]) << where << ": the fresh copy's document";
                    break;
                case Aimed:
                    ExpectAimedLike(before, gHostSession.document, freshDocuments[run % stepCount], step.shape, where);
                    break;
            }
        }
        RemoveSettingsFolder(settings);
        UnloadEditionCopy(&copy);
    }
}

TEST(Conformance, EveryExportLeavesTheCallersFloatSettingsAndLocaleAndComputesAsUnderDefaults) {
    // The probe's state is global, so it starts from a new value. The usual settings must be
    // recorded before anything is changed, as they are what the test restores and compares with at
    // its end.
    gExportProbe = ExportProbe();
    gExportProbe.usual = ReadCallerEnvironment();
    ASSERT_TRUE(UnusualCallerEnvironment(&gExportProbe.unusual)) << "Wine knows the locale " << kUnusualLocale;
    SetCallerEnvironment(gExportProbe.unusual);
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',') << "whose decimal point is a comma";
    // Reads back what actually took effect, as a setting could be ignored without an error. The
    // program's own settings return right after, and the two register checks work on this saved
    // reading.
    const CallerEnvironment set = ReadCallerEnvironment();
    SetCallerEnvironment(gExportProbe.usual);
    ASSERT_EQ(set.x87, kUnusualX87) << "the unusual x87 control word takes";
    ASSERT_EQ(set.mxcsr, kUnusualMxcsr) << "the unusual MXCSR takes";

    for (const EditionFacts& facts : kEditions) {
        SCOPED_TRACE(facts.edition);
        EditionCopy usual, unusual;
        ASSERT_TRUE(LoadEditionCopy(facts.edition, "usual", &usual)) << "a copy called under this program's settings";
        // The DLL's entry point runs under the host's settings too.
        ASSERT_TRUE(Probed("DllMain at load", [&] { return LoadEditionCopy(facts.edition, "unusual", &unusual); }))
            << "a copy loaded and called under unusual settings";
        // The wrapped exports stand in for the real ones in all later calls. The original in the
        // unusual copy is still needed for unloading at the end.
        const PluginModule probed = ProbedPlugin(unusual.plugin);
        // Reset after the load, which also went through the probe, so that the count below covers
        // only the exports called from here on.
        gExportProbe.calls = 0;
        const char* entriesSeen[3] = {nullptr, nullptr, nullptr};
        const char* nameSeen = nullptr;
        for (EarlyExport which : {CheckVersionExport, GetIdExport, GetNameExport, GetTypeExport, EnumStringExport}) {
            CallEarlyExport(which, probed, facts, &nameSeen, entriesSeen, "under unusual settings");
        }
        EXPECT_EQ(probed.init(WineHostModulePath().c_str()), 1) << "MQInit under unusual settings";
        // The sum is three MQCheckVersion calls, one each for the identifiers, the name and the
        // type, five for the menu texts (-1, 3, 0, 1 and 2) and one MQInit: 3 + 3 + 5 + 1 = 12.
        EXPECT_EQ(gExportProbe.calls, 12) << "every export but MQModifyObject went through the probes";

        for (const RepeatStep& step : kRepeatSteps) {
            const std::string where = std::string(step.scene) + ", menu " + std::to_string(step.menu);
            WineScript script;
            script.answers = step.answers;
            script.dialogActions = step.dialogActions;
            const int callsBefore = gExportProbe.calls;
            // Both copies run the same steps in the same order, so they carry the same orientation
            // from step to step. That is why whole scenes can be compared exactly here, even for
            // aims.
            const WineRun expected = RunWineMenuWithPlugin(usual.plugin, SceneFile(step.scene), step.menu, script, 1);
            const WineRun run = RunWineMenuWithPlugin(probed, SceneFile(step.scene), step.menu, script, 1);
            // The reference run uses the unwrapped exports and adds nothing to the count, so all
            // three calls come from the probed run.
            EXPECT_EQ(gExportProbe.calls, callsBefore + 3) << where << ": MQCheckVersion, MQInit, MQModifyObject probed";
            EXPECT_EQ(run.record.result, step.result) << where << ": the command's result";
            EXPECT_EQ(run.record.result, expected.record.result) << where << ": as under this program's settings";
            EXPECT_EQ(BoxTexts(run), BoxTexts(expected)) << where << ": the same boxes";
            EXPECT_EQ(run.output["calls"], expected.output["calls"])
                << where << ": the same host calls with the same floats, bit for bit";
            EXPECT_EQ(run.output["scene"], expected.output["scene"]) << where << ": the same document, bit for bit";
            EXPECT_TRUE(run.record.hostErrors.empty()) << where << ": the runner found no fault";
        }
        // Unloading runs the DLL's entry point once more, so it is probed like the loading was.
        // The lambda returns 0 only because Probed passes on a result; here it is ignored.
        Probed("DllMain at unload", [&] {
            UnloadEditionCopy(&unusual);
            return 0;
        });
        // Gathers the faults of all calls into one text, so that a single failure message lists
        // every export that changed something.
        std::string faults;
        for (const ProbeFault& fault : gExportProbe.faults) faults += "\n  " + fault.text;
        EXPECT_TRUE(gExportProbe.faults.empty()) << "every export leaves the caller's settings as it found them:" << faults;
        // Emptied for the next edition, which would otherwise report this one's faults again.
        gExportProbe.faults.clear();
        UnloadEditionCopy(&usual);
    }
    // The comparison uses the described text, so a failure shows readable settings. It covers the
    // whole test, including the runs made between the probed calls.
    const CallerEnvironment end = ReadCallerEnvironment();
    EXPECT_EQ(DescribeEnvironment(end), DescribeEnvironment(gExportProbe.usual)) << "the test ends as it began";
}

}  // namespace
