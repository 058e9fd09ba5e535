#include "host/program/Win32HostWindow.h"

#include <windows.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/picture/RenderScene.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostRunner.h"
#include "host/program/Win32Render.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowPainter.h"
#include "host/session/HostSession.h"

namespace {

const wchar_t kWindowClass[] = L"VossimerHostView";
const int kFrameStatusWidth = 110;  // the frame's paint time, at the right of the status line
const int kMenuEntryLimit = 64;
const double kOrbitDegreesPerPixel = 0.5;

// The one interactive window and what it shows. Written by its window
// procedure and menu commands; read by its painting and the tests; all on
// the host's thread.
struct HostWindowState {
    HWND window = nullptr;         // the main window
    HWND status = nullptr;         // the status line, a static control along the bottom
    HWND frameStatus = nullptr;    // at its right end: how long the last frame took to paint
    HMENU objectsMenu = nullptr;   // rebuilt whenever the document changes
    std::vector<int> listedSlots;  // the slot index of each Objects menu entry: its id is kHostCommandObject + position
    bool running = false;          // a plug-in command is running: its boxes pump this window's messages
    const PluginModule* plugin = nullptr;
    std::vector<std::string> entries;  // the plug-in's menu texts, UTF-8
    std::string scenePath;             // the scene file shown, UTF-8; empty: none
    HostDocument undo;                 // the document before the last command
    bool canUndo = false;
    RunRecord last;                                     // the last command's record
    int runs = 0;                                       // commands run
    double azimuth = 0.0, elevation = 0.0, zoom = 1.0;  // the camera
    bool dragging = false;
    POINT dragFrom = {0, 0};
};

HostWindowState gWindow;

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SetTitle() {
    const std::string name = gWindow.scenePath.empty() ? "no scene" : FileName(gWindow.scenePath);
    SetWindowTextW(gWindow.window, WideFromUtf8(name + " - Vossimer host").c_str());
}

void SetStatus(const std::string& text) { SetWindowTextW(gWindow.status, WideFromUtf8(text).c_str()); }

// A frame of the view as it now is, from the painter's thread.
void Redraw() {
    RECT client;
    GetClientRect(gWindow.window, &client);
    WindowView view;
    view.azimuth = gWindow.azimuth;
    view.elevation = gWindow.elevation;
    view.zoom = gWindow.zoom;
    view.width = client.right;
    view.height = client.bottom - kHostStatusHeight;
    AskWindowFrame(view);
}

void PlaceStatus(int width, int height) {
    const int left = std::max(0, width - kFrameStatusWidth);
    if (gWindow.status) MoveWindow(gWindow.status, 0, height - kHostStatusHeight, left, kHostStatusHeight, TRUE);
    if (gWindow.frameStatus) {
        MoveWindow(gWindow.frameStatus, left, height - kHostStatusHeight, width - left, kHostStatusHeight, TRUE);
    }
}

void RebuildObjectsMenu() {
    while (GetMenuItemCount(gWindow.objectsMenu) > 0) DeleteMenu(gWindow.objectsMenu, 0, MF_BYPOSITION);
    gWindow.listedSlots.clear();
    const HostDocument& document = gHostSession.document;
    int listed = 0, left = 0;
    for (int i = 0; i < int(document.objects.size()); ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) continue;
        if (listed == kHostObjectMenuLimit) {
            ++left;
            continue;
        }
        const std::string indent(size_t(std::max(0, std::min(object->depth, 20))) * 2, ' ');
        const UINT flags = MF_STRING | (i == document.current ? MF_CHECKED : MF_UNCHECKED);
        // WM_COMMAND carries 16 bits of id: entries are numbered by position, not by slot.
        AppendMenuW(gWindow.objectsMenu, flags, kHostCommandObject + listed,
                    WideFromUtf8(indent + Utf8FromCodePage932(object->name)).c_str());
        gWindow.listedSlots.push_back(i);
        ++listed;
    }
    if (left)
        AppendMenuW(gWindow.objectsMenu, MF_STRING | MF_GRAYED, 0, WideFromUtf8(std::to_string(left) + " more").c_str());
    if (!listed) AppendMenuW(gWindow.objectsMenu, MF_STRING | MF_GRAYED, 0, L"(no objects)");
    DrawMenuBar(gWindow.window);
}

void DocumentChanged() {
    ShowWindowDocument(gHostSession.document);
    RebuildObjectsMenu();
    Redraw();
}

HMENU BuildMenuBar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kHostCommandOpen, L"&Open scene...");
    AppendMenuW(file, MF_STRING, kHostCommandSaveAs, L"Save scene &as...");
    AppendMenuW(file, MF_STRING, kHostCommandReload, L"&Reload");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, kHostCommandExit, L"E&xit");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    HMENU edit = CreatePopupMenu();
    AppendMenuW(edit, MF_STRING, kHostCommandUndo, L"&Undo");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewIso, L"&Iso");
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewFront, L"&Front");
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewTop, L"&Top");
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewRight, L"&Right");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
    HMENU plugins = CreatePopupMenu();
    for (size_t i = 0; i < gWindow.entries.size(); ++i) {
        AppendMenuW(plugins, MF_STRING, kHostCommandPlugin + UINT(i), WideFromUtf8(gWindow.entries[i]).c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugins), L"&Plug-ins");
    gWindow.objectsMenu = CreatePopupMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.objectsMenu), L"&Objects");
    return bar;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

