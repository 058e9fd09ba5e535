// The host's interactive window, driven by posted menu commands and mouse
// messages: its Plug-ins menu lists each edition's three entries, Simple
// runs on the cube with its real box, the status line shows the new result,
// Edit > Undo and Redo step through the history, the View and Objects menus
// act, a click picks what is under it, a cancelled Dialog leaves the
// history as it was, an empty window opens a dropped scene, the last
// command's messages show in full, File > Reload reads an OBJ file as one,
// and a save as OBJ that loses the frames asks first and leaves the
// document unsaved. tests/window/ drives it with real input.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/document/HostSelection.h"
#include "host/files/ObjReader.h"
#include "host/picture/RenderScene.h"
#include "host/program/Win32Automation.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32Screenshot.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"
#include "host/session/HostSession.h"
#include "tests/wine/WineHost.h"

namespace {

// The texts of a menu's items, UTF-8.
std::vector<std::string> MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    // GetMenuItemCount gives -1 for a null menu, so the loop doesn't run and the list is empty. A
    // caller can pass Submenu's result straight in, and a missing menu then shows as a mismatch of
    // texts.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {0};
        // The text comes with its & mnemonic and, after a tab, its shortcut, so expected texts are
        // written like "&File" or "&Undo open cube.json\tCtrl+Z". At most 255 characters fit
        // beside the closing null; an item without text leaves the zeroed buffer empty.
        GetMenuStringW(menu, i, text, 256, MF_BYPOSITION);
        texts.push_back(Utf8FromWide(text));
    }
    return texts;
}

// The drop-down menu of the menu bar titled `title`; null when there is none.
HMENU Submenu(HWND window, const std::string& title) {
    HMENU bar = GetMenu(window);
    const std::vector<std::string> titles = MenuTexts(bar);
    for (size_t i = 0; i < titles.size(); ++i) {
        // The whole text is compared, mnemonic included: "&Objects" finds the menu and "Objects"
        // does not. An item that opens no drop-down also gives null.
        if (titles[i] == title) return GetSubMenu(bar, int(i));
    }
    return nullptr;
}

