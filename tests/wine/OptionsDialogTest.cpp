// The options dialog through the real DLL of each edition under Wine: the
// controls as the real dialog sets them, its refusals, its ends, and the
// settings file it leaves, with the bundled host's automation pressing the
// buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "tests/DialogControls.h"
#include "tests/wine/WineHost.h"

namespace {

// Runs the options dialog from start to end and checks what it showed and what it left behind.
// Each test builds a HostDocument and passes it to the fixture's Run with a list of actions; Run
// returns the record of the dialog, the message boxes and the result. All runs within one test
// share the fixture's folder, so a settings file left by one run is what the next one opens with.
// The recorded controls show the dialog as it opened, before the actions. The boxes here are the
// ones checked when the file holds no values.
const std::set<int> kDefaultBoxes = {IDC_CHECK_TRANSFORM, IDC_CHECK_MIRROR_X, IDC_CHECK_ROTATE};  // Transform, X, Rotate

// A cube of side 2 around (x, 0, 0), its six faces as quadrilaterals.
HostObject* AddCube(HostDocument* document, const std::string& name, float x) {
    // The document owns the cube through a smart pointer, so the returned pointer outlives growth
    // of the list but not the document.
    document->objects.emplace_back(new HostObject);
    HostObject* cube = document->objects.back().get();
    cube->name = name;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Vertex 6 is
        // binary 110 and lies at (x - 1, 1, 1).
        cube->vertices.edit().push_back({x + ((i & 1) ? 1.0f : -1.0f), (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    }
    // The sides in order: z -1, z +1, y -1, y +1, x -1, x +1. Selecting face 1 therefore means the
    // z +1 side.
    cube->faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return cube;
}

// `count` cubes named o0, o1, ... with the current object `current`.
HostDocument Cubes(int count, int current) {
    HostDocument document;
    // Centres are at x 5, 8, 11 and so on. With side 2 the first cube spans 4 to 6 and the second
    // 7 to 9, so they don't touch and none is centred on the origin.
    for (int i = 0; i < count; ++i) AddCube(&document, "o" + std::to_string(i), 3.0f * i + 5.0f);
    document.current = current;
    return document;
}

// Tests compare the whole set, so a control that is disabled unexpectedly fails them just as one
// that is wrongly enabled does.
std::set<int> Disabled(const DialogRecord& dialog) {
    std::set<int> ids;
    for (const ControlRecord& c : dialog.controls) {
        if (!c.enabled) ids.insert(c.id);
    }
    return ids;
}

// Holds check boxes and radio buttons together; an exact comparison thus also shows that no second
// radio is checked.
std::set<int> Checked(const DialogRecord& dialog) {
    std::set<int> ids;
    for (const ControlRecord& c : dialog.controls) {
        if (c.checked) ids.insert(c.id);
    }
    return ids;
}

// Takes the set by value, so kDefaultBoxes itself is not changed.
std::set<int> With(std::set<int> ids, int id) {
    ids.insert(id);
    return ids;
}

// A settings folder of the test's own, so that the file can be read after
// the run; removed with the fixture.
class OptionsDialogUnderWine : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeSettingsFolder(&folder)) << "a settings folder";
        // The folder comes with its Object subfolder, but the file doesn't exist until a run or
        // WriteSettings creates it.
        file = folder + "\\Object\\Vossimer.ini";
    }

    void TearDown() override { RemoveSettingsFolder(folder); }

    // Takes the document by value and moves it on, so callers set up the selection beforehand.
    // Host errors are checked with EXPECT, since ASSERT can't be used in a function that returns a
    // value.
    WineRun Run(HostDocument document, const std::vector<std::string>& actions) {
        WineScript script;
        script.dialogActions = actions;
        script.settingsDir = folder;
        WineRun run = RunWineMenuOnDocument(GetParam(), std::move(document), kDialogEntry, script);
        EXPECT_TRUE(run.record.hostErrors.empty())
            << "the host carried out the script: " << (run.record.hostErrors.empty() ? "" : run.record.hostErrors[0]);
        return run;
    }

