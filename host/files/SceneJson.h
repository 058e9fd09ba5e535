// The bundled host's files: the record of one run (boxes, dialog, calls,
// errors, scene after) and the document, written as JSON text directly,
// each vector and matrix on one line; the scene reader is SceneReader.h.
// Names are UTF-8 in the files; the conversion to and from the host's code
// page is passed in, so that this code runs natively too.
#pragma once

#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/files/SceneReader.h"
#include "host/session/HostSession.h"
#include "host/session/RunRecord.h"

// Converts an object name from the host's character set to UTF-8.
typedef std::string (*NameConversion)(const std::string& name);

std::string KeepNameBytes(const std::string& name);  // names pass unchanged (native runs)

// The document in the scene file's form, each object with its "global" matrix.
std::string SceneText(const HostDocument& document, NameConversion toUtf8);
// The whole output of a run: result, boxes, dialog, calls, errors, warnings, scene; with `runs`, the
// commands of a whole session too ("runs", before "scene").
std::string RunText(const RunRecord& run, const HostSession& session, NameConversion toUtf8,
                    const std::vector<SessionRun>* runs = nullptr);
// A float as the shortest JSON text that reads back as the same float; a
// value that is not finite as the string "NaN", "Infinity" or "-Infinity".
std::string FloatText(float value);