// Handles the thread's messages until `done` holds or two seconds pass.
bool Pump(const std::function<bool()>& done) {
    // 200 rounds with a sleep of 10 ms each make the two seconds. Time spent inside a message's
    // handler comes on top, so a command that waits in a box can take longer.
    for (int round = 0; round < 200; ++round) {
        MSG message;
        // The queue is emptied before `done` is first asked. A condition that is simply true
        // therefore means "handle everything posted so far", which many calls below use. The null
        // window takes in messages for each window of this thread, not the host's alone.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

// Posts a menu command and handles the window's messages until `done` holds or two seconds pass.
bool PostAndWait(HWND window, int command, const std::function<bool()>& done) {
    // Posted, so the command runs inside Pump's dispatch, as a choice from the menu would. If it
    // opens a modal box, the dispatch returns only when the box closes, so whatever answers the
    // box has to be started before this call.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return Pump(done);
}

// The window's picture as RGB pixels, through the host's own screenshot of its client area less the status
// line, once the picture shown is of the document and view as they now are.
std::vector<unsigned char> ClientPixels(HWND window, const std::string& folder) {
    // Each failure here gives an empty vector. Callers check for that, or compare sizes, before
    // they trust a difference between two pictures.
    if (!Pump([] { return HostWindowFrameCurrent(); })) return {};
    const std::string path = folder + "\\window.png";
    if (!CaptureWindowPng(window, path)) return {};
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    if (!ReadWinePng(path, &width, &height, &rgb) || height < kHostStatusHeight) return {};
    // Three bytes a pixel, row after row: cutting the tail drops the last kHostStatusHeight rows.
    // They show text such as the paint time, which can differ between two pictures of the same
    // view and would spoil the comparison for equality.
    rgb.resize(size_t(width) * (height - kHostStatusHeight) * 3);
    return rgb;
}

// How many pixels show `color`.
int CountColor(const std::vector<unsigned char>& rgb, RenderColor color) {
    int count = 0;
    // The bound is i + 2 < size, not i < size - 2, because the size is unsigned and an empty
    // picture would wrap round to a huge number.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // The match is exact in all three channels and adds 0 or 1; a pixel blended with its
        // neighbour's colour is not counted.
        count += rgb[i] == color.r && rgb[i + 1] == color.g && rgb[i + 2] == color.b;
    }
    return count;
}

// What the window and the plug-in of an edition say.
struct EditionTexts {
    // Picks the plug-in through WineEdition and the host's language through HostLanguageOf.
    const char* edition;
    std::vector<std::string> entries;  // the Plug-ins menu
    const char* done;                  // Simple's closing message
    std::vector<std::string> bar;      // the host's menu bar
    const char* title;                 // the host's title after a change
    const char* result;                // the status line after the entry's name
    const char* undone;                // the status line after Undo, before the step's name
    // The whole status line after an Undo with no step left.
    const char* nothingToUndo;
    const char* question;  // the host's own box before unsaved changes go
    const char* opened;    // the status line after Reload
};

// Each edition goes through one chain of steps on one window, and each step starts from the state
// the one before left: run, undo, undo once too often, redo, choose an object, reload. A step put
// in between has to leave the document and the history as the next one expects them.
TEST(HostWindow, RunsSimpleFromItsPluginsMenuShowsTheResultAndUndoesIt) {
    const EditionTexts editions[] = {
        {"en",
         {"Local Vossimer（Dialog）", "Local Vossimer（Simple）", "Local Vossimer（Center）"},
         "Done",
         {"&File", "&Edit", "&Select", "&View", "&Plug-ins", "&Objects"},
         "* cube.json - Vossimer host",
         ": result 1",
         "undone: ",
         "nothing to undo",
         "Save the changes to cube.json?",
         "opened cube.json"},
        {"ja",
         {"ローカルVossimer（Dialog）", "ローカルVossimer（Simple）", "ローカルVossimer（Center）"},
         "ローカル座標を設定しました。",
         {"ファイル(&F)", "編集(&E)", "選択(&S)", "表示(&V)", "プラグイン(&P)", "オブジェクト(&O)"},
         "* cube.json - Vossimerホスト",
         ": 結果 1",
         "元に戻しました: ",
         "元に戻す操作がありません",
         "cube.json への変更を保存しますか？",
         "cube.json を開きました"},
    };
    // Opening the host's window puts it into gHostSession.mainWindow. The earlier owner is kept
    // here and put back at the end, so that later tests don't find a closed window there.
    void* previousMain = WineMainWindow();
    for (const EditionTexts& e : editions) {
        const PluginModule& plugin = WineEdition(e.edition);
        ASSERT_NE(plugin.module, nullptr) << e.edition;
        std::string error;
        ASSERT_EQ(StartPlugin(plugin, kDefaultHostVersion, &error), 1) << e.edition << ": " << error;
        const std::string scene = WineSourcePath("examples/cube.json");
        std::vector<std::string> warnings;
        ASSERT_EQ(ReadScene(ReadWineFile(scene), HostNameFromUtf8, &gHostSession.document, &warnings, &error), 1) << error;
        // A copy, not a reference: undo, redo and reload may replace the object, so objects[0] is
        // also looked up anew after each step.
        const EulerAngles before = gHostSession.document.objects[0]->rotation;

        // The host speaks the edition's language, as the program chooses it from --edition.
        UseHostWindowLanguage(HostLanguageOf(e.edition, 0));
        HWND window = static_cast<HWND>(OpenHostWindow(plugin, scene, kViewIso));
        ASSERT_NE(window, nullptr) << e.edition << ": the window opens";
        EXPECT_EQ(gHostSession.mainWindow, window) << e.edition << ": it owns the plug-in's windows";
        wchar_t title[256] = {0};
        GetWindowTextW(window, title, 256);
        // rfind with position 0 can match only at the start, so this asks whether the title begins
        // with the name. The same form is used for the status lines below.
        EXPECT_EQ(Utf8FromWide(title).rfind("cube.json", 0), 0u) << e.edition << ": titled with the scene's name";
        const std::vector<std::string> bar = MenuTexts(GetMenu(window));
        EXPECT_EQ(bar, e.bar) << e.edition << ": the menu bar in the edition's language";
        // The menus are reached by their place in the edition's `bar` list: 4 is Plug-ins and 5 is
        // Objects in both languages.
        HMENU plugins = Submenu(window, e.bar[4]);
        ASSERT_NE(plugins, nullptr) << e.edition << ": a Plug-ins menu";
        EXPECT_EQ(MenuTexts(plugins), e.entries) << e.edition << ": the plug-in's own three entries";
        EXPECT_EQ(MenuTexts(Submenu(window, e.bar[5])), std::vector<std::string>{"Cube"}) << "the objects";

        // The script must be running before the command is posted: Simple's closing box holds up
        // the dispatch until someone presses OK.
        AutomationScript answers;
        answers.answers = {"ok"};
        ASSERT_EQ(StartAutomation(answers), 1) << "someone to press OK";
        // The outcome is kept and asserted only after StopAutomation, because a failed ASSERT
        // leaves the test at once and would leave the automation running.
        const bool ran = PostAndWait(window, kHostCommandPlugin + kSimpleEntry, [] { return HostWindowRunCount() == 1; });
        const AutomationLog seen = StopAutomation();
        ASSERT_TRUE(ran) << e.edition << ": Simple ran from the menu";
        ASSERT_EQ(seen.boxes.size(), 1u) << e.edition << ": with its real box";
        EXPECT_EQ(seen.boxes[0].text, e.done) << e.edition << ": the closing message";
        EXPECT_EQ(HostWindowLastRun().result, 1) << e.edition << ": completed";
        const std::string status = HostWindowStatus();
        // For the English edition the line has to begin "Local Vossimer（Simple）: result 1"; what
        // follows is checked separately for the box's text.
        EXPECT_EQ(status.rfind(e.entries[kSimpleEntry] + e.result, 0), 0u) << e.edition << ": status " << status;
        EXPECT_NE(status.find(e.done), std::string::npos) << e.edition << ": the box in the status line: " << status;
        const EulerAngles after = gHostSession.document.objects[0]->rotation;
        // One changed angle is enough; the check fails only when all three are as before.
        EXPECT_FALSE(after.yaw == before.yaw && after.pitch == before.pitch && after.roll == before.roll)
            << e.edition << ": the frame turned";

        const std::string simple = e.entries[kSimpleEntry];
        EXPECT_EQ(HostWindowTitle(), e.title) << e.edition << ": the title marks the change";
        EXPECT_TRUE(PostAndWait(window, kHostCommandUndo, [&] { return HostWindowStatus() == e.undone + simple; }))
            << e.edition << ": Edit > Undo, status " << HostWindowStatus();
        const EulerAngles undone = gHostSession.document.objects[0]->rotation;
        // Compared exactly, without a tolerance: undo has to bring back the stored angles, not
        // work them out by turning the frame back.
        EXPECT_TRUE(undone.yaw == before.yaw && undone.pitch == before.pitch && undone.roll == before.roll)
            << e.edition << ": the document before the command is back";
        // substr(2) takes off the "* " of a changed document, so "* cube.json - Vossimer host"
        // becomes "cube.json - Vossimer host". Undoing back to the opened state must clear the
        // mark.
        EXPECT_EQ(HostWindowTitle(), std::string(e.title).substr(2)) << e.edition << ": as the file has it";
        // The scene the window was opened with is the history's first state, so a second Undo has
        // nothing to take back.
        EXPECT_TRUE(PostAndWait(window, kHostCommandUndo, [&] { return HostWindowStatus() == e.nothingToUndo; }))
            << e.edition << ": nothing before the opened scene";
        // The status line still says that there is nothing to undo when this is posted. That text
        // doesn't hold the entry's name, so the wait can't be met by the old line.
        EXPECT_TRUE(
            PostAndWait(window, kHostCommandRedo, [&] { return HostWindowStatus().find(simple) != std::string::npos; }))
            << e.edition << ": Edit > Redo";
        EXPECT_EQ(gHostSession.document.objects[0]->rotation.yaw, after.yaw) << e.edition << ": the command again";

        // With no object current, the condition below is false until the command has done its
        // work. Left at 0, it would hold without it.
        gHostSession.document.current = -1;
        EXPECT_TRUE(PostAndWait(window, kHostCommandObject + 0, [] { return gHostSession.document.current == 0; }))
            << e.edition << ": the Objects menu makes an object current";
        EXPECT_EQ(GetMenuState(Submenu(window, e.bar[5]), 0, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED))
            << e.edition << ": and checks it";

        // Reload reads the scene file again, whatever the document has become, once told not to save it.
        gHostSession.document.objects[0]->rotation = EulerAngles{1, 2, 3};
        // The redone command leaves the document differing from its file, so Reload asks first.
        // "no" declines the save and lets the reload go on.
        AutomationScript dontSave;
        dontSave.answers = {"no"};
        ASSERT_EQ(StartAutomation(dontSave), 1) << "someone to answer the question";
        EXPECT_TRUE(PostAndWait(window, kHostCommandReload, [&] { return HostWindowStatus() == e.opened; }))
            << e.edition << ": File > Reload, status " << HostWindowStatus();
        const AutomationLog asked = StopAutomation();
        ASSERT_EQ(asked.boxes.size(), 1u) << e.edition << ": asked before the changes went";
        EXPECT_EQ(asked.boxes[0].text, e.question) << e.edition << ": asked in the edition's language";
        const EulerAngles reloaded = gHostSession.document.objects[0]->rotation;
        // Compared with the angles read at the start, so neither the command's frame nor the 1, 2,
        // 3 written above may survive the reload.
        EXPECT_TRUE(reloaded.yaw == before.yaw && reloaded.pitch == before.pitch && reloaded.roll == before.roll)
            << e.edition << ": the file's frame is back";
        CloseHostWindow();
        EXPECT_FALSE(IsWindow(window)) << e.edition << ": closed";
    }
    // The language outlives the window. The other tests here expect English texts such as "undone:
    // selection", so it is set back after the Japanese round.
    UseHostWindowLanguage(kHostEnglish);
    gHostSession.mainWindow = previousMain;
}

// The picture of the first view is the reference: after a drag the pixels must differ from it,
// after View > Iso they must equal it byte for byte, and after View > Top they must differ again.
TEST(HostWindow, DrawsTheDocumentAndTurnsItsViewByDragAndMenu) {
    std::string folder;
    ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder";
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    std::string error;
    std::vector<std::string> warnings;
    const std::string scene = WineSourcePath("examples/cube.json");
    ASSERT_EQ(ReadScene(ReadWineFile(scene), HostNameFromUtf8, &gHostSession.document, &warnings, &error), 1) << error;
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, scene, kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens";

    const std::vector<unsigned char> iso = ClientPixels(window, folder);
    ASSERT_FALSE(iso.empty()) << "the window's picture";
    // The counts are lower bounds, not exact numbers: they show that each part is drawn in its
    // colour without fixing how many pixels it covers.
    EXPECT_GT(CountColor(iso, kRenderHighlight), 50) << "the selected line in the highlight colour";
    EXPECT_GT(CountColor(iso, kRenderAxis[1]), 20) << "the current object's green arrow";
    EXPECT_GT(CountColor(iso, kRenderCurrentEdge), 200) << "the current object's edges";
    const std::string frame = HostWindowFrameStatus();
    EXPECT_EQ(frame.rfind("frame ", 0), 0u) << "the status line ends with the frame's paint time: " << frame;
    EXPECT_NE(frame.find(" ms"), std::string::npos) << "in milliseconds: " << frame;
    RECT client;
    // A client rectangle starts at 0, 0, so right and bottom are its width and height, and half of
    // each is the middle. The hit test gives the object's index, 0 for the cube, and -1 where
    // nothing is drawn.
    GetClientRect(window, &client);
    EXPECT_EQ(HostWindowHitAt(client.right / 2 - 30, client.bottom / 2).object, 0) << "the picture's ids: the cube";
    EXPECT_EQ(HostWindowHitAt(3, client.bottom / 2).object, -1) << "and nothing at the edge";

    // A drag to the right with the right button turns the view about +Y.
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    // From x 100 to x 160 with y kept at 100: a purely sideways drag of 60 pixels, so the view
    // turns without tilting.
    PostMessageW(window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(160, 100));
    PostMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(160, 100));
    // Runs the three posted mouse messages before the next picture is asked for.
    Pump([] { return true; });
    const std::vector<unsigned char> turned = ClientPixels(window, folder);
    // The sizes are compared first, so that an empty vector from a failed capture doesn't pass for
    // a turned view.
    EXPECT_TRUE(turned.size() == iso.size() && turned != iso) << "dragging orbits the view";

    EXPECT_TRUE(PostAndWait(window, kHostCommandView + kViewIso, [] { return true; })) << "View > Iso";
    // Equality of the whole picture shows that the menu sets the view outright and keeps nothing
    // of the drag. A failed capture fails here too, as `iso` is known not to be empty.
    EXPECT_TRUE(ClientPixels(window, folder) == iso) << "View > Iso gives back the first view";
    EXPECT_TRUE(PostAndWait(window, kHostCommandView + kViewTop, [] { return true; })) << "View > Top";
    EXPECT_TRUE(ClientPixels(window, folder) != iso) << "View > Top shows another view";
    CloseHostWindow();
    gHostSession.mainWindow = previousMain;
    RemoveSettingsFolder(folder);
}