void ShowError(const std::string& text) {
    MessageBoxW(gWindow.window, WideFromUtf8(text).c_str(), L"Vossimer host", MB_OK | MB_ICONWARNING);
}

// Replaces the document with the scene at `path`; the document stays when the file is bad.
void LoadScene(const std::string& path) {
    std::string text, error;
    std::vector<std::string> warnings;
    if (!ReadWholeFile(path, &text)) {
        ShowError("cannot read the scene " + path);
        return;
    }
    HostDocument document;
    if (!ReadSceneFile(path, text, HostNameFromUtf8, &document, &warnings, &error)) {
        ShowError("malformed scene " + path + ": " + error);
        return;
    }
    gHostSession.document = std::move(document);
    gWindow.scenePath = path;
    gWindow.canUndo = false;
    SetTitle();
    SetStatus("opened " + FileName(path) + (warnings.empty() ? "" : "; " + Joined(warnings)));
    DocumentChanged();
}

void SaveScene(const std::string& path) {
    const std::string text = IsObjPath(path) ? ObjText(gHostSession.document, Utf8FromCodePage932)
                                             : SceneText(gHostSession.document, Utf8FromCodePage932);
    if (!WriteWholeFile(path, text.data(), text.size())) return ShowError("cannot write " + path);
    gWindow.scenePath = path;
    SetTitle();
    SetStatus("saved " + FileName(path));
}

// A path from the common file dialog; empty when cancelled.
std::string AskPath(bool save) {
    wchar_t buffer[MAX_PATH * 4] = {0};
    const std::wstring current = WideFromUtf8(gWindow.scenePath);
    if (save && current.size() < MAX_PATH * 4) current.copy(buffer, current.size());
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = gWindow.window;
    dialog.lpstrFilter = L"Scenes (*.json, *.obj)\0*.json;*.obj\0All files\0*.*\0";
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = MAX_PATH * 4;
    dialog.lpstrDefExt = L"json";
    dialog.Flags = save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    return chosen ? Utf8FromWide(buffer) : std::string();
}

void Paint(HDC dc) {
    RECT client;
    GetClientRect(gWindow.window, &client);
    const int width = client.right, height = client.bottom - kHostStatusHeight;
    if (width <= 0 || height <= 0) return;
    BlitWindowFrame(dc, width, height);
}

// Whether the menu command `id` may run now: while a plug-in command runs
// (its box or dialog pumps this window's messages), nothing may run another
// or change the document under it.
bool CommandAllowed(int id) {
    if (!gWindow.running) return true;
    const bool view = id >= kHostCommandView && id <= kHostCommandView + kViewRight;
    if (view) return true;
    SetStatus("a command is running: close its window first");
    return false;
}

