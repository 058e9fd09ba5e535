#include "host/program/Win32HostWindow.h"

#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/document/HostHistory.h"
#include "host/document/HostSelection.h"
#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/files/Plural.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderPick.h"
#include "host/picture/RenderScene.h"
#include "host/program/Win32CommandWatch.h"
#include "host/program/Win32FileDialog.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32MenuRun.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowPainter.h"
#include "host/session/HostSession.h"

namespace {

const wchar_t kWindowClass[] = L"VossimerHostView";
const wchar_t kProgramName[] = L"Vossimer host";
const int kSelectionStatusWidth = 300;
const int kFrameStatusWidth = 110;  // the frame's paint time, at the right of the status line
const double kOrbitDegreesPerPixel = 0.5;
const int kDragThreshold = 4;   // pixels a press must move to be a drag rather than a click
const double kWheelStep = 1.1;  // the zoom of one notch of the wheel

// What a press of a mouse button has become.
enum DragKind { kDragNone, kDragPending, kDragRectangle, kDragPan, kDragOrbit };

// The one interactive window and what it shows. Written by its window
// procedure and menu commands; read by its painting and the tests; all on
// the host's thread.
struct HostWindowState {
    HWND window = nullptr;           // the main window
    HWND status = nullptr;           // the status line's message, along the bottom
    HWND selectionStatus = nullptr;  // the kind and the counts, right of the message
    HWND frameStatus = nullptr;      // at the right end: how long the last frame took to paint
    HMENU editMenu = nullptr;        // Undo and Redo, named after their steps and greyed without one
    HMENU selectMenu = nullptr;      // the kind, ticked
    HMENU objectsMenu = nullptr;     // rebuilt whenever the document changes
    std::vector<int> listedSlots;  // the slot index of each Objects menu entry: its id is kHostCommandObject + position
    bool running = false;          // a plug-in command is running: its boxes pump this window's messages
    HACCEL accelerators = nullptr;         // the keys the menus show
    const PluginModule* plugin = nullptr;  // whose menu entries the Plug-ins menu runs
    std::vector<std::string> entries;      // the plug-in's menu texts, UTF-8
    std::string scenePath;                 // the scene file shown, UTF-8; empty: none
    HostHistory history;                   // the document after each step
    unsigned long long savedStep = 0;      // the id of the step last opened or saved
    RunRecord last;                        // the last command's record
    std::string lastMessages;              // the last command's outcome in full, for View > Last command's messages
    std::vector<RunRecord> runs;           // every command run
    OrbitView view;                        // the camera
    bool framed = false;                   // the view has been framed once
    RenderCamera camera;                   // the camera of the last paint, for picking
    PixelRect drawing;                     // the drawing area of the last paint
    SelectionKind kind = kSelectFaces;     // what a click or a rectangle selects
    DragKind drag = kDragNone;             // what the button held down is doing
    bool dragAdds = false;                 // the press held Ctrl: a rectangle adds to the selection
    bool dragShift = false;                // the press held Shift: a click adds or removes, a drag pans
    POINT pressAt = {0, 0};                // where it went down, in client pixels
    POINT dragAt = {0, 0};                 // where the pointer is now
    std::string statePath;                 // what lasts between sessions; empty: nothing
    bool keepView = true;                  // a view kept for the scene wins over the one given
};

HostWindowState gWindow;

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Dirty() {
    return !gWindow.history.steps.empty() && gWindow.history.steps[gWindow.history.position].id != gWindow.savedStep;
}

std::string DocumentName() { return gWindow.scenePath.empty() ? "untitled" : FileName(gWindow.scenePath); }

void SetTitle() {
    SetWindowTextW(gWindow.window, WideFromUtf8((Dirty() ? "* " : "") + DocumentName() + " - Vossimer host").c_str());
}

void SetStatus(const std::string& text) { SetWindowTextW(gWindow.status, WideFromUtf8(text).c_str()); }

// Shows the band of a rectangle selection over the frame shown.
void Repaint() { InvalidateRect(gWindow.window, nullptr, FALSE); }

void FrameAll();
void UpdateDrawingArea();

// Asks the painter's thread for a frame of the view as it now is, framing everything first in a new scene.
void Redraw() {
    if (!gWindow.window) return;
    UpdateDrawingArea();
    if (!gWindow.framed) FrameAll();
    gWindow.camera = OrbitViewCamera(gWindow.view, gWindow.drawing);
    RECT client;
    GetClientRect(gWindow.window, &client);
    WindowView request;
    request.width = client.right;
    request.height = client.bottom - kHostStatusHeight;
    request.fixedCamera = true;
    request.camera = gWindow.camera;
    AskWindowFrame(request);
}

std::string SelectionText() {
    const SelectionCounts counts = CountSelection(gHostSession.document);
    std::string text = std::string("select ") + SelectionKindName(gWindow.kind) + ": ";
    if (!counts.vertices && !counts.lines && !counts.faces) return text + "nothing selected";
    std::string parts;
    const auto add = [&parts](size_t count, const char* one, const char* many) {
        if (count) parts += (parts.empty() ? "" : ", ") + Plural(count, one, many);
    };
    add(counts.vertices, "vertex", "vertices");
    add(counts.lines, "line", "lines");
    add(counts.faces, "face", "faces");
    return text + parts;
}

// A menu item's text with its key after a tab, as Windows shows accelerators.
std::wstring ItemText(const std::string& text, const char* key) {
    return WideFromUtf8(key && *key ? text + "\t" + key : text);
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
    if (left) {
        AppendMenuW(gWindow.objectsMenu, MF_STRING | MF_GRAYED, 0, WideFromUtf8(std::to_string(left) + " more").c_str());
    }
    if (!listed) AppendMenuW(gWindow.objectsMenu, MF_STRING | MF_GRAYED, 0, L"(no objects)");
}

void RefreshEditMenu() {
    const std::string undo = UndoLabel(gWindow.history), redo = RedoLabel(gWindow.history);
    ModifyMenuW(gWindow.editMenu, kHostCommandUndo, MF_BYCOMMAND | MF_STRING | (undo.empty() ? MF_GRAYED : 0),
                kHostCommandUndo, ItemText(undo.empty() ? "&Undo" : "&Undo " + undo, "Ctrl+Z").c_str());
    ModifyMenuW(gWindow.editMenu, kHostCommandRedo, MF_BYCOMMAND | MF_STRING | (redo.empty() ? MF_GRAYED : 0),
                kHostCommandRedo, ItemText(redo.empty() ? "&Redo" : "&Redo " + redo, "Ctrl+Y").c_str());
}

void RefreshSelectMenu() {
    CheckMenuRadioItem(gWindow.selectMenu, kHostCommandKind + kSelectVertices, kHostCommandKind + kSelectFaces,
                       kHostCommandKind + gWindow.kind, MF_BYCOMMAND);
}

// Everything that shows the document: the menus that depend on it, the title, the counts and the picture.
void DocumentChanged() {
    ShowWindowDocument(gHostSession.document);
    RebuildObjectsMenu();
    RefreshEditMenu();
    RefreshSelectMenu();
    DrawMenuBar(gWindow.window);
    SetTitle();
    SetWindowTextW(gWindow.selectionStatus, WideFromUtf8(SelectionText()).c_str());
    Redraw();
}

// The document became something new: a step of the history, unless it is what the step before was.
void Record(const std::string& label) {
    if (RecordHistoryStep(&gWindow.history, gHostSession.document, label)) {
        gWindow.history.steps[gWindow.history.position].file = gWindow.scenePath;
    }
    DocumentChanged();
}

HMENU BuildMenuBar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kHostCommandOpen, ItemText("&Open scene...", "Ctrl+O").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandSave, ItemText("&Save scene", "Ctrl+S").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandSaveAs, ItemText("Save scene &as...", "Ctrl+Shift+S").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandReload, ItemText("&Reload", "F5").c_str());
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, kHostCommandExit, ItemText("E&xit", "Alt+F4").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    gWindow.editMenu = CreatePopupMenu();
    AppendMenuW(gWindow.editMenu, MF_STRING | MF_GRAYED, kHostCommandUndo, ItemText("&Undo", "Ctrl+Z").c_str());
    AppendMenuW(gWindow.editMenu, MF_STRING | MF_GRAYED, kHostCommandRedo, ItemText("&Redo", "Ctrl+Y").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.editMenu), L"&Edit");
    gWindow.selectMenu = CreatePopupMenu();
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectVertices, ItemText("&Vertices", "1").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectLines, ItemText("&Lines", "2").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectFaces, ItemText("&Faces", "3").c_str());
    AppendMenuW(gWindow.selectMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandSelectAll, ItemText("Select &all", "Ctrl+A").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandSelectNone, ItemText("Select &none", "Ctrl+Shift+A").c_str());
    AppendMenuW(gWindow.selectMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandNextObject, ItemText("Ne&xt object", "Page Down").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandPreviousObject, ItemText("&Previous object", "Page Up").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.selectMenu), L"&Select");
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewIso, ItemText("&Iso", "Ctrl+0").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewFront, ItemText("&Front", "Ctrl+1").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewTop, ItemText("&Top", "Ctrl+2").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewRight, ItemText("&Right", "Ctrl+3").c_str());
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING, kHostCommandFrameSelection, ItemText("Frame &selection", "F").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandFrameAll, ItemText("Frame &all", "Home").c_str());
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING, kHostCommandMessages, ItemText("Last command's &messages...", "Ctrl+M").c_str());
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

