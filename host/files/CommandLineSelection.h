// The current object and the selection given on the command line, for any
// scene: `--current NAME|INDEX` and `--select KIND:LIST[@OBJECT]`, where
// KIND:LIST is vertices:0,4,7, faces:12,40 or lines:3/1,3/2 (face 3's
// edges 1 and 2) and OBJECT a name or an index as for --current (without
// it, the current object). The words are parsed with the other arguments;
// they are applied once the scene is read, adding to what it selects.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/files/SceneReader.h"

// An object named on the command line. Written by ParseObjectChoice; read by ApplyCommandLineSelection.
struct ObjectChoice {
    bool given = false;  // false: the current object
    bool byIndex = false;
    int index = -1;    // the slot, when byIndex
    std::string text;  // as given, UTF-8: the name, or the index's digits
};

// What one --select adds. Written by ParseSelectionRequest; read by ApplyCommandLineSelection.
struct SelectionRequest {
    std::string text;  // the option's value as given, for the messages
    enum Kind { Vertices, Faces, Lines } kind = Vertices;
    std::vector<int> indices;                // vertices or faces
    std::vector<std::pair<int, int>> lines;  // (face, edge)
    ObjectChoice object;                     // the object whose selection grows
};

// The selection options of one run. Written by the argument parser; read by ApplyCommandLineSelection.
struct CommandLineSelection {
    ObjectChoice current;                    // --current, when given
    std::vector<SelectionRequest> requests;  // every --select, in order
};

// Digits only: an index; anything else but the empty text: a name.
bool ParseObjectChoice(const std::string& text, ObjectChoice* choice);
// The value of one --select; false with the reason in `error`.
bool ParseSelectionRequest(const std::string& text, SelectionRequest* request, std::string* error);
// Makes the chosen object current, then adds each request to its object's
// selection; false with the option and the index at fault in `error`. How
// an ambiguous name was taken goes to `warnings`.
bool ApplyCommandLineSelection(const CommandLineSelection& selection, NameToHost toHost, HostDocument* document,
                               std::vector<std::string>* warnings, std::string* error);
