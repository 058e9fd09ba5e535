// The options dialog natively: its decisions driven through the scripted
// stand-in, and the object name list over the host's document.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "geometry/SelectionSurvey.h"
#include "options/CommandOptions.h"
#include "options/ObjectNameList.h"
#include "options/OptionsDialog.h"
#include "options/OptionsDialogLogic.h"
#include "plugin/DocumentChecks.h"
#include "tests/DialogControls.h"
#include "tests/native/NativeHost.h"
#include "tests/native/ScriptedOptionsDialog.h"

namespace {

// Shared ground for the dialog tests. The dialog works on global state (options, document state,
// selection survey, name list and script), so a test first sets these, then runs ShowOptionsDialog
// and reads the result from gCommandOptions and gScriptedDialog.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        BindNativeHost();
        ResetNativeHost();
        // An empty script presses OK by itself, so a test that needs another ending must script
        // it.
        ScriptDialogActions({});
        // The values stand in the order direction, transform, move, mirrorX, mirrorY, mirrorZ,
        // rotate, size, otherObject. So Transform, Mirror X and Rotate start checked, and no other
        // object is set.
        gCommandOptions = CommandOptions{CenterOfGravity, 1, 0, 1, 0, 0, 1, 0, -1};
    }

    // A document of `count` objects named o0, o1, ... and the records the
    // Dialog command fills before the dialog opens.
    void OpenOver(int count, int current, int pointCount) {
        for (int i = 0; i < count; ++i) AddObject("o" + std::to_string(i));
        gHostSession.document.current = current;
        gDocumentState.currentObjectIndex = current;
        // Starts from a fresh survey so that no field of an earlier case stays behind.
        gSelectionSurvey = SelectionSurvey();
        gSelectionSurvey.objectCount = count;
        gSelectionSurvey.pointCount = pointCount;
        // Comes last because the names are taken from the objects added above.
        BuildObjectNameList(HostDocumentHandle());
    }
};

// Turns control indexes into resource ids, so that the result can be compared with IDC constants.
// As a set it must match exactly: one control too many fails just like a missing one.
std::set<int> Disabled(const DialogControls& c) {
    std::set<int> ids;
    for (int control = 0; control < DialogControlCount; ++control) {
        if (!c.enabled[control]) ids.insert(DialogControlId(control));
    }
    return ids;
}

// Looks at the check state alone. A box that is checked and disabled therefore appears both here
// and in Disabled, as Mirror X does when one vertex is selected.
std::set<int> Checked(const DialogControls& c) {
    std::set<int> ids;
    for (int control = 0; control < DialogControlCount; ++control) {
        if (c.checked[control]) ids.insert(DialogControlId(control));
    }
    return ids;
}

// Keeps the order, unlike the two sets above, because the position tells which direction a picture
// belongs to.
std::vector<std::string> Pictures(const DialogControls& c) {
    return std::vector<std::string>(c.pictures, c.pictures + kDialogPictureCount);
}

// One selection and the dialog expected for it. The directions follow from pointCount, while
// objects decides whether Another Local is offered: with one object there is no other to choose.
struct OpeningCase {
    const char* name;
    int pointCount;
    int objects;
    int radio;                          // the radio checked at opening
    std::set<int> disabled;             // every control disabled at opening
    std::vector<std::string> pictures;  // top to bottom
};

// From top to bottom the pictures belong to Center of Gravity, Line, Face, Mirror and Another
// Local, and OFF marks one that isn't offered. It has to be defined before kOpeningCases, whose
// initialisation copies it.
const std::vector<std::string> kLitFaceOnly = {"MYBMP06", "MYBMP01OFF", "MYBMP02", "MYBMP05", "MYBMP00"};