HACCEL BuildAccelerators() {
    const BYTE control = FVIRTKEY | FCONTROL, shiftControl = FVIRTKEY | FCONTROL | FSHIFT, plain = FVIRTKEY;
    // clang-format off
    ACCEL keys[] = {
        {control, 'O', kHostCommandOpen},           {control, 'S', kHostCommandSave},
        {shiftControl, 'S', kHostCommandSaveAs},    {plain, VK_F5, kHostCommandReload},
        {control, 'Z', kHostCommandUndo},           {control, 'Y', kHostCommandRedo},
        {shiftControl, 'Z', kHostCommandRedo},      {control, 'A', kHostCommandSelectAll},
        {shiftControl, 'A', kHostCommandSelectNone}, {plain, '1', kHostCommandKind + kSelectVertices},
        {plain, '2', kHostCommandKind + kSelectLines}, {plain, '3', kHostCommandKind + kSelectFaces},
        {plain, VK_NEXT, kHostCommandNextObject},   {plain, VK_PRIOR, kHostCommandPreviousObject},
        {control, '0', kHostCommandView + kViewIso}, {control, '1', kHostCommandView + kViewFront},
        {control, '2', kHostCommandView + kViewTop}, {control, '3', kHostCommandView + kViewRight},
        {plain, 'F', kHostCommandFrameSelection},   {plain, VK_HOME, kHostCommandFrameAll},
        {control, 'M', kHostCommandMessages},
    };
    // clang-format on
    return CreateAcceleratorTableW(keys, int(sizeof keys / sizeof keys[0]));
}

