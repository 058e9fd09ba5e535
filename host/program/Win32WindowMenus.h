// The interactive window's menus and the keys that choose their items:
// File, Edit (undo and redo named after their steps), Select (the kind
// ticked), View, Plug-ins (the plug-in's own entries) and Objects (the
// document's objects, the current one ticked).
#pragma once

#include <windows.h>

#include <string>

std::wstring MenuItemText(const std::string& text, const char* key);  // the item's text, its key after a tab
HMENU BuildMenuBar();        // the menu bar, its Edit, Select and Objects menus kept in gWindow
HACCEL BuildAccelerators();  // the keys the menus show
void RebuildObjectsMenu();   // the document's objects, indented by depth, the current one ticked
void RefreshEditMenu();      // Undo and Redo after the steps they would take, greyed without one
void RefreshSelectMenu();    // the selection kind ticked