// clang-format off
const OpeningCase kOpeningCases[] = {
    {"nothing selected: Mirror with its axes and Move", 0, 3, IDC_RADIO_MIRROR,
     {IDC_RADIO_CENTER_OF_GRAVITY, IDC_RADIO_LINE, IDC_RADIO_FACE, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE},
     {"MYBMP06OFF", "MYBMP01OFF", "MYBMP02OFF", "MYBMP05", "MYBMP00"}},
    {"one vertex: Center of Gravity, no Line, Face, Move", 1, 3, IDC_RADIO_CENTER_OF_GRAVITY,
     {IDC_CHECK_MOVE, IDC_RADIO_LINE, IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z,
      IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE},
     {"MYBMP06", "MYBMP01OFF", "MYBMP02OFF", "MYBMP05", "MYBMP00"}},
    {"a line: Line, no Face", 2, 3, IDC_RADIO_LINE,
     {IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE,
      IDC_CHECK_SIZE},
     {"MYBMP06", "MYBMP01", "MYBMP02OFF", "MYBMP05", "MYBMP00"}},
    {"a triangle: Face, no Line", 3, 3, IDC_RADIO_FACE,
     {IDC_RADIO_LINE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE,
      IDC_CHECK_SIZE}, kLitFaceOnly},
    {"a quadrilateral: Face, no Line", 4, 3, IDC_RADIO_FACE,
     {IDC_RADIO_LINE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE,
      IDC_CHECK_SIZE}, kLitFaceOnly},
    {"six vertices: Center of Gravity, no Line, Face, Move", 6, 3, IDC_RADIO_CENTER_OF_GRAVITY,
     {IDC_CHECK_MOVE, IDC_RADIO_LINE, IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z,
      IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE},
     {"MYBMP06", "MYBMP01OFF", "MYBMP02OFF", "MYBMP05", "MYBMP00"}},
    {"one object: no Another Local", 2, 1, IDC_RADIO_LINE,
     {IDC_RADIO_ANOTHER_LOCAL, IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z,
      IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE},
     {"MYBMP06", "MYBMP01", "MYBMP02OFF", "MYBMP05", "MYBMP00OFF"}},
};
// clang-format on

TEST_F(OptionsDialog, OpensWithTheDirectionsTheSelectionOffers) {
    for (const OpeningCase& c : kOpeningCases) {
        SCOPED_TRACE(c.name);
        // Clears the objects of the previous case, since OpenOver only adds to the document.
        ResetNativeHost();
        // Cancel keeps gCommandOptions as SetUp left it. The loop doesn't restore the options, so
        // an OK here would change the boxes expected in the next case.
        ScriptDialogActions({"cancel"});
        OpenOver(c.objects, 0, c.pointCount);
        EXPECT_EQ(ShowOptionsDialog(), 0) << "cancelled";
        const DialogControls& opened = gScriptedDialog.atOpening;
        EXPECT_EQ(Disabled(opened), c.disabled) << "the controls disabled at opening";
        // The radio comes from the selection and not from the stored direction: the settings say
        // CenterOfGravity in each case, yet two points open with Line. Mirror X and Rotate stay
        // checked even where they are disabled.
        EXPECT_EQ(Checked(opened), std::set<int>({IDC_CHECK_TRANSFORM, IDC_CHECK_MIRROR_X, IDC_CHECK_ROTATE, c.radio}))
            << "the default settings' boxes and the one radio";
        EXPECT_EQ(Pictures(opened), c.pictures) << "the pictures beside the five directions";
    }
}

TEST_F(OptionsDialog, ChecksTheBoxesFromTheSettings) {
    // Uses 7, -1 and 2 besides 1 to show that any non-zero value, negative ones included, checks
    // its box. The stored Face doesn't matter, because without selected points the dialog opens
    // with Mirror.
    gCommandOptions = CommandOptions{Face, 0, 7, 0, -1, 1, 0, 2, 5};
    ScriptDialogActions({"cancel"});
    OpenOver(2, 0, 0);
    ShowOptionsDialog();
    EXPECT_EQ(Checked(gScriptedDialog.atOpening),
              std::set<int>({IDC_CHECK_MOVE, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_CHECK_SIZE, IDC_RADIO_MIRROR}))
        << "non-zero fields check their boxes, zero fields clear them";
}