    // Replaces any earlier file in full and writes the bytes unchanged, so callers spell out the
    // \r\n. A failed ASSERT leaves this function but not the test that called it.
    void WriteSettings(const std::string& bytes) {
        HANDLE handle = CreateFileW(WideFromUtf8(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "the settings file can be prepared";
        DWORD written = 0;
        WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        // Closed before the count is checked, because a failed ASSERT returns at once. The file
        // was opened without sharing, so a handle left open would keep the DLL from opening it.
        CloseHandle(handle);
        ASSERT_EQ(written, bytes.size()) << "the prepared settings were written";
    }

    std::string folder;
    std::string file;
};

struct OpeningCase {
    const char* name;
    int objects;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*select)(HostObject* first);
    int radio;               // checked at opening
    std::set<int> disabled;  // every control disabled at opening
};

// clang-format off
const OpeningCase kOpeningCases[] = {
    {"nothing selected", 3, [](HostObject*) {}, IDC_RADIO_MIRROR,
     {IDC_RADIO_CENTER_OF_GRAVITY, IDC_RADIO_LINE, IDC_RADIO_FACE, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE,
      IDC_CHECK_SIZE}},
    {"one vertex", 3, [](HostObject* o) { o->selectedVertices = {6}; }, IDC_RADIO_CENTER_OF_GRAVITY,
     {IDC_CHECK_MOVE, IDC_RADIO_LINE, IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z,
      IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
    {"a line", 3, [](HostObject* o) { o->selectedLines = {{0, 0}}; }, IDC_RADIO_LINE,
     {IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE,
      IDC_CHECK_SIZE}},
    {"a quadrilateral", 3, [](HostObject* o) { o->selectedFaces = {1}; }, IDC_RADIO_FACE,
     {IDC_RADIO_LINE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE,
      IDC_CHECK_SIZE}},
    {"six vertices", 3, [](HostObject* o) { o->selectedVertices = {0, 1, 2, 3, 4, 5}; }, IDC_RADIO_CENTER_OF_GRAVITY,
     {IDC_CHECK_MOVE, IDC_RADIO_LINE, IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z,
      IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
    {"one object", 1, [](HostObject* o) { o->selectedLines = {{0, 0}}; }, IDC_RADIO_LINE,
     {IDC_RADIO_ANOTHER_LOCAL, IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z,
      IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
};
// clang-format on

TEST_P(OptionsDialogUnderWine, OpensWithTheRealControlsSetBySelectionAndSettings) {
    // The runs share one settings file, but each ends with Cancel and so stores no values; that is
    // why the default boxes hold in every case.
    for (const OpeningCase& c : kOpeningCases) {
        SCOPED_TRACE(c.name);
        HostDocument document = Cubes(c.objects, 0);
        c.select(document.objects[0].get());
        const WineRun run = Run(std::move(document), {"cancel"});
        ASSERT_TRUE(run.record.dialog.opened) << "the dialog appeared";
        EXPECT_EQ(Disabled(run.record.dialog), c.disabled) << "the disabled controls";
        // Disabling a box doesn't clear it: Rotate is disabled in all the cases and still counted
        // as checked.
        EXPECT_EQ(Checked(run.record.dialog), With(kDefaultBoxes, c.radio)) << "the default boxes and one radio";
        EXPECT_EQ(run.record.dialog.comboItems.size(), size_t(c.objects > 1 ? c.objects : 0))
            << "one item per object, none for a single object";
        EXPECT_EQ(run.record.dialog.end, "cancel") << "ended by Cancel";
        EXPECT_EQ(run.record.result, 0) << "a cancelled dialog gives 0";
    }
}

TEST_P(OptionsDialogUnderWine, ListsTheNamesInDocumentOrderDespiteTheSortStyle) {
    HostDocument document;
    AddCube(&document, "zeta", 5.0f);
    AddCube(&document, CodePage932FromUtf8("球"), 8.0f);
    AddCube(&document, "Alpha", 11.0f);
    // Sorting would put Alpha first and break the match between list index and object index. Index
    // 1 must remain the second object added.
    document.current = 1;
    const WineRun run = Run(std::move(document), {"cancel"});
    EXPECT_EQ(run.record.dialog.comboItems, std::vector<std::string>({"zeta", "球", "Alpha"}))
        << "each name at its object's index, the host's code page 932 bytes shown as such";
    EXPECT_EQ(run.record.dialog.comboSelected, 1) << "the current object preselected";
}

TEST_P(OptionsDialogUnderWine, RefusesMirrorWithoutAnAxisUntilOneIsChecked) {
    // X is checked by default, so the first click clears the last axis and the first OK is
    // refused; the second click checks Y and lets OK through.
    const WineRun run = Run(Cubes(2, 0), {Click(IDC_CHECK_MIRROR_X), "ok", Click(IDC_CHECK_MIRROR_Y), "ok"});
    EXPECT_EQ(run.record.dialog.refusedOk, 1) << "OK without X, Y or Z keeps the dialog open";
    EXPECT_EQ(run.record.dialog.end, "ok") << "OK with Y ends it";
    EXPECT_EQ(run.record.boxes.size(), 1u) << "no box for the refusal, only the closing one";
    // The lines are Transform, Move, mirror X, Y and Z, Rotate, Size. The defaults would give 1 0
    // 1 0 0 1 0; the two clicks swap X and Y.
    EXPECT_EQ(ReadWineFile(file), "1\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n")
        << "seven text-mode lines with mirrorX 0 and mirrorY 1";
}

TEST_P(OptionsDialogUnderWine, RefusesAnotherLocalWithoutRotateSizeOrMove) {
    // Rotate is the one box of the three checked by default, so a single click leaves none of them
    // set.
    const WineRun run = Run(Cubes(3, 0), {Click(IDC_RADIO_ANOTHER_LOCAL), Click(IDC_CHECK_ROTATE), "ok", "cancel"});
    EXPECT_EQ(run.record.dialog.refusedOk, 1) << "OK without Rotate, Size and Move keeps the dialog open";
    EXPECT_EQ(run.record.dialog.end, "cancel") << "then Cancel";
    EXPECT_EQ(run.record.result, 0) << "not confirmed";
    EXPECT_TRUE(run.record.boxes.empty()) << "no box at all";
    EXPECT_EQ(ReadWineFile(file), "") << "the file was created empty and not rewritten";
}

TEST_P(OptionsDialogUnderWine, RadioClicksEnableAndDisableTheRealControls) {
    HostDocument document = Cubes(3, 0);
    document.objects[0]->selectedVertices = {6};
    // Size only toggles while Another Local has it enabled; Rotate no longer
    // does once Center of Gravity has disabled it again.
    const WineRun run = Run(std::move(document), {Click(IDC_RADIO_ANOTHER_LOCAL), Click(IDC_CHECK_SIZE),
                                                  Click(IDC_RADIO_CENTER_OF_GRAVITY), Click(IDC_CHECK_ROTATE), "ok"});
    EXPECT_EQ(run.record.dialog.end, "ok") << "confirmed";
    // Size is saved as 1 although it is disabled again when OK is pressed: the stored value
    // follows the check mark, not the enabled state.
    EXPECT_EQ(ReadWineFile(file), "1\r\n0\r\n1\r\n0\r\n0\r\n1\r\n1\r\n")
        << "Size checked while enabled, Rotate unchanged while disabled";
}

TEST_P(OptionsDialogUnderWine, ListsTheFirst512ObjectsAndNeedsAChoiceBeyondThem) {
    HostDocument document;
    for (int i = 0; i < 600; ++i) {
        document.objects.emplace_back(new HostObject);
        document.objects.back()->name = "o" + std::to_string(i);
    }
    // The list holds indexes 0 to 511, so 550 has no entry to preselect.
    document.current = 550;
    // Rotate stays checked by default, so the first OK can't be refused for lack of Rotate, Size
    // or Move; the missing object is the reason.
    const WineRun run = Run(std::move(document), {Click(IDC_RADIO_ANOTHER_LOCAL), "ok", "select:3", "ok"});
    ASSERT_EQ(run.record.dialog.comboItems.size(), 512u) << "the first 512 names";
    EXPECT_EQ(run.record.dialog.comboItems.back(), "o511") << "the last listed is object 511";
    EXPECT_EQ(run.record.dialog.comboSelected, -1) << "the current object 550 is not preselected";
    EXPECT_EQ(run.record.dialog.refusedOk, 1) << "Another Local without an object is refused";
    EXPECT_EQ(run.record.dialog.end, "ok") << "accepted once object 3 is chosen";
}

TEST_P(OptionsDialogUnderWine, LeavesTheSettingsAsTheyWereUnlessConfirmed) {
    for (const char* end : {"cancel", "esc", "close"}) {
        SCOPED_TRACE(end);
        // Written anew for each way of ending. Two lines are enough to tell the cases apart, as a
        // confirmed dialog would write seven.
        WriteSettings("0\r\n1\r\n");
        // The clicks would turn the stored 0 and 1 into 1 and 0, so saving them by mistake would
        // show in the file.
        const WineRun run = Run(Cubes(2, 0), {Click(IDC_CHECK_TRANSFORM), Click(IDC_CHECK_MOVE), end});
        EXPECT_EQ(run.record.dialog.end, end) << "how the dialog ended";
        // Transform is absent and Move present even though both were clicked, because the record
        // is from the opening. Mirror is the radio chosen when nothing is selected.
        EXPECT_EQ(Checked(run.record.dialog), std::set<int>({IDC_CHECK_MOVE, IDC_CHECK_MIRROR_X, IDC_CHECK_ROTATE, IDC_RADIO_MIRROR}))
            << "the file's 0 and 1, then the defaults";
        EXPECT_EQ(run.record.result, 0) << "not confirmed";
        EXPECT_TRUE(run.record.boxes.empty()) << "nothing shown";
        EXPECT_EQ(ReadWineFile(file), "0\r\n1\r\n") << "the file is not rewritten";
    }
}

// A read-only file can't stop a process running as root, as these tests
// do under Wine; the native tests cover it as an ordinary user.
TEST_P(OptionsDialogUnderWine, ShowsNothingWhenTheSettingsFileCantBeOpened) {
    const std::wstring objectFolder = WideFromUtf8(folder + "\\Object");
    struct {
        const char* name;
        bool fileIsFolder;  // a folder where the file should be; else the Object folder is missing
    } const cases[] = {{"a folder in the file's place", true}, {"no Object folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileIsFolder) {
            ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(file).c_str(), nullptr)) << "a folder named Vossimer.ini";
        } else {
            ASSERT_TRUE(RemoveDirectoryW(objectFolder.c_str())) << "the Object folder removed";
        }
        // No actions are given, since no dialog is expected to carry them out.
        const WineRun run = Run(Cubes(2, 0), {});
        EXPECT_FALSE(run.record.dialog.opened) << "no dialog";
        EXPECT_TRUE(run.record.boxes.empty()) << "no box";
        EXPECT_EQ(run.record.result, 0) << "the command stops with 0";
        if (c.fileIsFolder) {
            // Also clears the way for the next case: RemoveDirectoryW takes away empty folders
            // only, so Object could not be removed with this one inside.
            EXPECT_TRUE(RemoveDirectoryW(WideFromUtf8(file).c_str())) << "the folder is still there, empty";
        } else {
            // CreateDirectoryW fails if the folder exists, so success here proves that the run did
            // not create it.
            EXPECT_NE(CreateDirectoryW(objectFolder.c_str(), nullptr), 0)
                << "the Object folder was not made: it can be now";
        }
    }
}

// The value is the edition that Run hands to the host, so each test above runs once for English
// and once for Japanese, with a fresh folder each time.
INSTANTIATE_TEST_SUITE_P(Editions, OptionsDialogUnderWine, ::testing::Values("en", "ja"));

}  // namespace
