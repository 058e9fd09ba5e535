// The interactive window's one record, shared by the files that make up the
// window (Win32Window*.cpp and Win32HostWindow.cpp). Included only by
// Win32*.cpp files: it brings in the Windows headers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/document/HostHistory.h"
#include "host/document/HostSelection.h"
#include "host/picture/OrbitView.h"
#include "host/picture/RenderView.h"
#include "host/program/HostWords.h"
#include "host/program/Win32Plugin.h"
#include "host/session/RunRecord.h"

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
    bool altServedMouse = false;           // the Alt held down has served a mouse press: its release arms no menu
    POINT pressAt = {0, 0};                // where it went down, in client pixels
    POINT dragAt = {0, 0};                 // where the pointer is now
    std::string statePath;                 // what lasts between sessions; empty: nothing
    bool keepView = true;                  // a view kept for the scene wins over the one given
    // The language of the menus, the status line, the boxes and the caption, and of the file dialogs' filter.
    const HostWords* words = &kHostWordsEn;
};

extern HostWindowState gWindow;  // defined in Win32HostWindow.cpp