// A click of the left button at a point of global space, with the keys `keys` (MK_SHIFT, MK_CONTROL) held.
void ClickAt(HWND window, const RenderVector& point, WPARAM keys) {
    // The point is projected with the view as it is at this moment, so a click aimed before a
    // change of view would miss.
    const ScreenPoint at = HostWindowPixel(point);
    // Rounded to the nearest pixel, where a plain cast would cut: 120.6 gives 121, not 120. The
    // message carries x in its low word and y in its high word.
    const LPARAM where = MAKELPARAM(int(std::lround(at.x)), int(std::lround(at.y)));
    // The key flags tell what is held after the event: the left button is among them when it goes
    // down and no longer when it comes up, while Shift or Ctrl stays in both.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | keys, where);
    PostMessageW(window, WM_LBUTTONUP, keys, where);
    Pump([] { return true; });
}

// The steps build on each other: the face is picked and dropped again so that the edge is the sole
// selection when the Dialog is cancelled. The Undo after it then shows which step is the newest in
// the history.
TEST(HostWindow, AClickPicksShiftTogglesADragEnclosesAndACancelledDialogLeavesTheHistory) {
    std::string folder;
    ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a settings folder for the Dialog";
    // The session keeps this path in the ANSI code page, so the conversion is asserted: a folder
    // that can't be written in it must stop the test here. The path is cleared at the end, when
    // the folder goes.
    ASSERT_EQ(AnsiPathFromUtf8(folder, &gHostSession.systemPath), 1) << folder;
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    std::string error;
    ASSERT_EQ(StartPlugin(plugin, kDefaultHostVersion, &error), 1) << error;
    std::vector<std::string> warnings;
    const std::string scene = WineSourcePath("examples/cube.json");
    ASSERT_EQ(ReadScene(ReadWineFile(scene), HostNameFromUtf8, &gHostSession.document, &warnings, &error), 1) << error;
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, scene, kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens";
    // Lets the new window handle what opening it has queued before a point is turned into a pixel
    // of its view.
    Pump([] { return true; });

    // The +Z face's middle, then the middle of its bottom edge from (-1, -1, 1) to (1, -1, 1).
    ClickAt(window, RenderVector{0, 0, 1}, 0);
    // Face 1 is the cube's +Z side. A click without keys replaces the selection, so the line that
    // the scene file had selected must go as well.
    EXPECT_EQ(gHostSession.document.objects[0]->selectedFaces.count(1), 1u) << "the +Z face is picked";
    EXPECT_EQ(gHostSession.document.objects[0]->selectedFaces.size(), 1u) << "alone";
    EXPECT_TRUE(gHostSession.document.objects[0]->selectedLines.empty()) << "the scene's line went";
    EXPECT_EQ(HostWindowSelectionStatus(), "select faces: 1 face") << "the counts";
    ClickAt(window, RenderVector{0, 0, 1}, MK_SHIFT);
    EXPECT_TRUE(gHostSession.document.objects[0]->selectedFaces.empty()) << "Shift takes it away";
    // The next click lies on the border of two faces; with lines as the kind it picks the edge
    // instead of a face.
    EXPECT_TRUE(PostAndWait(window, kHostCommandKind + kSelectLines, [] { return true; })) << "Select > Lines";
    // Halfway between (-1, -1, 1) and (1, -1, 1) lies (0, -1, 1). Nothing is selected now, so
    // Shift adds the edge.
    ClickAt(window, RenderVector{0, -1, 1}, MK_SHIFT);
    EXPECT_EQ(HostWindowSelectionStatus(), "select lines: 1 line") << "the edge is picked";

    AutomationScript cancel;
    // The Dialog is driven through `dialogActions`; `answers` is for message boxes.
    cancel.dialogActions = {"cancel"};
    ASSERT_EQ(StartAutomation(cancel), 1) << "someone to cancel the dialog";
    // A cancelled run still counts as a run and is recorded, with result 0. What it must not do is
    // add a step to the history.
    EXPECT_TRUE(PostAndWait(window, kHostCommandPlugin + kDialogEntry, [] { return HostWindowRunCount() == 1; }))
        << "the Dialog ran";
    StopAutomation();
    ASSERT_EQ(HostWindowRuns().size(), 1u) << "one command in the session's record";
    EXPECT_EQ(HostWindowRuns()[0].result, 0) << "cancelled";
    EXPECT_EQ(HostWindowRuns()[0].dialog.end, "cancel") << "the dialog's end is recorded";
    // Had the cancelled Dialog left a step, this Undo would take that back and name the Dialog's
    // entry instead of the selection.
    EXPECT_TRUE(PostAndWait(window, kHostCommandUndo, [] { return HostWindowStatus() == "undone: selection"; }))
        << "undo takes back the selection, not the cancelled Dialog: " << HostWindowStatus();

    // A drag with Ctrl adds what its rectangle encloses: the whole cube's vertices.
    EXPECT_TRUE(PostAndWait(window, kHostCommandKind + kSelectVertices, [] { return true; })) << "Select > Vertices";
    // The drag starts near the top left corner and ends near the opposite one, so its rectangle
    // encloses the whole cube.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(2, 2));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(400, 300));
    RECT client;
    GetClientRect(window, &client);
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(client.right - 2, client.bottom - 30));
    PostMessageW(window, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(client.right - 2, client.bottom - 30));
    Pump([] { return true; });
    // All eight corners count, those at the back among them: the rectangle takes what lies inside
    // it, not just what is in sight.
    EXPECT_EQ(gHostSession.document.objects[0]->selectedVertices.size(), 8u) << "every vertex";
    EXPECT_EQ(HostWindowSelectionStatus().rfind("select vertices: 8 vertices", 0), 0u) << HostWindowSelectionStatus();
    EXPECT_TRUE(PostAndWait(window, kHostCommandSelectNone, [] { return true; })) << "Select > Select none";
    EXPECT_EQ(HostWindowSelectionStatus(), "select vertices: nothing selected") << "nothing";
    CloseHostWindow();
    gHostSession.mainWindow = previousMain;
    gHostSession.systemPath.clear();
    RemoveSettingsFolder(folder);
}

