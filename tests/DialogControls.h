// The options dialog's controls in the bundled host's words: script actions
// and the keys of the output's "controls" record, named by their ids.
#pragma once

#include <string>

#include "resources/ResourceIds.h"

inline std::string Click(int controlId) {
    return "click:" + std::to_string(controlId);
}  // the action clicking a control
inline std::string ControlKey(int controlId) { return std::to_string(controlId); }  // its key in "controls"
