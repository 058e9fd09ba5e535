#include "host/program/Win32WindowMenus.h"

#include <algorithm>

#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowRecord.h"
#include "host/session/HostSession.h"

// A menu item's text with its key after a tab, as Windows shows accelerators.
std::wstring MenuItemText(const std::string& text, const char* key) {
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
                kHostCommandUndo, MenuItemText(undo.empty() ? "&Undo" : "&Undo " + undo, "Ctrl+Z").c_str());
    ModifyMenuW(gWindow.editMenu, kHostCommandRedo, MF_BYCOMMAND | MF_STRING | (redo.empty() ? MF_GRAYED : 0),
                kHostCommandRedo, MenuItemText(redo.empty() ? "&Redo" : "&Redo " + redo, "Ctrl+Y").c_str());
}

void RefreshSelectMenu() {
    CheckMenuRadioItem(gWindow.selectMenu, kHostCommandKind + kSelectVertices, kHostCommandKind + kSelectFaces,
                       kHostCommandKind + gWindow.kind, MF_BYCOMMAND);
}

HMENU BuildMenuBar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kHostCommandOpen, MenuItemText("&Open scene...", "Ctrl+O").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandSave, MenuItemText("&Save scene", "Ctrl+S").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandSaveAs, MenuItemText("Save scene &as...", "Ctrl+Shift+S").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandReload, MenuItemText("&Reload", "F5").c_str());
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, kHostCommandExit, MenuItemText("E&xit", "Alt+F4").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    gWindow.editMenu = CreatePopupMenu();
    AppendMenuW(gWindow.editMenu, MF_STRING | MF_GRAYED, kHostCommandUndo, MenuItemText("&Undo", "Ctrl+Z").c_str());
    AppendMenuW(gWindow.editMenu, MF_STRING | MF_GRAYED, kHostCommandRedo, MenuItemText("&Redo", "Ctrl+Y").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.editMenu), L"&Edit");
    gWindow.selectMenu = CreatePopupMenu();
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectVertices, MenuItemText("&Vertices", "1").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectLines, MenuItemText("&Lines", "2").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectFaces, MenuItemText("&Faces", "3").c_str());
    AppendMenuW(gWindow.selectMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandSelectAll, MenuItemText("Select &all", "Ctrl+A").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandSelectNone, MenuItemText("Select &none", "Ctrl+Shift+A").c_str());
    AppendMenuW(gWindow.selectMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandNextObject, MenuItemText("Ne&xt object", "Page Down").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandPreviousObject,
                MenuItemText("&Previous object", "Page Up").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.selectMenu), L"&Select");
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewIso, MenuItemText("&Iso", "Ctrl+0").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewFront, MenuItemText("&Front", "Ctrl+1").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewTop, MenuItemText("&Top", "Ctrl+2").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewRight, MenuItemText("&Right", "Ctrl+3").c_str());
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING, kHostCommandFrameSelection, MenuItemText("Frame &selection", "F").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandFrameAll, MenuItemText("Frame &all", "Home").c_str());
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING, kHostCommandMessages, MenuItemText("Last command's &messages...", "Ctrl+M").c_str());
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
