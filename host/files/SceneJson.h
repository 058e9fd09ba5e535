// The bundled host's files: the record of one run (boxes, dialog, calls,
// errors, scene after), the document and the plug-in's answers (--list),
// written as JSON text directly, each vector and matrix on one line; the
// scene reader is SceneReader.h.
// Names are UTF-8 in the files; the conversion to and from the host's code
// page is passed in, so that this code runs natively too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "host/files/SceneReader.h"
#include "host/session/HostSession.h"
#include "host/session/RunRecord.h"

// The plug-in's answers to the host's questions, UTF-8. Written by the host's runner; printed by PluginInfoText.
struct PluginInfo {
    std::string name;          // MQGetPlugInName
    unsigned int product = 0;  // MQGetPlugInID's pair
    unsigned int entry = 0;
    int type = 0;                       // MQGetPlugInType
    unsigned int interfaceVersion = 0;  // MQCheckVersion's answer to the host's version
    std::vector<std::string> menu;      // MQEnumString from 0 up to its first null
};

// Converts an object name from the host's character set to UTF-8.
typedef std::string (*NameConversion)(const std::string& name);

std::string KeepNameBytes(const std::string& name);  // names pass unchanged (native runs)

// Where a text goes as it is made: `write` takes each piece in order, false
// when it could not write it (the rest is then made but not handed on).
struct TextOutput {
    bool (*write)(void* context, const char* data, size_t size);
    void* context;
};

// The document in the scene file's form, each object with its "global" matrix.
std::string SceneText(const HostDocument& document, NameConversion toUtf8);
// The same text in pieces of about a megabyte; false when a piece was not written.
bool StreamSceneText(const HostDocument& document, NameConversion toUtf8, TextOutput output);
// The whole output of a run: result, boxes, dialog, calls, errors, warnings, scene.
std::string RunText(const RunRecord& run, const HostSession& session, NameConversion toUtf8);
// The same for the last of several menu entries run in turn, and "runs": each entry's result, boxes, dialog,
// errors, warnings and current object's frame, in order.
std::string RunText(const RunRecord& last, const std::vector<RunRecord>& runs, const HostSession& session, NameConversion toUtf8);
// RunText's text (with "runs" when `runs` holds any) in pieces, without its closing "\n}\n": the caller adds
// its last fields (",\n  \"timings\": ...") and closes it. false when a piece was not written.
bool StreamRunText(const RunRecord& last, const std::vector<RunRecord>& runs, const HostSession& session,
                   NameConversion toUtf8, TextOutput output);
// --list's output: name, id, type, interfaceVersion, menu.
std::string PluginInfoText(const PluginInfo& info);
// A JSON string of UTF-8 text, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonStringText(const std::string& text);
// A float as the shortest JSON text that reads back as the same float; a
// value that is not finite as the string "NaN", "Infinity" or "-Infinity".
std::string FloatText(float value);
