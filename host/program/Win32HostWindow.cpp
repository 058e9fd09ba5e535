/*
 * Opens, runs and closes the host's window, all over the one global record gWindow. OpenHostWindow
 * starts a fresh record from the plug-in, the scene path and the kept state, then creates the
 * window, its status line and its painter before showing it. RunHostWindow pumps messages until
 * the quit message, while CloseHostWindow tears the window down without that loop. The state path
 * and the language have to be chosen before the window opens, since the new record takes them over
 * and its first history step is already worded with them.
 */
#include "host/program/Win32HostWindow.h"

#include "host/program/HostWindowTexts.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32WindowMenus.h"
#include "host/program/Win32WindowPainter.h"
#include "host/program/Win32WindowProcedure.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowSettings.h"
#include "host/program/Win32WindowTexts.h"
#include "host/program/Win32WindowView.h"
#include "host/session/HostSession.h"

HostWindowState gWindow;

namespace {

const wchar_t kWindowClass[] = L"VossimerHostView";

// A fresh record for a window over the document, keeping where the kept state lives; the view kept for
// the scene when it may win. Returns what was kept, for the window's size.
KeptWindowState StartWindowRecord(const PluginModule& plugin, const std::string& scenePath, RenderViewKind view) {
    // These settings are chosen before the window opens, so they are carried across the reset
    // below, which would otherwise wipe them.
    const std::string statePath = gWindow.statePath;
    const bool keepView = gWindow.keepView;
    const HostWords* words = gWindow.words;
    gWindow = HostWindowState();
    gWindow.statePath = statePath;
    gWindow.keepView = keepView;
    gWindow.words = words;
    gWindow.plugin = &plugin;
    gWindow.scenePath = scenePath;
    // The angles of the asked view go in first; a kept view that wins replaces them below.
    ViewAngles(view, &gWindow.view.azimuth, &gWindow.view.elevation);
    const KeptWindowState kept = ReadKeptState();
    // The kept view belongs to one scene only. The test for an empty path keeps an untitled
    // document from matching a state that was kept without a scene.
    if (keepView && kept.hasView && !scenePath.empty() && kept.scene == scenePath) {
        gWindow.view = kept.view;
        gWindow.framed = true;
    }
    gWindow.entries = PluginMenuEntries(plugin);
    StartHistory(&gWindow.history, gHostSession.document,
                 scenePath.empty() ? words->stepNew : FilledText(words->stepOpen, SceneFileName(scenePath)));
    gWindow.history.steps[0].file = scenePath;
    gWindow.savedStep = gWindow.history.steps[0].id;
    return kept;
}

void RegisterWindowClass() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    // The result is not looked at: when a second window is opened the class exists already, the
    // call fails, and the first registration serves.
    RegisterClassW(&windowClass);
}

// The status line's three parts along the bottom: the message, the selection's counts, the frame's time.
void MakeStatusLine() {
    gWindow.status = MakeStatusControl(SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOTIFY);
    gWindow.selectionStatus = MakeStatusControl(SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS);
    gWindow.frameStatus = MakeStatusControl(SS_RIGHT);
    RECT client;
    GetClientRect(gWindow.window, &client);
    LayOutStatus(client.right, client.bottom);
}

}  // namespace

void UseHostWindowState(const std::string& path, bool keepView) {
    gWindow.statePath = path;
    gWindow.keepView = keepView;
}

void UseHostWindowLanguage(HostLanguage language) { gWindow.words = &HostWordsIn(language); }

void* OpenHostWindow(const PluginModule& plugin, const std::string& scenePath, RenderViewKind view) {
    const KeptWindowState kept = StartWindowRecord(plugin, scenePath, view);
    RegisterWindowClass();
    HMENU menu = BuildMenuBar();
    gWindow.window = CreateWindowExW(WS_EX_ACCEPTFILES, kWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, kept.width,
                                     kept.height, nullptr, menu, GetModuleHandleW(nullptr), nullptr);
    if (!gWindow.window) {
        // A menu passes to the window only when the window is created, so after a failure it is
        // still ours to destroy.
        DestroyMenu(menu);
        return nullptr;
    }
    gWindow.accelerators = BuildAccelerators();
    MakeStatusLine();
    StartWindowPainter(gWindow.window, *gWindow.words->caption);
    ShowStatus(scenePath.empty() ? gWindow.words->readyEmpty : gWindow.words->readyScene);
    DocumentChanged();
    ShowWindow(gWindow.window, SW_SHOWNORMAL);
    UpdateWindow(gWindow.window);
    gHostSession.mainWindow = gWindow.window;
    return gWindow.window;
}

int RunHostWindow() {
    MSG message;
    int got = 0;
    // GetMessageW gives 0 for the quit message and -1 for an error. Both end the loop, but only
    // the first makes the function return 1.
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        // A keystroke that the table turns into a command is used up here; dispatching it as well
        // would let it act twice.
        if (gWindow.window && gWindow.accelerators && TranslateAcceleratorW(gWindow.window, gWindow.accelerators, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (gWindow.accelerators) DestroyAcceleratorTable(gWindow.accelerators);
    // Cleared so that a later CloseHostWindow does not destroy the table a second time.
    gWindow.accelerators = nullptr;
    return got == 0;
}

void CloseHostWindow() {
    if (gWindow.window) DestroyWindow(gWindow.window);
    if (gWindow.accelerators) DestroyAcceleratorTable(gWindow.accelerators);
    gWindow.accelerators = nullptr;
    // The quit message is the window's own, not the caller's.
    MSG message;
    // Left in the queue, it would end the thread's next message loop at once. With none waiting,
    // the call returns without blocking.
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

const RunRecord& HostWindowLastRun() { return gWindow.last; }

int HostWindowRunCount() { return int(gWindow.runs.size()); }

const std::vector<RunRecord>& HostWindowRuns() { return gWindow.runs; }

ScreenPoint HostWindowPixel(const RenderVector& point) { return Project(gWindow.camera, point); }

bool HostWindowFrameCurrent() { return WindowFrameCurrent(); }

RenderHit HostWindowHitAt(int x, int y) { return WindowFrameHitAt(x, y); }
