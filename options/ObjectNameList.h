// The names of the document's objects for the options dialog's combo box.
#pragma once

#include "interface/HostApi.h"

const int kObjectNameListLimit = 512;  // most names listed

// Entry i holds the name of object i (empty for a slot without object).
// Rebuilt by BuildObjectNameList at every Dialog command; read by the
// options dialog.
struct ObjectNameList {
    int count;                                          // object count limited to 512
    char names[kObjectNameListLimit][kObjectNameSize];  // NUL-terminated at a character boundary of code page 932
};

extern ObjectNameList gObjectNameList;

void BuildObjectNameList(DocumentHandle doc);  // refills gObjectNameList from the document