std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : separator) + line;
    return text;
}

void ShowError(const std::string& text) {
    MessageBoxW(gWindow.window, WideFromUtf8(text).c_str(), kProgramName, MB_OK | MB_ICONWARNING);
}

// Frames everything the picture draws, grid and axes too, as a new scene is.
void FrameAll() {
    const HostDocument& document = gHostSession.document;
    const RenderScene scene = BuildRenderScene(document, SceneExtent({&document}));
    RenderBounds bounds;
    WidenSceneBounds(scene, OrbitCamera(gWindow.view.azimuth, gWindow.view.elevation), &bounds);
    FrameOrbitViewBounds(&gWindow.view, bounds, gWindow.drawing, kRenderMargin);
    gWindow.framed = true;
}

void Frame(const std::vector<RenderVector>& points) {
    FrameOrbitView(&gWindow.view, points, gWindow.drawing, kRenderMargin);
    gWindow.framed = true;
    Redraw();
}

// The drawing area for a client area of that size, as the painting lays it out.
PixelRect DrawingArea(int width, int height) {
    const std::vector<std::string> caption = DocumentCaption(gHostSession.document, Utf8FromCodePage932);
    return PictureDrawingArea({RenderPanelSource{"", {}, caption}}, width, std::max(1, height - kHostStatusHeight));
}

void UpdateDrawingArea() {
    RECT client;
    GetClientRect(gWindow.window, &client);
    gWindow.drawing = DrawingArea(client.right, client.bottom);
}

void SceneReplaced() {
    HostRefreshHierarchy();
    UpdateDrawingArea();
}

// Asks before the document's unsaved changes go; false when the person would rather keep them.
bool MaySetDocumentAside();

