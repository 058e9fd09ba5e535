/*
 * Builds the window's menu bar and key table, and keeps the changing menus in step with the
 * document, the history and the selection kind. BuildMenuBar comes first: it stores the Edit,
 * Select and Objects handles in gWindow, and the refreshing functions work on those. Menu items
 * and keys share the same kHostCommand ids, so either way of choosing ends in the same WM_COMMAND.
 * The Objects menu also fills gWindow.listedSlots, which leads from an entry's position back to
 * the object's slot.
 */
#include "host/program/Win32WindowMenus.h"

#include <algorithm>

#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowRecord.h"
#include "host/session/HostSession.h"

// A menu item's text with its key after a tab, as Windows shows accelerators.
std::wstring MenuItemText(const std::string& text, const char* key) {
    // A null or empty key leaves the text alone, without a tab. The key is only shown here; what
    // makes it work is its row in BuildAccelerators, so the two have to be changed together.
    return WideFromUtf8(key && *key ? text + "\t" + key : text);
}

void RebuildObjectsMenu() {
    const HostWords& words = *gWindow.words;
    while (GetMenuItemCount(gWindow.objectsMenu) > 0) DeleteMenu(gWindow.objectsMenu, 0, MF_BYPOSITION);
    // Emptied together with the menu: entry n of the menu and listedSlots[n] must speak of the
    // same object.
    gWindow.listedSlots.clear();
    const HostDocument& document = gHostSession.document;
    int listed = 0, left = 0;
    for (int i = 0; i < int(document.objects.size()); ++i) {
        const HostObject* object = document.objects[i].get();
        // An empty slot takes no entry and no number. With objects in slots 0 and 2 only, the
        // second entry has the id kHostCommandObject + 1 and listedSlots[1] is 2.
        if (!object) continue;
        // Past the limit objects are only counted, for the greyed line at the end: three objects
        // over the limit make `left` 3.
        if (listed == kHostObjectMenuLimit) {
            ++left;
            continue;
        }
        // Two spaces for each level, with the depth held to 0 to 20: depth 3 gives 6 spaces, depth
        // 25 gives 40. Without the lower bound a negative depth would become a huge size_t.
        const std::string indent(size_t(std::max(0, std::min(object->depth, 20))) * 2, ' ');
        // The document's current object is a slot, so it is compared with `i`, not with the
        // entry's number.
        const UINT flags = MF_STRING | (i == document.current ? MF_CHECKED : MF_UNCHECKED);
        // WM_COMMAND carries 16 bits of id: entries are numbered by position, not by slot.
        AppendMenuW(gWindow.objectsMenu, flags, kHostCommandObject + listed,
                    WideFromUtf8(indent + Utf8FromCodePage932(object->name)).c_str());
        gWindow.listedSlots.push_back(i);
        ++listed;
    }
    if (left) {
        AppendMenuW(gWindow.objectsMenu, MF_STRING | MF_GRAYED, 0,
                    WideFromUtf8(FilledText(words.moreObjects, std::to_string(left))).c_str());
    }
    // Reached with no objects at all as well as with nothing but empty slots; the greyed line
    // keeps the menu from opening empty.
    if (!listed) AppendMenuW(gWindow.objectsMenu, MF_STRING | MF_GRAYED, 0, WideFromUtf8(words.noObjects).c_str());
}

// An empty label means that there is no step to take: the item then shows its plain word and is
// greyed. ModifyMenuW replaces the whole item, so text and state are set together, and the id is
// passed a second time to keep it for the next refresh.
void RefreshEditMenu() {
    const HostWords& words = *gWindow.words;
    const std::string undo = UndoLabel(gWindow.history), redo = RedoLabel(gWindow.history);
    ModifyMenuW(gWindow.editMenu, kHostCommandUndo, MF_BYCOMMAND | MF_STRING | (undo.empty() ? MF_GRAYED : 0), kHostCommandUndo,
                MenuItemText(undo.empty() ? words.itemUndo : FilledText(words.itemUndoStep, undo), "Ctrl+Z").c_str());
    ModifyMenuW(gWindow.editMenu, kHostCommandRedo, MF_BYCOMMAND | MF_STRING | (redo.empty() ? MF_GRAYED : 0), kHostCommandRedo,
                MenuItemText(redo.empty() ? words.itemRedo : FilledText(words.itemRedoStep, redo), "Ctrl+Y").c_str());
}

