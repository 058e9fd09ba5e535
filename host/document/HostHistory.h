// The window's undo history: the document after each step (a command, a
// selection change, an Open or a Reload), each object kept in parts
// (geometry, each selection set) that a step shares with the step before
// whenever they are equal, so that selecting on a mesh of a million
// vertices costs its selection, not another copy of the mesh. The oldest
// steps go once the parts held pass a byte limit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/document/HostDocument.h"

// An object's vertices and faces, shared between steps that did not change them.
struct HistoryShape {
    std::vector<Point3> vertices;
    HostFaceList faces;
};

// One object as a step holds it. Written by RecordHistoryStep.
struct HistoryObject {
    std::string name;
    int depth = 0;
    Point3 scaling;
    EulerAngles rotation;
    Point3 translation;
    std::shared_ptr<const HistoryShape> shape;
    std::shared_ptr<const HostIndexSet> selectedVertices;
    std::shared_ptr<const HostIndexSet> selectedFaces;
    std::shared_ptr<const HostLineSet> selectedLines;
};

// The document after one step, and what the step was. Written by RecordHistoryStep.
struct HistoryStep {
    std::string label;                                    // "Simple", "selection", "open cube.json", ...
    std::vector<std::unique_ptr<HistoryObject>> objects;  // null for an empty slot
    int current = -1;
    size_t ownBytes = 0;        // the bytes of the parts this step holds that the step before does not
    unsigned long long id = 0;  // unique in its history, so that a saved step is known again
    std::string file;           // the scene file the window names at this step; written by the window
};

// The steps, the one the document is at, and the limit. Written by the history functions; read by the window.
struct HostHistory {
    std::vector<HistoryStep> steps;  // oldest first; steps[position] is the document as it stands
    size_t position = 0;
    size_t byteLimit = size_t(512) << 20;  // the parts held at most, beyond the step the document is at
    size_t stepLimit = 1000;               // steps kept at most
    unsigned long long lastId = 0;         // the id of the newest step made
};

size_t HistoryBytes(const HostHistory& history);  // the parts held by every step, each counted once
// Starts the history anew at `document` (a new window, a scene opened without a step before it).
void StartHistory(HostHistory* history, const HostDocument& document, const std::string& label);
// Adds `document` as the step after the current one, dropping the steps undone before it; false, and
// the history as it was, when the document equals the current step.
bool RecordHistoryStep(HostHistory* history, const HostDocument& document, const std::string& label);
bool CanUndo(const HostHistory& history);
bool CanRedo(const HostHistory& history);
const std::string& UndoLabel(const HostHistory& history);            // what undo takes back; empty when nothing
const std::string& RedoLabel(const HostHistory& history);            // what redo brings again; empty when nothing
bool UndoHistoryStep(HostHistory* history, HostDocument* document);  // the step before into `document`
bool RedoHistoryStep(HostHistory* history, HostDocument* document);  // the step after into `document`