// Replaces the document with the scene at `path`, as a step of the history; the document stays when the
// file is bad.
bool LoadScene(const std::string& path, const char* verb) {
    std::string text, error;
    std::vector<std::string> warnings;
    if (!ReadWholeFile(path, &text)) {
        ShowError("cannot read the scene " + path + ": " + PathProblem(path));
        return false;
    }
    HostDocument document;
    if (!ReadSceneFile(path, text, HostNameFromUtf8, &document, &warnings, &error)) {
        ShowError("malformed scene " + path + ": " + error);
        return false;
    }
    const bool sameScene = path == gWindow.scenePath;
    gHostSession.document = std::move(document);
    gWindow.scenePath = path;
    SceneReplaced();
    RecordHistoryStep(&gWindow.history, gHostSession.document, std::string(verb) + " " + FileName(path));
    gWindow.history.steps[gWindow.history.position].file = path;
    gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    SetStatus("opened " + FileName(path) + (warnings.empty() ? "" : "; " + Joined(warnings, "; ")));
    if (!sameScene) gWindow.framed = false;
    DocumentChanged();
    return true;
}

bool SaveScene(const std::string& path) {
    const std::string text = IsObjPath(path) ? ObjText(gHostSession.document, Utf8FromCodePage932)
                                             : SceneText(gHostSession.document, Utf8FromCodePage932);
    if (!WriteWholeFile(path, text.data(), text.size())) {
        ShowError("cannot write " + path + ": " + PathProblem(path));
        return false;
    }
    gWindow.scenePath = path;
    gWindow.history.steps[gWindow.history.position].file = path;
    gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    SetStatus("saved " + FileName(path));
    DocumentChanged();
    return true;
}

bool SaveAs() {
    const std::string path = AskScenePath(gWindow.window, true, gWindow.scenePath);
    return !path.empty() && SaveScene(path);
}

bool Save() { return gWindow.scenePath.empty() ? SaveAs() : SaveScene(gWindow.scenePath); }