void Command(int id) {
    if (!CommandAllowed(id)) return;
    if (id == kHostCommandOpen) {
        const std::string path = AskPath(false);
        if (!path.empty()) LoadScene(path);
    } else if (id == kHostCommandSaveAs) {
        const std::string path = AskPath(true);
        if (!path.empty()) SaveScene(path);
    } else if (id == kHostCommandReload) {
        if (!gWindow.scenePath.empty()) LoadScene(gWindow.scenePath);
    } else if (id == kHostCommandExit) {
        DestroyWindow(gWindow.window);
    } else if (id == kHostCommandUndo) {
        if (!gWindow.canUndo) return SetStatus("nothing to undo");
        gHostSession.document = std::move(gWindow.undo);
        gWindow.undo = HostDocument();
        gWindow.canUndo = false;
        SetStatus("undone");
        DocumentChanged();
    } else if (id >= kHostCommandView && id <= kHostCommandView + kViewRight) {
        ViewAngles(RenderViewKind(id - kHostCommandView), &gWindow.azimuth, &gWindow.elevation);
        gWindow.zoom = 1.0;
        Redraw();
    } else if (id >= kHostCommandPlugin && id < kHostCommandPlugin + int(gWindow.entries.size())) {
        RunHostWindowCommand(id - kHostCommandPlugin, nullptr);
    } else if (id >= kHostCommandObject && id < kHostCommandObject + int(gWindow.listedSlots.size())) {
        const int index = gWindow.listedSlots[id - kHostCommandObject];
        if (index >= int(gHostSession.document.objects.size()) || !gHostSession.document.objects[index]) return;
        gHostSession.document.current = index;
        DocumentChanged();
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == 0) Command(LOWORD(wParam));
            return 0;
        case WM_SIZE:
            PlaceStatus(LOWORD(lParam), HIWORD(lParam));
            Redraw();
            return 0;
        case kWindowFrameMessage: {
            char text[64];
            std::snprintf(text, sizeof text, "frame %.0f ms", WindowFrameMilliseconds());
            SetWindowTextW(gWindow.frameStatus, WideFromUtf8(text).c_str());
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            Paint(dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            gWindow.dragging = true;
            gWindow.dragFrom = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetCapture(window);
            return 0;
        case WM_MOUSEMOVE:
            if (gWindow.dragging) {
                const POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                gWindow.azimuth -= (at.x - gWindow.dragFrom.x) * kOrbitDegreesPerPixel;
                gWindow.elevation += (at.y - gWindow.dragFrom.y) * kOrbitDegreesPerPixel;
                gWindow.elevation = std::max(-90.0, std::min(90.0, gWindow.elevation));
                gWindow.dragFrom = at;
                Redraw();
            }
            return 0;
        case WM_LBUTTONUP:
            gWindow.dragging = false;
            ReleaseCapture();
            return 0;
        case WM_MOUSEWHEEL:
            gWindow.zoom *= std::pow(1.1, GET_WHEEL_DELTA_WPARAM(wParam) / double(WHEEL_DELTA));
            gWindow.zoom = std::max(0.05, std::min(50.0, gWindow.zoom));
            Redraw();
            return 0;
        case WM_DESTROY:
            StopWindowPainter();
            if (gHostSession.mainWindow == window) gHostSession.mainWindow = nullptr;
            gWindow.window = nullptr;
            gWindow.status = nullptr;
            gWindow.frameStatus = nullptr;
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void* OpenHostWindow(const PluginModule& plugin, const std::string& scenePath, RenderViewKind view) {
    gWindow = HostWindowState();
    gWindow.plugin = &plugin;
    gWindow.scenePath = scenePath;
    ViewAngles(view, &gWindow.azimuth, &gWindow.elevation);
    for (int index = 0; index < kMenuEntryLimit; ++index) {
        const char* text = plugin.enumString(index);
        if (!text) break;
        gWindow.entries.push_back(Utf8FromCodePage932(text));
    }
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    HMENU menu = BuildMenuBar();
    gWindow.window = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 900, 640, nullptr, menu,
                                     GetModuleHandleW(nullptr), nullptr);
    if (!gWindow.window) {
        DestroyMenu(menu);
        return nullptr;
    }
    RECT client;
    GetClientRect(gWindow.window, &client);
    gWindow.status = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_SUNKEN, 0,
                                     client.bottom - kHostStatusHeight, client.right, kHostStatusHeight, gWindow.window,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(gWindow.status, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    gWindow.frameStatus = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_SUNKEN, 0, 0, 0, 0,
                                          gWindow.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(gWindow.frameStatus, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    PlaceStatus(client.right, client.bottom);
    StartWindowPainter(gWindow.window);
    ShowWindowDocument(gHostSession.document);
    Redraw();
    SetTitle();
    SetStatus("ready: choose a command in the Plug-ins menu");
    RebuildObjectsMenu();
    ShowWindow(gWindow.window, SW_SHOWNORMAL);
    UpdateWindow(gWindow.window);
    gHostSession.mainWindow = gWindow.window;
    return gWindow.window;
}

int RunHostWindow() {
    MSG message;
    int got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got == 0;
}

void CloseHostWindow() {
    if (gWindow.window) DestroyWindow(gWindow.window);
    // The quit message is the window's own, not the caller's.
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void RunHostWindowCommand(int menuIndex, const AutomationScript* script) {
    if (!gWindow.plugin || menuIndex < 0 || menuIndex >= int(gWindow.entries.size())) return;
    if (!CommandAllowed(kHostCommandPlugin + menuIndex)) return;
    HostDocument before = CopyDocument(gHostSession.document);
    MenuRun run;
    run.menuIndex = menuIndex;
    run.interactive = !script;
    if (script) run.script = *script;
    gWindow.running = true;
    gWindow.last = RunMenu(*gWindow.plugin, run);
    gWindow.running = false;
    ++gWindow.runs;
    gWindow.undo = std::move(before);
    gWindow.canUndo = true;
    SetStatus(gWindow.entries[menuIndex] + ": " + Joined(RunCaption(gWindow.last)));
    DocumentChanged();
}

std::string HostWindowStatus() {
    if (!gWindow.status) return std::string();
    wchar_t text[1024] = {0};
    GetWindowTextW(gWindow.status, text, 1024);
    return Utf8FromWide(text);
}

const RunRecord& HostWindowLastRun() { return gWindow.last; }

int HostWindowRunCount() { return gWindow.runs; }

bool HostWindowFrameCurrent() { return WindowFrameCurrent(); }

std::string HostWindowFrameStatus() {
    if (!gWindow.frameStatus) return std::string();
    wchar_t text[64] = {0};
    GetWindowTextW(gWindow.frameStatus, text, 64);
    return Utf8FromWide(text);
}

RenderHit HostWindowHitAt(int x, int y) { return WindowFrameHitAt(x, y); }
