// The native test harness: the bundled host's functions bound straight into
// the plug-in's host table, and message boxes answered from a script.
#pragma once

#include <string>
#include <vector>

#include "host/session/HostSession.h"

// One message box the plug-in showed.
struct ShownBox {
    std::string caption;  // as passed, code page 932 bytes
    std::string text;     // as passed, code page 932 bytes
    unsigned int flags;   // the exact flags passed
    bool ownedByHost;     // the owner was the host's main window
    int answer;           // the button the script pressed
};

void BindNativeHost();                                          // gHostApi from the host's exports (all 169)
void ResetNativeHost();                                         // empty document, logs, boxes and script
HostObject* AddObject(const std::string& name, int depth = 0);  // appends an object slot
HostObject* AddMesh(const std::string& name, std::vector<Point3> vertices, std::vector<std::vector<int>> faces = {},
                    int depth = 0);                          // appends an object with a shape
void AddEmptySlot();                                         // appends a slot without object
void ScriptBoxAnswers(const std::vector<int>& answers);      // kAnswer... values, in the order boxes appear
const std::vector<ShownBox>& ShownBoxes();                   // every box shown since the reset
std::string DocumentSnapshot();                              // every field of the document, bit for bit, as text
int CountCalls(const std::string& function, int code = -1);  // logged calls of a function (and code)
