// The window's undo history: the document after each step (a command, a
// selection change, an Open or a Reload). A step holds its objects as the
// document does, frames copied and parts shared (HostPart.h), and shares
// each object with the step before while it is unchanged, so that a step
// holds what it changed: selecting on a mesh of a million vertices costs the
// selection set, a command the parts it wrote. The history counts what it
// holds, each object and part once however many steps and objects hold it,
// by what it allocated (capacity, not size); the oldest steps go once what
// it holds beyond the step the document is at passes a byte limit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/document/HostDocument.h"

// The document after one step, and what the step was. Written by RecordHistoryStep.
struct HistoryStep {
    std::string label;                                       // "Simple", "selection", "open cube.json", ...
    std::vector<std::shared_ptr<const HostObject>> objects;  // null for an empty slot
    int current = -1;
    unsigned long long id = 0;  // unique in its history, so that a saved step is known again
    std::string file;           // the scene file the window names at this step; written by the window
};

// The steps, the one the document is at, and the limit. Written by the history functions; read by the window.
struct HostHistory {
    std::vector<HistoryStep> steps;  // oldest first; steps[position] is the document as it stands
    size_t position = 0;
    size_t byteLimit = size_t(512) << 20;  // what it may hold beyond the step the document is at (HistoryBytesBeyond)
    size_t stepLimit = 1000;               // steps kept at most
    unsigned long long lastId = 0;         // the id of the newest step made
    std::unordered_map<const void*, size_t> holders;  // each object and part the steps hold: how many hold it
    size_t heldBytes = 0;                             // the objects and parts in `holders`, each once
};

// What the history has allocated: its steps, and each object and part they hold once (with what the document
// shares with the step it is at).
size_t HistoryBytes(const HostHistory& history);
size_t HistoryStepBytes(const HostHistory& history, size_t step);  // the objects and parts of one step, each once
size_t HistoryBytesBeyond(const HostHistory& history);             // HistoryBytes less the step the document is at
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
