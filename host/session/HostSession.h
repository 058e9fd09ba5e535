// The one session the bundled host serves: its document, the log of the
// plug-in's calls, and the document's hierarchy worked out for the host
// functions.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/session/HostCallLog.h"

// The session document's hierarchy, worked out once per document state so
// that every host function answers without a scan or a walk up the
// ancestors. Written by HostRefreshHierarchy (at MQDoc_Compact, and when the
// document is replaced) and by HostFrameWritten; read by the host functions;
// all on the host's thread.
struct HostHierarchy {
    const void* slots = nullptr;                         // the document's slot array it was worked out for
    size_t slotCount = 0;                                // and its slot count
    std::vector<int> parents;                            // each slot's parent index, -1 for none or an empty slot
    std::vector<int> subtreeEnds;                        // one past each slot's last descendant
    std::vector<HostMatrix> globals;                     // each slot's global matrix (identity for an empty slot)
    std::vector<HostMatrix> inverses;                    // the inverse of each
    std::unordered_map<const HostObject*, int> indices;  // an object's slot index, by its handle
    int staleBegin = 0;                                  // [staleBegin, staleEnd): slots whose matrices a frame
    int staleEnd = 0;                                    // write has outdated, worked out again on the next read
    size_t matricesWorkedOut = 0;                        // global matrices computed since the session began
};

// The one document the host serves and what happened to it. Process-wide:
// written by the host functions, the runner and the tests on the host's
// thread; read by them there, and by ReportTimeout on the watchdog's thread
// once the host's thread has stopped making progress.
struct HostSession {
    HostDocument document;            // the document handed to MQModifyObject
    HostCallLog calls;                // every host function call, in order
    std::vector<std::string> errors;  // calls the host refuses: functions no command may call, missing objects
    std::string systemPath;           // what MQ_GetSystemPath(5) returns (a folder, no trailing separator)
    void* mainWindow = nullptr;       // what MQ_GetWindowHandle returns
    bool logVertexCalls = true;       // false: vertex reads and writes are not logged (large meshes)
    HostHierarchy hierarchy;          // the document's parents and matrices, for the host functions
};

extern HostSession gHostSession;

// The handle the host passes to MQModifyObject for gHostSession.document.
struct HostDocumentOpaque;
HostDocumentOpaque* HostDocumentHandle();

// gHostSession.document through gHostSession.hierarchy: each call O(1).
void HostRefreshHierarchy();                            // works the hierarchy out anew for the session's document
int HostSessionIndex(const HostObject* object);         // the object's slot index, -1 when not in the document
int HostSessionParent(int index);                       // the slot's parent index, -1 for none
const HostMatrix& HostSessionGlobal(int index);         // the slot's global matrix
const HostMatrix& HostSessionGlobalInverse(int index);  // its inverse
void HostFrameWritten(int index);  // the slot's local frame changed: its subtree's matrices are due