// A drop of one file on the window, as the shell hands it over: a DROPFILES block with its wide path.
void DropFile(HWND window, const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    // The block holds the header, the path, a null to end the path and another to end the list of
    // paths. For a path of 4 characters that is (4 + 2) * 2 = 12 bytes after the header.
    const size_t bytes = sizeof(DROPFILES) + (wide.size() + 2) * sizeof(wchar_t);
    // GHND zero-fills the block. Both closing nulls are therefore already there when the bare text
    // is copied in, and the header's other fields are 0.
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(block));
    // The offset of the path list from the start of the block; it has to agree with the copy to
    // drop + 1 below.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    wide.copy(reinterpret_cast<wchar_t*>(drop + 1), wide.size());
    GlobalUnlock(block);
    // The block goes to the window with the message: a receiver of WM_DROPFILES releases it with
    // DragFinish, so it is not freed here.
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

TEST(HostWindow, StartsEmptyOpensADroppedSceneAndShowsTheLastCommandsMessagesInFull) {
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    std::string error;
    ASSERT_EQ(StartPlugin(plugin, kDefaultHostVersion, &error), 1) << error;
    // The session's document is shared by the tests; an empty one replaces whatever an earlier
    // test left in it.
    gHostSession.document = HostDocument();
    // An empty path opens the window on an untitled document.
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, "", kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens without a scene";
    EXPECT_EQ(HostWindowTitle(), "untitled - Vossimer host") << "an untitled document";
    EXPECT_EQ(MenuTexts(Submenu(window, "&Objects")), std::vector<std::string>{"(no objects)"}) << "nothing in it";

    DropFile(window, WineSourcePath("examples/cube.json"));
    EXPECT_TRUE(Pump([] { return HostWindowTitle() == "cube.json - Vossimer host"; }))
        << "the dropped scene opens: " << HostWindowTitle();
    EXPECT_EQ(MenuTexts(Submenu(window, "&Objects")), std::vector<std::string>{"Cube"}) << "its object";
    // Unlike a scene given when the window opens, a dropped one is a step in the history, named
    // after its file.
    EXPECT_EQ(MenuTexts(Submenu(window, "&Edit"))[0], "&Undo open cube.json\tCtrl+Z") << "undo takes the drop back";

    AutomationScript answers;
    // One answer for each box, in order: Simple's closing message, then the list of messages.
    answers.answers = {"ok", "ok"};
    ASSERT_EQ(StartAutomation(answers), 1) << "someone to press OK";
    EXPECT_TRUE(PostAndWait(window, kHostCommandPlugin + kSimpleEntry, [] { return HostWindowRunCount() == 1; }))
        << "Simple ran";
    // The messages show in a box that holds up the dispatch until it is answered, so the command
    // is over when Pump first asks its condition.
    EXPECT_TRUE(PostAndWait(window, kHostCommandMessages, [] { return true; })) << "View > Last command's messages";
    const AutomationLog seen = StopAutomation();
    ASSERT_EQ(seen.boxes.size(), 2u) << "Simple's box, then the messages";
    EXPECT_EQ(seen.boxes[1].text, "Local Vossimer（Simple）\n\nresult 1\nbox \"Local Vossimer\": Done (ok)")
        << "the whole outcome, a line each";
    CloseHostWindow();
    gHostSession.mainWindow = previousMain;
}

