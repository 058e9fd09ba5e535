// What the interactive window keeps between sessions, as the text of its
// file: "size W H", "scene PATH", "view TEXT", one a line. Portable, so
// that reading it back is tested natively.
#pragma once

#include <string>

#include "host/picture/OrbitView.h"

// The window's kept size and, for the scene it showed last, its view. Written by ParseKeptWindowState;
// read by OpenHostWindow.
struct KeptWindowState {
    int width = 900, height = 640;  // the window's outer size, in pixels
    std::string scene;              // the scene file shown last, UTF-8; empty: none
    OrbitView view;                 // its view
    bool hasView = false;           // `view` was read
};

// The kept state in `text`; defaults where a line is missing or out of range (a size below 200 x 150 or
// beyond 16384).
KeptWindowState ParseKeptWindowState(const std::string& text);
// The text that ParseKeptWindowState reads back.
std::string KeptWindowStateText(int width, int height, const std::string& scene, const OrbitView& view);
