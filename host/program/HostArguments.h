// The bundled host's command line: one table of options, from which come
// the parser, the usage line and which options the wrapper converts as
// paths (the build lists those in dist/host/path-options, CMakeLists.txt).
// Portable, so that the grammar is tested natively.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/files/CommandLineSelection.h"
#include "host/picture/RenderScene.h"
#include "host/picture/RenderView.h"
#include "host/validator/ValidatorPlan.h"

const unsigned int kDefaultHostVersion = 0x4000;  // passed to MQCheckVersion when none is given
const unsigned int kDefaultTimeoutSeconds = 60;   // no progress for this long ends a run

// What the person would do for one menu entry. Written by the command line or a test.
struct AutomationScript {
    std::vector<std::string> answers;        // "ok", "yes", "no", "cancel" or "esc" (the key), one per box in order
    std::vector<std::string> dialogActions;  // click:ID, select:INDEX, ok, cancel, esc, close
    std::string screenshotPath;              // UTF-8; empty: no picture of the dialog
};

// One menu run. Written by the command line or a test; read by RunMenu.
struct MenuRun {
    int menuIndex = 0;         // passed to MQModifyObject
    AutomationScript script;   // answers and dialog actions
    bool interactive = false;  // true: no automation, a person answers
};

// The command line, parsed. Written by ParseHostArguments; read by the host's main.
struct HostArguments {
    std::string edition;             // "en" or "ja": dist\<ed>\Vossimer.dll; empty: `plugin`
    std::string plugin;              // UTF-8 path of the DLL, when no edition is given
    bool list = false;               // print the plug-in's answers only
    std::string scene;               // UTF-8 path of the scene file or OBJ file
    CommandLineSelection selection;  // --current and --select, applied to the scene once read
    bool hasMenu = false;            // --menu was given
    std::vector<MenuRun> menus;      // each --menu in order, with the answers, actions and screenshot that belong to it
    bool interactive = false;        // the host window: a person runs commands and answers
    std::string settingsDir;         // UTF-8; empty: a fresh temporary folder
    unsigned int hostVersion = kDefaultHostVersion;  // passed to MQCheckVersion
    std::string out;        // UTF-8; empty: standard output (an interactive session's record: not written)
    std::string saveObj;    // UTF-8; empty: no OBJ file of the document after the run
    bool vertexLog = true;  // false: vertex, face-point and selection calls are left out of "calls" (large scenes)
    bool vertexLogGiven = false;            // --vertex-log or --no-vertex-log was given: an --interactive session logs
                                            // those calls only with --vertex-log
    std::string render;                     // UTF-8; empty: no before-and-after picture
    RenderViewKind view = kViewIso;         // the picture's view
    bool viewGiven = false;                 // --view was given: it wins over the window's kept view
    int renderWidth = kRenderDefaultWidth;  // the picture's size in pixels
    int renderHeight = kRenderDefaultHeight;
    unsigned int timeoutSeconds = kDefaultTimeoutSeconds;  // no progress for this long ends the run; 0 = never
    bool help = false;                                     // print the usage only
    std::string validate;                                  // UTF-8 path of a DLL to validate; empty: no validation
    unsigned long long seed = 1;                           // the validator's seed
    int strictness = kDefaultStrictness;                   // the validator's strictness, 1 to 10
    std::string report;                                    // UTF-8; empty: no JSON report of the validation
    bool validatorOptions = false;                         // --seed, --strictness or --report was given
};

// What an option takes after it.
enum HostOptionValue {
    kNoValue,    // a flag
    kWordValue,  // a word or number, passed as it is
    kPathValue,  // a path: the wrapper converts it for Wine
};

// How the usage line shows an option.
enum HostOptionForm {
    kFormChoice,          // one of adjacent choices is needed: (--a X | --b Y)
    kFormNeeded,          // --a X
    kFormOptional,        // [--a X]
    kFormRepeated,        // [--a X]...
    kFormMenu,            // opens the group of one menu entry, which repeats: (--menu X ...)...
    kFormOfMenu,          // [--a X] inside the menu entry's group
    kFormOfMenuRepeated,  // [--a X]... inside the menu entry's group
};

// Stores an option's value; false with the reason in `error`.
typedef bool (*HostOptionHandler)(const std::string& value, HostArguments* args, std::string* error);

// One option of the command line.
struct HostOption {
    const char* name;         // "--scene"
    const char* placeholder;  // the value in the usage line ("FILE.json"); empty for a flag
    HostOptionValue value;    // what it takes
    HostOptionForm form;      // how the usage line shows it
    HostOptionHandler apply;  // stores it in the arguments
};

extern const HostOption kHostOptions[];  // every option, in the usage line's order
extern const size_t kHostOptionCount;

const HostOption* FindHostOption(const std::string& name);  // null for an unknown option
std::string HostUsage();                                    // "usage: vossimer-host ..." on one line, from the table
std::vector<std::string> HostPathOptions();                 // the options whose value is a path, in table order
// Fills `args` from the words after the program's name; false with the reason in `error`. `ownDisplay`:
// the wrapper's own virtual display, which nobody sees, so that --interactive is refused.
bool ParseHostArguments(const std::vector<std::string>& words, bool ownDisplay, HostArguments* args, std::string* error);

bool IsAnswerName(const std::string& answer);    // ok, yes, no, cancel, esc
bool IsDialogAction(const std::string& action);  // click:ID, select:INDEX (-1 clears), ok, cancel, esc, close
