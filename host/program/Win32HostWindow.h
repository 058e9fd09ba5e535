// The host's interactive window: the current document drawn as the render
// draws it (drag to orbit, wheel to zoom, a View menu with the four views),
// a Plug-ins menu from the plug-in's own menu entries that runs a command
// with its real boxes and dialog, File (open, save as, reload), Edit (undo
// the last command), an Objects menu that makes an object current, and a
// status line with the last command's result and boxes. It works on
// gHostSession.document and is the window that MQ_GetWindowHandle gives.
// Its pictures are painted off its thread (Win32WindowPainter.h), and the
// status line ends with the last frame's paint time.
#pragma once

#include <string>

#include "host/files/SceneJson.h"
#include "host/picture/RenderRaster.h"
#include "host/picture/RenderView.h"
#include "host/program/Win32Automation.h"
#include "host/program/Win32Plugin.h"

// Menu command identifiers of the window, as WM_COMMAND carries them.
const int kHostCommandOpen = 100;      // File > Open scene...
const int kHostCommandSaveAs = 101;    // File > Save scene as...
const int kHostCommandReload = 102;    // File > Reload
const int kHostCommandExit = 103;      // File > Exit
const int kHostCommandUndo = 110;      // Edit > Undo
const int kHostCommandView = 120;      // View: plus a RenderViewKind
const int kHostCommandPlugin = 200;    // Plug-ins: plus the menu entry's index
const int kHostCommandObject = 1000;   // Objects: plus the object's index
const int kHostObjectMenuLimit = 200;  // objects listed in the Objects menu at most
const int kHostStatusHeight = 22;      // the status line along the bottom of the client area, in pixels

// Opens the window over gHostSession.document, titled with the scene file's name (UTF-8 path), with the
// plug-in's menu entries; it becomes gHostSession.mainWindow. Null on failure.
void* OpenHostWindow(const PluginModule& plugin, const std::string& scenePath, RenderViewKind view);
int RunHostWindow();     // the message loop until the window is closed; 1 when it closed normally
void CloseHostWindow();  // destroys the window (tests)
// Runs a plug-in menu entry as the Plug-ins menu does, its windows answered by `script` (null: by a person).
void RunHostWindowCommand(int menuIndex, const AutomationScript* script);
std::string HostWindowStatus();           // the status line's text, UTF-8
const RunRecord& HostWindowLastRun();     // the record of the last command run in the window
int HostWindowRunCount();                 // commands run since the window opened
bool HostWindowFrameCurrent();            // the picture shown is of the document and view as they now are
std::string HostWindowFrameStatus();      // "frame N ms": how long the picture shown took to paint
RenderHit HostWindowHitAt(int x, int y);  // which object and face the picture shows at client pixel (x, y)
