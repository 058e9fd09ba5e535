// Wavefront OBJ files, read into a HostDocument by tinyobjloader's callback
// reader (one pass, one reused index buffer, no allocation per vertex or
// face). That reader names no line and reads a malformed number as 0, so a
// check of ours goes over the text beside it, on a thread of its own: every
// malformed line is refused with its line and column, and what the
// document has no place for is counted for the warnings.
#pragma once

#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/files/SceneReader.h"

bool IsObjPath(const std::string& path);              // whether the path ends in .obj, in any case
std::string ObjDefaultName(const std::string& path);  // the file's name without folder and extension

// Fills `document` from OBJ text: each o statement (or, in a file without
// any, each g statement that holds anything) an object at depth 0 with the
// vertices its faces use and those after it that no face uses, in the
// file's order, and its faces turned from OBJ's counter-clockwise winding
// to the host's clockwise one, each keeping its first point; an l of k
// points k - 1 faces of two points, a p a face of one point for each; what
// stands before the first o or g an object named `defaultName`. 0 with
// "line L, column C: reason" in `error` for a malformed line; what was read
// over goes to `warnings`.
bool ReadObj(const std::string& text, const std::string& defaultName, NameToHost toHost, HostDocument* document,
             std::vector<std::string>* warnings, std::string* error);
// The file at `path`, its text given: OBJ when the path ends in .obj, else a scene file.
bool ReadSceneFile(const std::string& path, const std::string& text, NameToHost toHost, HostDocument* document,
                   std::vector<std::string>* warnings, std::string* error);
