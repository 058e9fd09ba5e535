// What the interactive window's title and status line show: the scene's
// name with a mark for unsaved changes, the last command's result, the
// selection's kind and counts, and the last frame's paint time.
#pragma once

#include <windows.h>

#include <string>

void ShowTitle();                          // the scene's name, "* " first while it has unsaved changes
void ShowStatus(const std::string& text);  // the status line's message, UTF-8
void ShowSelectionCounts();                // the kind and the counts of the document's selection
void ShowFrameTime();                      // how long the picture shown took to paint
HWND MakeStatusControl(DWORD style);       // one part of the status line, a static control of the window
void LayOutStatus(int width, int height);  // the status line's parts along the bottom of a client area that size
