// What the interactive window's title and status line say, made from the
// document's state: portable, so that the words are tested natively.
#pragma once

#include <string>
#include <vector>

#include "host/document/HostSelection.h"

std::string SceneFileName(const std::string& path);                     // the part after the last slash or backslash
std::string DocumentNameText(const std::string& scenePath);             // the scene file's name; "untitled" without one
std::string WindowTitleText(const std::string& scenePath, bool dirty);  // "* cube.json - Vossimer host"; "* " when dirty
// "select faces: 2 vertices, 1 face", or "select lines: nothing selected".
std::string SelectionStatusText(SelectionKind kind, const SelectionCounts& counts);
std::string FrameStatusText(double milliseconds);  // "frame 12 ms": how long the picture shown took to paint
// Before a save as OBJ that leaves out `lost` (ObjLosses): "cube.obj can't hold the frames; ... anyway?"
std::string ObjLossQuestionText(const std::string& fileName, const std::string& lost);
std::string ObjSavedStatusText(const std::string& fileName, const std::string& lost);  // "saved cube.obj without ..."
// The lines one after another with `separator` between them.
std::string JoinedLines(const std::vector<std::string>& lines, const char* separator);
