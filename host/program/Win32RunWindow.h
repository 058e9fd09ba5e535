// The plain main window of a run from the command line: the owner of the
// plug-in's boxes and dialog, which MQ_GetWindowHandle gives. An
// interactive run's main window is the host window (Win32HostWindow.h).
#pragma once

void* CreateHostWindow();  // shows the main window and stores it in gHostSession.mainWindow; null on failure
