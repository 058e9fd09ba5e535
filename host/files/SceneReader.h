// The bundled host's scene files, read into a HostDocument by a streaming
// JSON reader: one pass over the text, numbers converted straight to the
// document's floats and integers, and a location (path, line and column)
// put into words only when something is wrong.
#pragma once

#include <string>
#include <vector>

#include "host/document/HostDocument.h"

// Converts an object name from UTF-8 to the host's character set; 0 when a
// character has no form there.
typedef int (*NameToHost)(const std::string& name, std::string* converted);

int TakeNameBytes(const std::string& name, std::string* converted);  // names pass unchanged (native runs)

// Fills `document` from scene text; 0 with a one-line reason that says where
// (a line and column) in `error` when the text is malformed, leaving
// `document` and `warnings` as they were. How an odd but readable part was
// read (a leading UTF-8 byte-order mark, a depth that skips levels) goes to
// `warnings`, one sentence each.
int ReadScene(const std::string& text, NameToHost toHost, HostDocument* document, std::vector<std::string>* warnings,
              std::string* error);
// A JSON number's text as the nearest float (a tiny one as a signed zero);
// false when it lies outside the float range.
bool ReadFloatText(const char* text, size_t length, float* out);
