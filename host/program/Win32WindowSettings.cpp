/*
 * Reads and writes the state file named by gWindow.statePath; with no path, reading gives the
 * defaults and writing does nothing.
 */
#include "host/program/Win32WindowSettings.h"

#include "host/program/Win32Files.h"
#include "host/program/Win32WindowRecord.h"

KeptWindowState ReadKeptState() {
    std::string text;
    if (gWindow.statePath.empty() || !ReadWholeFile(gWindow.statePath, &text)) return KeptWindowState();
    return ParseKeptWindowState(text);
}

void WriteKeptState() {
    // A minimised or maximised window's rectangle is not its ordinary size, so the file keeps what
    // it had.
    if (gWindow.statePath.empty() || IsIconic(gWindow.window) || IsZoomed(gWindow.window)) return;
    RECT frame;
    GetWindowRect(gWindow.window, &frame);
    const std::string text =
        KeptWindowStateText(frame.right - frame.left, frame.bottom - frame.top, gWindow.scenePath, gWindow.view);
    WriteWholeFile(gWindow.statePath, text.data(), text.size());
}