bool MaySetDocumentAside() {
    if (!Dirty()) return true;
    const std::string question = "Save the changes to " + DocumentName() + "?";
    const int answer =
        MessageBoxW(gWindow.window, WideFromUtf8(question).c_str(), kProgramName, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return Save();
    return answer == IDNO;
}

void OpenScene(const std::string& path) {
    if (!MaySetDocumentAside()) return;
    LoadScene(path, "open");
}

void Paint(HDC dc) {
    RECT client;
    GetClientRect(gWindow.window, &client);
    const int width = client.right, height = client.bottom - kHostStatusHeight;
    if (width <= 0 || height <= 0) return;
    BlitWindowFrame(dc, width, height);
    if (gWindow.drag != kDragRectangle) return;
    RECT band = {std::min(gWindow.pressAt.x, gWindow.dragAt.x), std::min(gWindow.pressAt.y, gWindow.dragAt.y),
                 std::max(gWindow.pressAt.x, gWindow.dragAt.x) + 1, std::max(gWindow.pressAt.y, gWindow.dragAt.y) + 1};
    DrawFocusRect(dc, &band);
}

void SetCurrent(int index) {
    const HostDocument& document = gHostSession.document;
    if (index < 0 || index >= int(document.objects.size()) || !document.objects[index]) return;
    if (document.current == index) return;
    gHostSession.document.current = index;
    Record("current object");
}

// The next or previous object after the current one, round the end.
void StepObject(int step) {
    const HostDocument& document = gHostSession.document;
    const int count = int(document.objects.size());
    const int start = document.current >= 0 ? document.current : step > 0 ? -1 : count;
    for (int k = 1; k <= count; ++k) {
        const int index = ((start + step * k) % count + count) % count;
        if (document.objects[index]) return SetCurrent(index);
    }
}

// What a click at `at` picks: a face from the id buffer of the frame shown, when it shows the document and
// the view as they are, else by projecting the scene's faces; a vertex or a line by projection.
ElementRef PickAt(POINT at) {
    const HostDocument& document = gHostSession.document;
    const ScreenPoint point{double(at.x), double(at.y)};
    if (gWindow.kind != kSelectFaces || !WindowFrameCurrent()) {
        return PickElement(document, gWindow.camera, point, gWindow.kind, -1);
    }
    const RenderHit shown = WindowFrameHitAt(at.x, at.y);
    if (shown.object < 0) return ElementRef();
    // An edge's pixel names its object but no face: the face under it, in that object.
    if (shown.face < 0) return PickFace(document, gWindow.camera, point, shown.object);
    return ElementRef{shown.object, kSelectFaces, shown.face, -1};
}

void Click(POINT at, bool toggle) {
    HostDocument& document = gHostSession.document;
    const ElementRef hit = PickAt(at);
    if (!toggle) ClearDocumentSelection(&document);
    if (hit.object >= 0) {
        if (toggle) ToggleElement(&document, hit);
        else SetElementSelected(&document, hit, true);
        if (hit.object != document.current) document.current = hit.object;
    }
    Record("selection");
}

void SelectRectangle(bool adds) {
    HostDocument& document = gHostSession.document;
    const int current = document.current;
    if (current < 0 || current >= int(document.objects.size()) || !document.objects[current]) {
        SetStatus("no current object to select in");
        return;
    }
    if (!adds) ClearDocumentSelection(&document);
    SelectInRectangle(document.objects[current].get(), gWindow.camera,
                      ScreenPoint{double(gWindow.pressAt.x), double(gWindow.pressAt.y)},
                      ScreenPoint{double(gWindow.dragAt.x), double(gWindow.dragAt.y)}, gWindow.kind);
    Record("selection");
}

void Step(bool undo) {
    HostHistory& history = gWindow.history;
    const std::string label = undo ? UndoLabel(history) : RedoLabel(history);
    if (!(undo ? UndoHistoryStep(&history, &gHostSession.document) : RedoHistoryStep(&history, &gHostSession.document))) {
        SetStatus(undo ? "nothing to undo" : "nothing to redo");
        return;
    }
    gWindow.scenePath = history.steps[history.position].file;
    SceneReplaced();
    SetStatus((undo ? "undone: " : "redone: ") + label);
    DocumentChanged();
}

// Whether the menu command `id` may run now: while a plug-in command runs
// (its box or dialog pumps this window's messages), nothing may run another
// or change the document under it; the view may move.
bool CommandAllowed(int id) {
    if (!gWindow.running) return true;
    const bool view = (id >= kHostCommandView && id <= kHostCommandView + kViewRight) ||
                      id == kHostCommandFrameSelection || id == kHostCommandFrameAll;
    if (view) return true;
    SetStatus("a command is running: close its window first");
    return false;
}

void Command(int id) {
    if (!CommandAllowed(id)) return;
    HostDocument& document = gHostSession.document;
    if (id == kHostCommandOpen) {
        const std::string path = AskScenePath(gWindow.window, false, gWindow.scenePath);
        if (!path.empty()) OpenScene(path);
    } else if (id == kHostCommandSave) {
        Save();
    } else if (id == kHostCommandSaveAs) {
        SaveAs();
    } else if (id == kHostCommandReload) {
        if (gWindow.scenePath.empty()) return SetStatus("no scene file to reload");
        if (MaySetDocumentAside()) LoadScene(gWindow.scenePath, "reload");
    } else if (id == kHostCommandExit) {
        SendMessageW(gWindow.window, WM_CLOSE, 0, 0);
    } else if (id == kHostCommandUndo || id == kHostCommandRedo) {
        Step(id == kHostCommandUndo);
    } else if (id >= kHostCommandView && id <= kHostCommandView + kViewRight) {
        ViewAngles(RenderViewKind(id - kHostCommandView), &gWindow.view.azimuth, &gWindow.view.elevation);
        gWindow.framed = false;
        Redraw();
    } else if (id == kHostCommandFrameSelection) {
        const std::vector<RenderVector> points = FramingPoints(document, false);
        if (points.empty()) return SetStatus("nothing selected to frame");
        Frame(points);
    } else if (id == kHostCommandFrameAll) {
        gWindow.framed = false;
        Redraw();
    } else if (id == kHostCommandMessages) {
        MessageBoxW(gWindow.window,
                    WideFromUtf8(gWindow.lastMessages.empty() ? "No command has run yet." : gWindow.lastMessages).c_str(),
                    kProgramName, MB_OK);
    } else if (id >= kHostCommandKind && id <= kHostCommandKind + kSelectFaces) {
        gWindow.kind = SelectionKind(id - kHostCommandKind);
        DocumentChanged();
    } else if (id == kHostCommandSelectAll) {
        if (document.current < 0 || document.current >= int(document.objects.size()) || !document.objects[document.current]) {
            return SetStatus("no current object to select in");
        }
        SelectEveryElement(document.objects[document.current].get(), gWindow.kind);
        Record("select all");
    } else if (id == kHostCommandSelectNone) {
        ClearDocumentSelection(&document);
        Record("select none");
    } else if (id == kHostCommandNextObject || id == kHostCommandPreviousObject) {
        StepObject(id == kHostCommandNextObject ? 1 : -1);
    } else if (id >= kHostCommandPlugin && id < kHostCommandPlugin + int(gWindow.entries.size())) {
        RunHostWindowCommand(id - kHostCommandPlugin, nullptr);
    } else if (id >= kHostCommandObject && id < kHostCommandObject + int(gWindow.listedSlots.size())) {
        SetCurrent(gWindow.listedSlots[id - kHostCommandObject]);
    }
}

POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void Press(HWND window, DragKind kind, LPARAM lParam, WPARAM keys) {
    gWindow.drag = kind;
    gWindow.pressAt = gWindow.dragAt = ClientPoint(lParam);
    gWindow.dragShift = (keys & MK_SHIFT) != 0;
    gWindow.dragAdds = (keys & MK_CONTROL) != 0;
    SetCapture(window);
}

void Move(POINT at) {
    const int dx = at.x - gWindow.dragAt.x, dy = at.y - gWindow.dragAt.y;
    if (gWindow.drag == kDragPending) {
        if (std::abs(at.x - gWindow.pressAt.x) < kDragThreshold && std::abs(at.y - gWindow.pressAt.y) < kDragThreshold) {
            return;
        }
        gWindow.drag = gWindow.dragShift ? kDragPan : kDragRectangle;
        if (gWindow.drag == kDragPan) PanOrbitView(&gWindow.view, at.x - gWindow.pressAt.x, at.y - gWindow.pressAt.y);
    } else if (gWindow.drag == kDragPan) {
        PanOrbitView(&gWindow.view, dx, dy);
    } else if (gWindow.drag == kDragOrbit) {
        TurnOrbitView(&gWindow.view, -dx * kOrbitDegreesPerPixel, dy * kOrbitDegreesPerPixel);
    }
    gWindow.dragAt = at;
    if (gWindow.drag == kDragRectangle) Repaint();
    else Redraw();
}

void Release(POINT at) {
    const DragKind kind = gWindow.drag;
    gWindow.drag = kDragNone;
    ReleaseCapture();
    gWindow.dragAt = at;
    // A selection made while a command runs would change the document under it.
    if ((kind == kDragPending || kind == kDragRectangle) && !CommandAllowed(kHostCommandSelectAll)) return Redraw();
    if (kind == kDragPending) Click(gWindow.pressAt, gWindow.dragShift);
    else if (kind == kDragRectangle) SelectRectangle(gWindow.dragAdds);
    Redraw();
}

void LayOutStatus(int width, int height) {
    const int frameWidth = std::min(kFrameStatusWidth, width / 4);
    const int selectionWidth = std::min(kSelectionStatusWidth, width / 3);
    const int top = height - kHostStatusHeight, messageWidth = std::max(0, width - selectionWidth - frameWidth);
    MoveWindow(gWindow.status, 0, top, messageWidth, kHostStatusHeight, TRUE);
    MoveWindow(gWindow.selectionStatus, messageWidth, top, selectionWidth, kHostStatusHeight, TRUE);
    MoveWindow(gWindow.frameStatus, messageWidth + selectionWidth, top, frameWidth, kHostStatusHeight, TRUE);
}

// The kept state: "size W H", "scene PATH", "view TEXT", one a line.
struct KeptState {
    int width = 900, height = 640;
    std::string scene;
    OrbitView view;
    bool hasView = false;
};

KeptState ReadKeptState() {
    KeptState kept;
    std::string text;
    if (gWindow.statePath.empty() || !ReadWholeFile(gWindow.statePath, &text)) return kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        int width = 0, height = 0;
        if (line.compare(0, 5, "size ") == 0 && std::sscanf(line.c_str() + 5, "%d %d", &width, &height) == 2 &&
            width >= 200 && width <= 16384 && height >= 150 && height <= 16384) {
            kept.width = width;
            kept.height = height;
        } else if (line.compare(0, 6, "scene ") == 0) {
            kept.scene = line.substr(6);
        } else if (line.compare(0, 5, "view ") == 0) {
            kept.hasView = ParseOrbitView(line.substr(5), &kept.view);
        }
    }
    return kept;
}

