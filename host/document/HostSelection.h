// Selection edits of the host's document, as the window's picking and its
// Select menu make them: one element of a kind added, removed or toggled,
// every element of a kind, nothing, and the counts the status line shows.
// A line is selected on one of the faces that share its edge, as the real
// host reports it, so that the plug-in's survey meets one line where one is
// shown (met on both faces, one line would count as two); it counts as
// selected, and is removed, on whichever face it is met.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/document/HostEdgeSet.h"

// What a click or a rectangle selects.
enum SelectionKind { kSelectVertices, kSelectLines, kSelectFaces };

// One element of an object: a vertex, a line (a face and its edge from
// point `edge` to the next) or a face. Written by the picking; read by the
// selection edits.
struct ElementRef {
    int object = -1;  // the object's slot; -1 names nothing
    SelectionKind kind = kSelectVertices;
    int index = -1;  // the vertex, or the face of a line or face
    int edge = -1;   // a line's edge within its face
};

// How many elements of each kind are selected; lines as vertex pairs, however many faces share them.
struct SelectionCounts {
    size_t vertices = 0;
    size_t lines = 0;
    size_t faces = 0;
    size_t objects = 0;  // objects with anything selected
};

const char* SelectionKindName(SelectionKind kind);                                // "vertices", "lines", "faces"
bool IsElementSelected(const HostDocument& document, const ElementRef& element);  // a line: on any face with its edge
// Selects (a line on the face named) or deselects (a line on every face); false when it was so already.
bool SetElementSelected(HostDocument* document, const ElementRef& element, bool selected);
bool ToggleElement(HostDocument* document, const ElementRef& element);  // true when it is selected afterwards
bool SelectEveryElement(HostObject* object, SelectionKind kind);        // each line once; false when nothing changed
bool ClearObjectSelection(HostObject* object);                          // all kinds; false when nothing changed
bool ClearDocumentSelection(HostDocument* document);                    // every object; false when nothing changed
SelectionCounts CountSelection(const HostDocument& document);
// The (face, edge) pairs of the object's faces that join vertices a and b, in either direction.
std::vector<std::pair<int, int>> EdgeOccurrences(const HostObject& object, int a, int b);
// The object's selected lines as vertex pairs, with room for `more` edges to come.
HostEdgeSet SelectedEdges(const HostObject& object, size_t more = 0);