// The list position doubles as the object index, so sorting the names would make otherObject point
// to the wrong object. The names are given out of alphabetical order to reveal that: sorted,
// "zeta" would no longer be item 0.
TEST_F(OptionsDialog, ListsEveryObjectAtItsIndexWithTheCurrentOnePreselected) {
    ScriptDialogActions({});
    AddObject("zeta");
    AddObject("alpha");
    AddObject("Mid");
    // Set by hand because the objects need their own names, which OpenOver doesn't give.
    gDocumentState.currentObjectIndex = 1;
    gSelectionSurvey = SelectionSurvey();
    gSelectionSurvey.objectCount = 3;
    gSelectionSurvey.pointCount = 1;
    BuildObjectNameList(HostDocumentHandle());
    EXPECT_EQ(ShowOptionsDialog(), 1) << "OK";
    EXPECT_EQ(gScriptedDialog.listItems, std::vector<std::string>({"zeta", "alpha", "Mid"}))
        << "document order, not sorted";
    EXPECT_EQ(gScriptedDialog.atOpening.listSelected, 1) << "the current object is preselected";
    EXPECT_EQ(gCommandOptions.otherObject, 1) << "otherObject is stored whatever the direction";
    EXPECT_EQ(gCommandOptions.direction, CenterOfGravity) << "the opening radio";
}

// Skipping the empty slot would move "third" to entry 1 and shift the index of every later object.
// The slot therefore gets an empty name, and the two counted calls belong to entries 0 and 2.
TEST_F(OptionsDialog, ListsAnEmptySlotAsAnEmptyNameWithoutAskingTheHost) {
    AddObject("first");
    AddEmptySlot();
    AddObject("third");
    gSelectionSurvey.objectCount = 3;
    BuildObjectNameList(HostDocumentHandle());
    ASSERT_EQ(gObjectNameList.count, 3) << "one entry per index";
    EXPECT_STREQ(gObjectNameList.names[0], "first") << "entry 0";
    EXPECT_STREQ(gObjectNameList.names[1], "") << "the empty slot keeps its place";
    EXPECT_STREQ(gObjectNameList.names[2], "third") << "entry 2 is object 2";
    EXPECT_EQ(CountCalls("MQObj_GetName"), 2) << "no name asked for the empty slot";
    EXPECT_TRUE(gHostSession.errors.empty()) << "the host saw no call on a missing object";
}

// The bytes a lying host writes for every name, without a terminator.
std::string gUnterminatedName;

// Copies just the bytes of gUnterminatedName and ignores the size it is given, so the text must
// fit the caller's buffer. The longest one used is 256 bytes.
void VOSSIMER_CALL WriteUnterminatedName(ObjectHandle, char* buffer, int) {
    std::memcpy(buffer, gUnterminatedName.data(), gUnterminatedName.size());
}