void WriteKeptState() {
    if (gWindow.statePath.empty() || IsIconic(gWindow.window) || IsZoomed(gWindow.window)) return;
    RECT frame;
    GetWindowRect(gWindow.window, &frame);
    const std::string text = "size " + std::to_string(frame.right - frame.left) + " " +
                             std::to_string(frame.bottom - frame.top) + "\nscene " + gWindow.scenePath + "\nview " +
                             OrbitViewText(gWindow.view) + "\n";
    WriteWholeFile(gWindow.statePath, text.data(), text.size());
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam == 0) Command(LOWORD(wParam));
            else if (reinterpret_cast<HWND>(lParam) == gWindow.status && HIWORD(wParam) == STN_CLICKED) {
                Command(kHostCommandMessages);
            }
            return 0;
        case WM_SIZE:
            if (gWindow.status) LayOutStatus(LOWORD(lParam), HIWORD(lParam));
            if (gWindow.window) UpdateDrawingArea();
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
            const PaintDcGuard paint(window);
            Paint(paint.dc);
            return 0;
        }
        case WM_LBUTTONDOWN:
            Press(window, GetKeyState(VK_MENU) < 0 ? kDragOrbit : kDragPending, lParam, wParam);
            return 0;
        case WM_MBUTTONDOWN: Press(window, kDragPan, lParam, wParam); return 0;
        case WM_RBUTTONDOWN: Press(window, kDragOrbit, lParam, wParam); return 0;
        case WM_MOUSEMOVE:
            if (gWindow.drag != kDragNone) Move(ClientPoint(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP:
            if (gWindow.drag != kDragNone) Release(ClientPoint(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            if (gWindow.drag != kDragNone && reinterpret_cast<HWND>(lParam) != window) {
                gWindow.drag = kDragNone;
                Redraw();
            }
            return 0;
        case WM_MOUSEWHEEL: {
            POINT at = ClientPoint(lParam);
            ScreenToClient(window, &at);
            ZoomOrbitView(&gWindow.view, gWindow.drawing, ScreenPoint{double(at.x), double(at.y)},
                          std::pow(kWheelStep, GET_WHEEL_DELTA_WPARAM(wParam) / double(WHEEL_DELTA)));
            Redraw();
            return 0;
        }
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            wchar_t path[MAX_PATH * 4] = {0};
            const bool got = DragQueryFileW(drop, 0, path, MAX_PATH * 4) > 0;
            DragFinish(drop);
            if (got && CommandAllowed(kHostCommandOpen)) OpenScene(Utf8FromWide(path));
            return 0;
        }
        case WM_CLOSE:
            if (CommandAllowed(kHostCommandExit) && MaySetDocumentAside()) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            StopWindowPainter();
            WriteKeptState();
            if (gHostSession.mainWindow == window) gHostSession.mainWindow = nullptr;
            gWindow.window = nullptr;
            gWindow.status = nullptr;
            gWindow.selectionStatus = nullptr;
            gWindow.frameStatus = nullptr;
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND StatusControl(DWORD style) {
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_NOPREFIX | style, 0, 0, 0,
                                   0, gWindow.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

}  // namespace

void UseHostWindowState(const std::string& path, bool keepView) {
    gWindow.statePath = path;
    gWindow.keepView = keepView;
}

void* OpenHostWindow(const PluginModule& plugin, const std::string& scenePath, RenderViewKind view) {
    const std::string statePath = gWindow.statePath;
    const bool keepView = gWindow.keepView;
    gWindow = HostWindowState();
    gWindow.statePath = statePath;
    gWindow.keepView = keepView;
    gWindow.plugin = &plugin;
    gWindow.scenePath = scenePath;
    ViewAngles(view, &gWindow.view.azimuth, &gWindow.view.elevation);
    const KeptState kept = ReadKeptState();
    if (keepView && kept.hasView && !scenePath.empty() && kept.scene == scenePath) {
        gWindow.view = kept.view;
        gWindow.framed = true;
    }
    gWindow.entries = PluginMenuEntries(plugin);
    StartHistory(&gWindow.history, gHostSession.document, scenePath.empty() ? "new" : "open " + FileName(scenePath));
    gWindow.history.steps[0].file = scenePath;
    gWindow.savedStep = gWindow.history.steps[0].id;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    HMENU menu = BuildMenuBar();
    gWindow.window = CreateWindowExW(WS_EX_ACCEPTFILES, kWindowClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, kept.width,
                                     kept.height, nullptr, menu, GetModuleHandleW(nullptr), nullptr);
    if (!gWindow.window) {
        DestroyMenu(menu);
        return nullptr;
    }
    gWindow.accelerators = BuildAccelerators();
    gWindow.status = StatusControl(SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS | SS_NOTIFY);
    gWindow.selectionStatus = StatusControl(SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS);
    gWindow.frameStatus = StatusControl(SS_RIGHT);
    RECT client;
    GetClientRect(gWindow.window, &client);
    LayOutStatus(client.right, client.bottom);
    StartWindowPainter(gWindow.window);
    SetStatus(scenePath.empty() ? "ready: open a scene in the File menu, or drop one here"
                                : "ready: click to select, then choose a command in the Plug-ins menu");
    DocumentChanged();
    ShowWindow(gWindow.window, SW_SHOWNORMAL);
    UpdateWindow(gWindow.window);
    gHostSession.mainWindow = gWindow.window;
    return gWindow.window;
}

int RunHostWindow() {
    MSG message;
    int got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (gWindow.window && gWindow.accelerators && TranslateAcceleratorW(gWindow.window, gWindow.accelerators, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (gWindow.accelerators) DestroyAcceleratorTable(gWindow.accelerators);
    gWindow.accelerators = nullptr;
    return got == 0;
}

void CloseHostWindow() {
    if (gWindow.window) DestroyWindow(gWindow.window);
    if (gWindow.accelerators) DestroyAcceleratorTable(gWindow.accelerators);
    gWindow.accelerators = nullptr;
    // The quit message is the window's own, not the caller's.
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void RunHostWindowCommand(int menuIndex, const AutomationScript* script) {
    if (!gWindow.plugin || menuIndex < 0 || menuIndex >= int(gWindow.entries.size())) return;
    if (!CommandAllowed(kHostCommandPlugin + menuIndex)) return;
    MenuRun run;
    run.menuIndex = menuIndex;
    run.interactive = !script;
    if (script) run.script = *script;
    const bool watched = run.interactive && StartCommandWatch(gWindow.window);
    gWindow.running = true;
    gWindow.last = RunMenu(*gWindow.plugin, run);
    gWindow.running = false;
    if (watched) {
        const DialogRecord dialog = StopCommandWatch();
        if (!gWindow.last.dialog.opened) gWindow.last.dialog = dialog;
    }
    gWindow.last.entry = gWindow.entries[menuIndex];
    gWindow.runs.push_back(gWindow.last);
    const std::vector<std::string> caption = RunCaption(gWindow.last);
    gWindow.lastMessages = gWindow.entries[menuIndex] + "\n\n" + Joined(caption, "\n");
    SetStatus(gWindow.entries[menuIndex] + ": " + Joined(caption, "; "));
    // A command that changed nothing (cancelled, refused) leaves the history as it was.
    if (gWindow.window) Record(gWindow.entries[menuIndex]);
}

std::string HostWindowStatus() {
    if (!gWindow.status) return std::string();
    wchar_t text[1024] = {0};
    GetWindowTextW(gWindow.status, text, 1024);
    return Utf8FromWide(text);
}

std::string HostWindowSelectionStatus() {
    if (!gWindow.selectionStatus) return std::string();
    wchar_t text[256] = {0};
    GetWindowTextW(gWindow.selectionStatus, text, 256);
    return Utf8FromWide(text);
}

std::string HostWindowTitle() {
    if (!gWindow.window) return std::string();
    wchar_t text[512] = {0};
    GetWindowTextW(gWindow.window, text, 512);
    return Utf8FromWide(text);
}

const RunRecord& HostWindowLastRun() { return gWindow.last; }

int HostWindowRunCount() { return int(gWindow.runs.size()); }

const std::vector<RunRecord>& HostWindowRuns() { return gWindow.runs; }

ScreenPoint HostWindowPixel(const RenderVector& point) { return Project(gWindow.camera, point); }

bool HostWindowFrameCurrent() { return WindowFrameCurrent(); }

std::string HostWindowFrameStatus() {
    if (!gWindow.frameStatus) return std::string();
    wchar_t text[64] = {0};
    GetWindowTextW(gWindow.frameStatus, text, 64);
    return Utf8FromWide(text);
}

RenderHit HostWindowHitAt(int x, int y) { return WindowFrameHitAt(x, y); }