void RefreshSelectMenu() {
    // Ticks one item and unticks the rest of the id range, so the ids of the three kinds have to
    // lie between those of vertices and faces.
    CheckMenuRadioItem(gWindow.selectMenu, kHostCommandKind + kSelectVertices, kHostCommandKind + kSelectFaces,
                       kHostCommandKind + gWindow.kind, MF_BYCOMMAND);
}

// Needs gWindow.words and gWindow.entries filled in beforehand, since the texts and the plug-in's
// items are read once, here. The popups belong to the bar once appended: destroying the bar
// destroys them too.
HMENU BuildMenuBar() {
    const HostWords& words = *gWindow.words;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kHostCommandOpen, MenuItemText(words.itemOpen, "Ctrl+O").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandSave, MenuItemText(words.itemSave, "Ctrl+S").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandSaveAs, MenuItemText(words.itemSaveAs, "Ctrl+Shift+S").c_str());
    AppendMenuW(file, MF_STRING, kHostCommandReload, MenuItemText(words.itemReload, "F5").c_str());
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    // Alt+F4 has no row in BuildAccelerators, as Windows itself turns it into a request to close
    // the window.
    AppendMenuW(file, MF_STRING, kHostCommandExit, MenuItemText(words.itemExit, "Alt+F4").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), WideFromUtf8(words.menuFile).c_str());
    gWindow.editMenu = CreatePopupMenu();
    // Undo and Redo start greyed; RefreshEditMenu later finds them by these ids.
    AppendMenuW(gWindow.editMenu, MF_STRING | MF_GRAYED, kHostCommandUndo, MenuItemText(words.itemUndo, "Ctrl+Z").c_str());
    AppendMenuW(gWindow.editMenu, MF_STRING | MF_GRAYED, kHostCommandRedo, MenuItemText(words.itemRedo, "Ctrl+Y").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.editMenu), WideFromUtf8(words.menuEdit).c_str());
    gWindow.selectMenu = CreatePopupMenu();
    // The id is the base plus the kind, the same sum that RefreshSelectMenu and the key table use.
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectVertices,
                MenuItemText(words.itemVertices, "1").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectLines, MenuItemText(words.itemLines, "2").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandKind + kSelectFaces, MenuItemText(words.itemFaces, "3").c_str());
    AppendMenuW(gWindow.selectMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandSelectAll, MenuItemText(words.itemSelectAll, "Ctrl+A").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandSelectNone,
                MenuItemText(words.itemSelectNone, "Ctrl+Shift+A").c_str());
    AppendMenuW(gWindow.selectMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandNextObject,
                MenuItemText(words.itemNextObject, "Page Down").c_str());
    AppendMenuW(gWindow.selectMenu, MF_STRING, kHostCommandPreviousObject,
                MenuItemText(words.itemPreviousObject, "Page Up").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.selectMenu), WideFromUtf8(words.menuSelect).c_str());
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewIso, MenuItemText(words.itemIso, "Ctrl+0").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewFront, MenuItemText(words.itemFront, "Ctrl+1").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewTop, MenuItemText(words.itemTop, "Ctrl+2").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandView + kViewRight, MenuItemText(words.itemRight, "Ctrl+3").c_str());
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING, kHostCommandFrameSelection, MenuItemText(words.itemFrameSelection, "F").c_str());
    AppendMenuW(view, MF_STRING, kHostCommandFrameAll, MenuItemText(words.itemFrameAll, "Home").c_str());
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING, kHostCommandMessages, MenuItemText(words.itemMessages, "Ctrl+M").c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), WideFromUtf8(words.menuView).c_str());
    HMENU plugins = CreatePopupMenu();
    // The id carries the entry's index: the third entry is kHostCommandPlugin + 2, so the order of
    // gWindow.entries must not change while this menu is in use.
    for (size_t i = 0; i < gWindow.entries.size(); ++i) {
        AppendMenuW(plugins, MF_STRING, kHostCommandPlugin + UINT(i), WideFromUtf8(gWindow.entries[i]).c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugins), WideFromUtf8(words.menuPlugins).c_str());
    // Left empty here; RebuildObjectsMenu fills it.
    gWindow.objectsMenu = CreatePopupMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(gWindow.objectsMenu), WideFromUtf8(words.menuObjects).c_str());
    return bar;
}

HACCEL BuildAccelerators() {
    // With FVIRTKEY a key is a virtual-key code, which for letters and digits equals the capital
    // letter or digit character. The modifiers must match exactly, so 1 picks a selection kind
    // while Ctrl+1 turns the view. Ctrl+Shift+Z is a second key for Redo that the menu does not
    // show.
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