// An entry holds at most 255 bytes of name. In `pairs` byte 255 is the first half of the 128th
// character, so the cut falls at 254, after 127 whole characters. With an "a" in front, those 127
// characters end exactly at byte 255 and all stay. Half-width katakana such as \xb1 are above 0x7F
// but single bytes, so they must not be taken for lead bytes.
TEST_F(OptionsDialog, CutsANameAtACharacterBoundaryWithinItsEntry) {
    const std::string hiragana = "\x82\xa0";  // one double-byte character of code page 932
    std::string pairs;
    // Gives 300 bytes, well past the limit.
    for (int i = 0; i < 150; ++i) pairs += hiragana;
    struct Case {
        const char* name;
        std::string stored;   // the object's name in the host
        std::string written;  // what the lying host writes instead, unterminated; empty for the host itself
        std::string listed;
    };
    // clang-format off
    const Case cases[] = {
        {"single bytes are cut at 255", std::string(300, 'n'), "", std::string(255, 'n')},
        {"half-width katakana are single bytes", std::string(300, '\xb1'), "", std::string(255, '\xb1')},
        {"a character split at byte 255 is dropped whole", pairs, "", pairs.substr(0, 254)},
        {"a character that ends at byte 255 stays", "a" + pairs, "", "a" + pairs.substr(0, 254)},
        {"a name ending in a lone lead byte loses it", "ab\x82", "", "ab"},
        {"256 bytes without terminator", "", std::string(256, 'x'), std::string(255, 'x')},
        {"a short unterminated name leaves nothing of the earlier one", "", "ab", "ab"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        AddObject(c.stored);
        gSelectionSurvey.objectCount = 1;
        // Fills the entry with a visible letter, so that a missing terminator shows up: "ab" would
        // be read as "ab" followed by many e's.
        std::memset(gObjectNameList.names[0], 'e', kObjectNameSize);
        const MQObj_GetNameFunction bound = gHostApi.MQObj_GetName;
        gUnterminatedName = c.written;
        // Only cases with a `written` text replace the host's function; the others run through the
        // host's own one.
        if (!c.written.empty()) gHostApi.MQObj_GetName = WriteUnterminatedName;
        BuildObjectNameList(HostDocumentHandle());
        // Put back straight after the build, before the expectation, so that the replacement
        // doesn't reach past this one list.
        gHostApi.MQObj_GetName = bound;
        EXPECT_EQ(std::string(gObjectNameList.names[0]), c.listed) << "the listed name";
    }
}

// The list stops at 512 entries, so object 550 has no item to preselect. Another Local then lacks
// its object and the first OK is refused; selecting item 3 makes the second OK succeed.
TEST_F(OptionsDialog, ListsTheFirst512ObjectsAndNeedsAChoiceWhenTheCurrentLiesBeyond) {
    ScriptDialogActions({Click(IDC_RADIO_ANOTHER_LOCAL), "ok", "select:3", "ok"});
    OpenOver(600, 550, 0);
    // Counted before the dialog opens, so these are the calls of BuildObjectNameList alone.
    EXPECT_EQ(CountCalls("MQObj_GetName"), 512) << "names of the first 512 objects only";
    EXPECT_EQ(ShowOptionsDialog(), 1) << "OK once an object is chosen";
    EXPECT_EQ(gScriptedDialog.listItems.size(), 512u) << "512 items";
    EXPECT_EQ(gScriptedDialog.listItems.back(), "o511") << "the last item is object 511";
    EXPECT_EQ(gScriptedDialog.atOpening.listSelected, -1) << "the current object 550 is not in the list";
    EXPECT_EQ(gScriptedDialog.refusedOk, 1) << "Another Local without an object is refused";
    EXPECT_EQ(gCommandOptions.direction, AnotherLocal) << "Another Local chosen";
    EXPECT_EQ(gCommandOptions.otherObject, 3) << "the chosen object";
}

// A script and what it must leave behind. Each case starts from the SetUp options with three
// objects, of which object 0 is current, so otherObject reads 0 unless the script selects another
// one.
struct OkCase {
    const char* name;
    int pointCount;
    std::vector<std::string> actions;
    int refused;      // OK presses refused
    std::string end;  // how the dialog ended
    DirectionMode direction;
    const char* fields;  // transform move x y z rotate size otherObject, when it ended with OK
};

// clang-format off
const OkCase kOkCases[] = {
    {"Mirror without an axis is refused, then Y is enough", 0,
     {Click(IDC_CHECK_MIRROR_X), "ok", Click(IDC_CHECK_MIRROR_Y), "ok"}, 1, "ok",
     Mirror, "1 0 0 1 0 1 0 0"},
    {"Another Local without Rotate, Size and Move is refused", 0,
     {Click(IDC_RADIO_ANOTHER_LOCAL), Click(IDC_CHECK_ROTATE), "ok", Click(IDC_CHECK_SIZE),
      "ok"}, 1, "ok", AnotherLocal, "1 0 1 0 0 0 1 0"},
    {"Another Local with only Move is accepted", 2,
     {Click(IDC_RADIO_ANOTHER_LOCAL), Click(IDC_CHECK_ROTATE), Click(IDC_CHECK_MOVE), "ok"}, 0, "ok",
     AnotherLocal, "1 1 1 0 0 0 0 0"},
    {"the opening choice is accepted as it is", 3, {"ok"}, 0, "ok", Face, "1 0 1 0 0 1 0 0"},
    {"a disabled box keeps its state and is stored", 1,
     {Click(IDC_CHECK_MIRROR_X), Click(IDC_RADIO_CENTER_OF_GRAVITY), "ok"}, 0, "ok",
     CenterOfGravity, "1 0 1 0 0 1 0 0"},
    {"an empty script ends with OK", 2, {}, 0, "ok", Line, "1 0 1 0 0 1 0 0"},
    {"the last direction clicked wins", 4,
     {Click(IDC_RADIO_MIRROR), Click(IDC_RADIO_FACE), Click(IDC_CHECK_TRANSFORM), "ok"}, 0, "ok", Face,
     "0 0 1 0 0 1 0 0"},
    {"no object chosen is stored as -1", 2, {"select:9", "ok"}, 0, "ok", Line, "1 0 1 0 0 1 0 0"},
    {"an object chosen for Another Local", 2, {Click(IDC_RADIO_ANOTHER_LOCAL), "select:2", "ok"}, 0, "ok", AnotherLocal,
     "1 0 1 0 0 1 0 2"},
};
// clang-format on

std::string StoredFields() {
    // Writes the fields in the order of OkCase::fields, so that one comparison covers them all and
    // a failure prints the whole state. The direction is left out and is compared separately by
    // the tests.
    const CommandOptions& o = gCommandOptions;
    return std::to_string(o.transform) + " " + std::to_string(o.move) + " " + std::to_string(o.mirrorX) + " " +
           std::to_string(o.mirrorY) + " " + std::to_string(o.mirrorZ) + " " + std::to_string(o.rotate) + " " +
           std::to_string(o.size) + " " + std::to_string(o.otherObject);
}

// Runs each script to a confirmed end and counts the refusals on the way. For example, Another
// Local opens with Rotate checked, and clicking Rotate clears the last of Rotate, Size and Move.
// The first OK is refused, then clicking Size sets it and the second OK stores "1 0 1 0 0 0 1 0".
TEST_F(OptionsDialog, AcceptsOnlyACompleteChoiceAtOk) {
    for (const OkCase& c : kOkCases) {
        SCOPED_TRACE(c.name);
        ResetNativeHost();
        // Needed in every round because a confirmed dialog overwrites the options, which would
        // then be the starting point of the next case.
        gCommandOptions = CommandOptions{CenterOfGravity, 1, 0, 1, 0, 0, 1, 0, -1};
        ScriptDialogActions(c.actions);
        OpenOver(3, 0, c.pointCount);
        // A refused OK leaves the dialog open, so even the cases with a refusal return 1 in the
        // end.
        EXPECT_EQ(ShowOptionsDialog(), 1) << "confirmed";
        EXPECT_EQ(gScriptedDialog.refusedOk, c.refused) << "OK presses that kept the dialog open";
        EXPECT_EQ(gScriptedDialog.end, c.end) << "how the dialog ended";
        EXPECT_EQ(gCommandOptions.direction, c.direction) << "the checked radio";
        EXPECT_EQ(StoredFields(), c.fields) << "every state read at OK";
    }
}

TEST_F(OptionsDialog, RadioClicksSetTheEnablingOfTheDependentControls) {
    ScriptDialogActions({Click(IDC_RADIO_ANOTHER_LOCAL), "cancel"});
    OpenOver(3, 0, 2);
    ShowOptionsDialog();
    // Face is in the set because of the two selected points and not because of the click: it was
    // already disabled at opening.
    EXPECT_EQ(Disabled(gScriptedDialog.atEnd), std::set<int>({IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z}))
        << "Another Local enables the combo box, Rotate, Size and Move and disables X, Y, Z";
    // The dialog can be opened again over the same document, as the cancelled one changed no
    // options. Two clicks in a row show that the enabling follows the latest radio and that what
    // Another Local enabled is disabled again.
    ScriptDialogActions({Click(IDC_RADIO_ANOTHER_LOCAL), Click(IDC_RADIO_CENTER_OF_GRAVITY), "cancel"});
    ShowOptionsDialog();
    EXPECT_EQ(Disabled(gScriptedDialog.atEnd),
              std::set<int>({IDC_RADIO_FACE, IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_CHECK_MOVE,
                             IDC_CHECK_ROTATE, IDC_CHECK_SIZE, IDC_COMBO_OBJECTS}))
        << "Center of Gravity afterwards disables all seven";
    // The pictures are chosen from the selection when the dialog opens, so they must be the same
    // at its end.
    EXPECT_EQ(Pictures(gScriptedDialog.atEnd), Pictures(gScriptedDialog.atOpening))
        << "the pictures don't follow the clicks";
}

// Calls ClickDialogRadio directly on gDialogControls, without opening a dialog. This way the
// enabling rules are seen apart from what the selection disables.
TEST_F(OptionsDialog, RadioEnablingFollowsEachDirection) {
    struct {
        int radio;
        std::set<int> disabledDependents;
    } const cases[] = {
        {IDC_RADIO_CENTER_OF_GRAVITY,
         {IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_CHECK_MOVE, IDC_COMBO_OBJECTS,
          IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
        {IDC_RADIO_LINE,
         {IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
        {IDC_RADIO_FACE,
         {IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z, IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
        {IDC_RADIO_MIRROR, {IDC_COMBO_OBJECTS, IDC_CHECK_ROTATE, IDC_CHECK_SIZE}},
        {IDC_RADIO_ANOTHER_LOCAL, {IDC_CHECK_MIRROR_X, IDC_CHECK_MIRROR_Y, IDC_CHECK_MIRROR_Z}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        // Enables everything first, so that each control found disabled was disabled by this click
        // and not by the case before.
        for (int control = 0; control < DialogControlCount; ++control) gDialogControls.enabled[control] = 1;
        ASSERT_EQ(ClickDialogRadio(c.radio), 1) << "a radio button";
        // Disabled looks at all controls, so this also proves that a click on one radio doesn't
        // disable another.
        EXPECT_EQ(Disabled(gDialogControls), c.disabledDependents) << "the dependents after the click";
    }
    // The return value tells the caller whether the id was a radio button: 1 for each of the five,
    // 0 for other controls.
    EXPECT_EQ(ClickDialogRadio(IDC_CHECK_TRANSFORM), 0) << "a check box is no radio";
    EXPECT_EQ(ClickDialogRadio(IDC_COMBO_OBJECTS), 0) << "the combo box is no radio";
}

TEST_F(OptionsDialog, EndsWithoutChangingTheOptionsUnlessConfirmed) {
    for (const char* end : {"cancel", "esc", "close", "click:2"}) {
        SCOPED_TRACE(end);
        // Starts with every box clear and otherObject at 7, while the script clicks Transform and
        // Move and object 1 is current. If the dialog wrote anything back, a 1 would show in the
        // stored fields.
        gCommandOptions = CommandOptions{Face, 0, 0, 0, 0, 0, 0, 0, 7};
        ScriptDialogActions({Click(IDC_CHECK_TRANSFORM), Click(IDC_CHECK_MOVE), end});
        OpenOver(2, 1, 0);
        EXPECT_EQ(ShowOptionsDialog(), 0) << "not confirmed";
        EXPECT_EQ(gCommandOptions.direction, Face) << "direction kept";
        EXPECT_EQ(StoredFields(), "0 0 0 0 0 0 0 7") << "every field kept";
    }
    // Creation failure returns -1, which differs from the 0 of a cancelled dialog. Callers must
    // therefore test for 1 and not just for non-zero.
    ScriptDialogCreationFailure();
    EXPECT_EQ(ShowOptionsDialog(), -1) << "a dialog that can't be created is not confirmed";
    // The four dialogs of the loop and the one that fails to be created make five. The host isn't
    // reset between the rounds, so the calls add up over the whole test.
    EXPECT_EQ(CountCalls("MQ_GetWindowHandle"), 5) << "each dialog is owned by the host's main window";
}

// Without selected points the dialog opens with Mirror and only X checked, so the click clears the
// last axis. The OK that closes a script is then refused, and Cancel follows so that the dialog
// still ends.
TEST_F(OptionsDialog, EndsAScriptWhoseClosingOkIsRefusedWithCancel) {
    ScriptDialogActions({Click(IDC_CHECK_MIRROR_X)});
    OpenOver(2, 0, 0);
    EXPECT_EQ(ShowOptionsDialog(), 0) << "not confirmed";
    EXPECT_EQ(gScriptedDialog.refusedOk, 1) << "the closing OK was refused: Mirror without an axis";
    EXPECT_EQ(gScriptedDialog.end, "cancel") << "then Cancel, as the bundled host does";
}

// One selected vertex disables Line, Mirror X and the combo box, so the three actions before OK
// must do nothing. Each would leave its own trace if it got through: direction Line, mirrorX 0 or
// otherObject 1 instead of the preselected 0.
TEST_F(OptionsDialog, IgnoresClicksOnDisabledControls) {
    ScriptDialogActions({Click(IDC_RADIO_LINE), Click(IDC_CHECK_MIRROR_X), "select:1", "ok"});
    OpenOver(3, 0, 1);
    EXPECT_EQ(ShowOptionsDialog(), 1) << "OK";
    EXPECT_EQ(gCommandOptions.direction, CenterOfGravity) << "the disabled Line radio could not be chosen";
    EXPECT_EQ(gCommandOptions.mirrorX, 1) << "the disabled X box kept its state";
    EXPECT_EQ(gCommandOptions.otherObject, 0) << "the disabled combo box kept its selection";
}

}  // namespace
