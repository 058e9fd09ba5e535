// The checks every command makes first, and the reporter of selection
// problems.
#pragma once

#include "interface/HostApi.h"

// What the common checks found. Written by CheckDocument at the start of
// every command; read by the Center command and the options dialog.
struct DocumentState {
    int currentObjectIndex;  // MQDoc_GetCurrentObjectIndex; never -1 after a passed check
};

extern DocumentState gDocumentState;

// Codes of ReportSelectionError.
enum SelectionError {
    NoSelect = 0,              // nothing is selected
    DeficientSelect = 1,       // only one vertex is selected
    SameCoordinates = 2,       // two of the points lie at the same place
    CoordinatesInLine = 3,     // the three points lie on one straight line
    ManySelect = 4,            // too much is selected
    GravityAtLocalCenter = 5,  // the centre of gravity lies at the local origin
};

int CheckDocument(DocumentHandle doc);  // 1: go on; 0: refused, its box shown
int ReportSelectionError(int code);     // shows the code's box (none outside 0..5); returns 0
