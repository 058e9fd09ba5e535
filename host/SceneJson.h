// The bundled host's files: a scene file read into a HostDocument, and the
// record of one run (boxes, dialog, calls, errors, scene after) as JSON.
// Names are UTF-8 in the files; the conversion to and from the host's code
// page is passed in, so that this code runs natively too.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/HostDocument.h"

// Converts an object name from the host's character set to UTF-8.
typedef std::string (*NameConversion)(const std::string& name);
// Converts an object name from UTF-8 to the host's character set; 0 when a
// character has no form there.
typedef int (*NameToHost)(const std::string& name, std::string* converted);

// One message box as the host saw it. Written by the host's runner.
struct BoxRecord {
    std::string caption;      // read back from the shown window, UTF-8
    std::string text;         // read back from the shown window, UTF-8
    unsigned int type = 0;    // the exact flags the plug-in passed
    bool ownedByHost = false; // the owner passed was the host's main window
    std::string answer;       // the button that closed it: "ok", "yes", "no", "cancel"
};

// One control of the options dialog as it opened. Written by the host's automation.
struct ControlRecord {
    int id = 0;            // control identifier
    bool enabled = false;  // IsWindowEnabled
    bool checked = false;  // BM_GETCHECK; always false for the combo box
};

// The options dialog as it opened and how it ended. Written by the host's automation.
struct DialogRecord {
    bool opened = false;                    // false: no dialog appeared (JSON null)
    std::vector<ControlRecord> controls;    // 1001-1003, 1006, 1010-1016, 1021, 1022
    std::vector<std::string> comboItems;    // the combo box's items, UTF-8
    int comboSelected = -1;                 // CB_GETCURSEL as it opened
    int refusedOk = 0;                      // OK presses that left the dialog open
    std::string end;                        // "ok", "cancel", "esc" or "close"
};

// What one menu run gave, beside the session's calls, errors and document.
// Written by the host's runner; printed by WriteRunJson.
struct RunRecord {
    int result = 0;                       // what MQModifyObject returned
    std::vector<BoxRecord> boxes;         // every box, in the order shown
    DialogRecord dialog;                  // the options dialog, if it opened
    std::vector<std::string> hostErrors;  // faults the runner found (answers the box lacks)
    std::vector<std::string> warnings;    // fallbacks and ignored actions of the run, one sentence each
};

std::string KeepNameBytes(const std::string& name);              // names pass unchanged (native runs)
int TakeNameBytes(const std::string& name, std::string* converted);  // the same, for ReadScene

// Fills `document` from scene text; 0 with a one-line reason in `error` when malformed.
int ReadScene(const std::string& text, NameToHost toHost, HostDocument* document, std::string* error);
// The document in the scene file's form, each object with its "global" matrix.
nlohmann::ordered_json SceneJson(const HostDocument& document, NameConversion toUtf8);
// The whole output of a run: result, boxes, dialog, calls, errors, scene.
nlohmann::ordered_json RunJson(const RunRecord& run, const HostSession& session, NameConversion toUtf8);
// A float as the JSON number whose shortest text reads back as the same float.
nlohmann::ordered_json FloatJson(float value);
