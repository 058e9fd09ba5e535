// What the interactive window's title and status line say, made from the
// document's state in the window's language: portable, so that the words
// are tested natively.
#pragma once

#include <string>
#include <vector>

#include "host/document/HostSelection.h"
#include "host/program/HostWords.h"

std::string SceneFileName(const std::string& path);  // the part after the last slash or backslash
// The scene file's name; "untitled" without one.
std::string DocumentNameText(const HostWords& words, const std::string& scenePath);
// "* cube.json - Vossimer host"; "* " when dirty.
std::string WindowTitleText(const HostWords& words, const std::string& scenePath, bool dirty);
// "select faces: 2 vertices, 1 face", or "select lines: nothing selected".
std::string SelectionStatusText(const HostWords& words, SelectionKind kind, const SelectionCounts& counts);
// "frame 12 ms": how long the picture shown took to paint.
std::string FrameStatusText(const HostWords& words, double milliseconds);
// The lines one after another with `separator` between them.
std::string JoinedLines(const std::vector<std::string>& lines, const char* separator);
