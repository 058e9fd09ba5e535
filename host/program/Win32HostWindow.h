// The host's interactive window: the current document drawn as the render
// draws it, picked and navigated with the mouse (a click selects, Shift
// adds or removes, a drag selects what its rectangle encloses, Shift+drag
// or the middle button pans, the right button orbits, the wheel zooms at
// the cursor), a Select menu for the kind and the object, a Plug-ins menu
// from the plug-in's own menu entries that runs a command with its real
// boxes and dialog, File (open, save, save as, reload), Edit (undo and redo
// of many steps), View, an Objects menu that makes an object current, and a
// status line with the last command's result and boxes beside the
// selection's counts and the last frame's paint time. It works on
// gHostSession.document and is the window that MQ_GetWindowHandle gives.
// Its pictures are painted off its thread (Win32WindowPainter.h); a click
// on a face reads the frame's id buffer. Its parts are the Win32Window*
// files, one a concern (menus, picking, files, texts, settings, view,
// commands, procedure), over the one record of Win32WindowRecord.h.
#pragma once

#include <string>
#include <vector>

#include "host/files/SceneJson.h"
#include "host/picture/RenderRaster.h"
#include "host/picture/RenderView.h"
#include "host/program/HostWords.h"
#include "host/program/Win32Automation.h"
#include "host/program/Win32Plugin.h"

// Menu command identifiers of the window, as WM_COMMAND carries them.
const int kHostCommandOpen = 100;            // File > Open scene...
const int kHostCommandSaveAs = 101;          // File > Save scene as...
const int kHostCommandReload = 102;          // File > Reload
const int kHostCommandExit = 103;            // File > Exit
const int kHostCommandSave = 104;            // File > Save scene
const int kHostCommandUndo = 110;            // Edit > Undo
const int kHostCommandRedo = 111;            // Edit > Redo
const int kHostCommandView = 120;            // View: plus a RenderViewKind
const int kHostCommandFrameSelection = 130;  // View > Frame selection
const int kHostCommandFrameAll = 131;        // View > Frame all
const int kHostCommandMessages = 132;        // View > Last command's messages...
const int kHostCommandKind = 140;            // Select: plus a SelectionKind
const int kHostCommandSelectAll = 150;       // Select > Select all
const int kHostCommandSelectNone = 151;      // Select > Select none
const int kHostCommandNextObject = 152;      // Select > Next object
const int kHostCommandPreviousObject = 153;  // Select > Previous object
const int kHostCommandPlugin = 200;          // Plug-ins: plus the menu entry's index
const int kHostCommandObject = 1000;         // Objects: plus the object's index
const int kHostObjectMenuLimit = 200;        // objects listed in the Objects menu at most
const int kHostStatusHeight = 22;            // the status line along the bottom of the client area, in pixels

// What the window keeps between sessions: its size and, for the scene it showed last, its view, in one
// file (UTF-8 path; empty: nothing is kept). A view given on the command line wins over the kept one.
void UseHostWindowState(const std::string& path, bool keepView);
// The language of the window's menus, status line, boxes and caption, and of its file dialogs' filter;
// English until chosen.
void UseHostWindowLanguage(HostLanguage language);
// Opens the window over gHostSession.document, titled with the scene file's name (UTF-8 path; empty: an
// untitled document), with the plug-in's menu entries; it becomes gHostSession.mainWindow. Null on failure.
void* OpenHostWindow(const PluginModule& plugin, const std::string& scenePath, RenderViewKind view);
int RunHostWindow();     // the message loop until the window is closed; 1 when it closed normally
void CloseHostWindow();  // destroys the window without asking (tests)
// Runs a plug-in menu entry as the Plug-ins menu does, its windows answered by `script` (null: by a person).
void RunHostWindowCommand(int menuIndex, const AutomationScript* script);
std::string HostWindowStatus();                  // the status line's message, UTF-8
std::string HostWindowSelectionStatus();         // the status line's kind and counts, UTF-8
std::string HostWindowTitle();                   // the window's title, UTF-8
const RunRecord& HostWindowLastRun();            // the record of the last command run in the window
int HostWindowRunCount();                        // commands run since the window opened
const std::vector<RunRecord>& HostWindowRuns();  // every command run since the window opened, in order
// The pixel of the client area where a point of global space shows (tests).
ScreenPoint HostWindowPixel(const RenderVector& point);
bool HostWindowFrameCurrent();            // the picture shown is of the document and view as they now are
std::string HostWindowFrameStatus();      // "frame N ms": how long the picture shown took to paint
RenderHit HostWindowHitAt(int x, int y);  // which object and face the picture shows at client pixel (x, y)