TEST(HostWindow, ObjectsMenuReachesObjectsPastSixteenBitsOfSlots) {
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    // 70 000 slots, empty but the first and the last: menu ids by slot ran past what WM_COMMAND carries.
    const int slots = 70000;
    gHostSession.document = HostDocument();
    // The new slots hold null pointers, which the window has to take for places without an object.
    gHostSession.document.objects.resize(slots);
    for (int index : {0, slots - 1}) {
        gHostSession.document.objects[index] = std::make_unique<HostObject>();
        // Index 0 counts as false, so slot 0 is "Near" and slot 69 999 is "Far".
        gHostSession.document.objects[index]->name = index ? "Far" : "Near";
    }
    gHostSession.document.current = 0;
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, "", kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens";
    HMENU objects = Submenu(window, "&Objects");
    // Empty slots get no item, so an item's place differs from its slot: Far is item 1 and slot 69
    // 999.
    ASSERT_EQ(MenuTexts(objects), (std::vector<std::string>{"Near", "Far"})) << "the two objects";
    // The id is read from the menu, not worked out as kHostCommandObject plus the slot, since the
    // ids don't follow the slots.
    const UINT farId = GetMenuItemID(objects, 1);
    // WM_COMMAND has 16 bits for the id, up to 65 535. A larger one would be cut without an error:
    // 69 999 would arrive as 69 999 - 65 536 = 4 463.
    EXPECT_LE(farId, 0xFFFFu) << "an id that WM_COMMAND carries whole";
    EXPECT_TRUE(PostAndWait(window, int(farId), [] { return gHostSession.document.current == slots - 1; }))
        << "choosing Far makes slot 69 999 current";
    // The menu is looked up again, since choosing an object may have rebuilt it.
    EXPECT_TRUE(PostAndWait(window, int(GetMenuItemID(Submenu(window, "&Objects"), 0)), [] {
        return gHostSession.document.current == 0;
    })) << "and Near slot 0 again";
    CloseHostWindow();
    // Drops the 70 000 slots, so that no later test starts with them.
    gHostSession.document = HostDocument();
    gHostSession.mainWindow = previousMain;
}

// A search for the message box of one thread. Written by FindBox.
struct BoxSearch {
    DWORD thread;  // the thread whose box is looked for
    HWND found;    // the box; null when none is open
};

BOOL CALLBACK FindBox(HWND window, LPARAM context) {
    // EnumWindows hands its context through untouched, so it carries the address of OpenBoxOf's
    // search, which lives as long as the enumeration.
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(context);
    // Room for "#32770", the class Windows gives its dialogs and message boxes. A longer class
    // name is cut to 15 characters and still can't match.
    wchar_t name[16] = {0};
    GetClassNameW(window, name, 16);
    if (GetWindowThreadProcessId(window, nullptr) != search.thread || !IsWindowVisible(window) ||
        lstrcmpW(name, L"#32770") != 0) {
        // TRUE goes on to the next top-level window; FALSE below ends the search at the first
        // match.
        return TRUE;
    }
    search.found = window;
    return FALSE;
}

// The visible dialog-class window of thread `thread`: a message box; null when none is open.
HWND OpenBoxOf(DWORD thread) {
    BoxSearch search{thread, nullptr};
    // The return value says nothing useful here, as EnumWindows also gives FALSE when the callback
    // stops it; `found` holds the outcome.
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Two threads take part: this one runs Center and waits in its box's message loop, while the
// helper looks for the box, posts the commands and closes it. The checks come after the helper has
// been joined.
TEST(HostWindow, RefusesCommandsWhileAnotherCommandsBoxIsOpen) {
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    std::string error;
    ASSERT_EQ(StartPlugin(plugin, kDefaultHostVersion, &error), 1) << error;
    const std::string scene = WineSourcePath("examples/cube.json");
    std::vector<std::string> warnings;
    ASSERT_EQ(ReadScene(ReadWineFile(scene), HostNameFromUtf8, &gHostSession.document, &warnings, &error), 1) << error;
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, scene, kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens";

    // While Center's question is open, its message loop runs the window's menu commands: a person
    // chooses Simple and Undo, then cancels the question.
    std::string statusMeanwhile;
    // This and the status text are written by the helper and read here only after the join, so
    // they need no lock.
    bool boxSeen = false;
    // Taken on this thread, before the helper starts: the same call inside the lambda would give
    // the helper's own id, and the box would not be found.
    const DWORD uiThread = GetCurrentThreadId();
    std::thread person([&] {
        HWND box = nullptr;
        // 500 rounds of 10 ms give the box five seconds to appear. The sleep belongs to the loop's
        // step, so it also follows the round that finds the box.
        for (int round = 0; round < 500 && !box; ++round, Sleep(10)) box = OpenBoxOf(uiThread);
        boxSeen = box != nullptr;
        if (!box) return;
        // Posted to the window's own thread, where the box's loop takes the commands up while
        // Center is still running. That is the nesting under test.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(kHostCommandPlugin + kSimpleEntry, 0), 0);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(kHostCommandUndo, 0), 0);
        // The box's message loop handles them in its own time: the status line is watched until it answers.
        for (int round = 0; round < 300; ++round, Sleep(10)) {
            statusMeanwhile = HostWindowStatus();
            if (statusMeanwhile == "a command is running: close its window first") break;
        }
        // Sent even when the expected status never came, since Center returns only once its box
        // closes and the test would hang otherwise. It joins the queue behind the two commands, so
        // they are handled first.
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    // Called directly, so it returns when Center has ended, without Pump.
    RunHostWindowCommand(kCenterEntry, nullptr);
    // Joined before the first ASSERT: leaving the test with the thread unjoined would end the
    // whole program.
    person.join();
    ASSERT_TRUE(boxSeen) << "Center asked its question";
    EXPECT_EQ(statusMeanwhile, "a command is running: close its window first") << "the nested commands were refused";
    EXPECT_EQ(HostWindowRunCount(), 1) << "only Center ran";
    const RunRecord& last = HostWindowLastRun();
    // A nested Simple would have added its own box or started the log afresh, so one box with
    // Center's answer shows that neither happened.
    ASSERT_EQ(last.boxes.size(), 1u) << "Center's question alone, its log not cleared by a nested run";
    EXPECT_EQ(last.boxes[0].answer, "cancel") << "answered Cancel";
    EXPECT_EQ(last.result, 0) << "cancelled";
    CloseHostWindow();
    gHostSession.mainWindow = previousMain;
}

TEST(HostWindow, ReloadsAnObjFileAsObj) {
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    // The document starts empty, so the object checked below can come only from the file that
    // Reload reads. It also has no changes to ask about, so no automation is needed.
    gHostSession.document = HostDocument();
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, WineSourcePath("examples/cube.obj"), kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens";
    EXPECT_TRUE(PostAndWait(window, kHostCommandReload, [] { return HostWindowStatus() == "opened cube.obj"; }))
        << "File > Reload, status " << HostWindowStatus();
    ASSERT_EQ(gHostSession.document.objects.size(), 1u) << "the file's one object";
    EXPECT_EQ(gHostSession.document.objects[0]->name, "Cube") << "named by its o statement";
    EXPECT_EQ(gHostSession.document.objects[0]->faces.size(), 6u) << "its faces";
    CloseHostWindow();
    gHostSession.mainWindow = previousMain;
}

// The file is saved twice, first refused and then agreed to. Either way the document must stay
// marked as changed, because the frames and the selection exist only in memory; the Reload at the
// end depends on that mark.
TEST(HostWindow, SavingAsObjSaysWhatTheFileCantHoldAndKeepsTheDocumentUnsaved) {
    std::string folder;
    ASSERT_EQ(MakeSettingsFolder(&folder), 1) << "a temporary folder";
    void* previousMain = WineMainWindow();
    const PluginModule& plugin = WineEdition("en");
    ASSERT_NE(plugin.module, nullptr) << "the English edition";
    std::string error;
    ASSERT_EQ(StartPlugin(plugin, kDefaultHostVersion, &error), 1) << error;
    // The test saves over this file, so it works on a copy in the temporary folder and leaves the
    // example alone.
    const std::string path = folder + "\\shape.obj";
    const std::string original = ReadWineFile(WineSourcePath("examples/cube.obj"));
    ASSERT_EQ(WriteWholeFile(path, original.data(), original.size()), 1) << "a copy of the cube";
    gHostSession.document = HostDocument();
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadSceneFile(path, original, HostNameFromUtf8, &gHostSession.document, &warnings, &error)) << error;
    // With a face selected as well as a turned frame, the question has two losses to name: the
    // frames and the selection.
    gHostSession.document.objects[0]->selectedFaces.edit().insert(1);
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, path, kViewIso));
    ASSERT_NE(window, nullptr) << "the window opens";
    AutomationScript ok;
    ok.answers = {"ok"};
    ASSERT_EQ(StartAutomation(ok), 1) << "someone to press OK";
    const bool ran = PostAndWait(window, kHostCommandPlugin + kSimpleEntry, [] { return HostWindowRunCount() == 1; });
    StopAutomation();
    ASSERT_TRUE(ran) << "Simple ran";
    ASSERT_EQ(HostWindowTitle(), "* shape.obj - Vossimer host") << "the frame turned";

    // The order matters: "no" comes first, while the file still holds the original bytes to
    // compare with. "yes" then overwrites them.
    const struct {
        const char* answer;
        const char* file;  // what the file then holds: "" for the document's OBJ form
    } saves[] = {{"no", original.c_str()}, {"yes", ""}};
    for (const auto& save : saves) {
        AutomationScript answers;
        answers.answers = {save.answer};
        ASSERT_EQ(StartAutomation(answers), 1) << "someone to answer the question";
        // Sent, not posted: the call returns when the question is answered and the command is
        // over, so the file and the title can be read at once without Pump.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(kHostCommandSave, 0), 0);
        const AutomationLog asked = StopAutomation();
        ASSERT_EQ(asked.boxes.size(), 1u) << save.answer << ": asked before the save";
        // Only the beginning is compared, so the box may say more after the question.
        EXPECT_EQ(asked.boxes[0].text.rfind("shape.obj can't hold the frames and the selection: the file will be "
                                            "without them. Save as OBJ anyway?",
                                            0),
                  0u)
            << save.answer << ": names what OBJ loses: " << asked.boxes[0].text;
        // Holds after "yes" too: a save that leaves something out doesn't count as saving the
        // document.
        EXPECT_EQ(HostWindowTitle(), "* shape.obj - Vossimer host") << save.answer << ": still marked unsaved";
        const std::string written = ReadWineFile(path);
        if (*save.file) EXPECT_EQ(written, save.file) << "not saved";
        if (!*save.file) EXPECT_NE(written, original) << "saved: the turned cube, its vertices in world space";
    }
    // The line left by the last round, the one answered "yes".
    EXPECT_EQ(HostWindowStatus(),
              "saved shape.obj without the frames and the selection; the document is still unsaved");

    // Reload asks again: the command's frame is not in the file.
    AutomationScript dontSave;
    dontSave.answers = {"no"};
    ASSERT_EQ(StartAutomation(dontSave), 1) << "someone to answer the question";
    EXPECT_TRUE(PostAndWait(window, kHostCommandReload, [] { return HostWindowStatus() == "opened shape.obj"; }))
        << "File > Reload, status " << HostWindowStatus();
    const AutomationLog asked = StopAutomation();
    ASSERT_EQ(asked.boxes.size(), 1u) << "asked before the changes went";
    // Compared whole: this is the ordinary question about unsaved changes, not the one about what
    // OBJ can't hold.
    EXPECT_EQ(asked.boxes[0].text, "Save the changes to shape.obj?");
    CloseHostWindow();
    gHostSession.mainWindow = previousMain;
    RemoveSettingsFolder(folder);
}

}  // namespace
