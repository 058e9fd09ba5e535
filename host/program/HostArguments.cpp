/*
 * Turns the words after the program's name into a HostArguments through one table, kHostOptions,
 * whose rows pair an option with the handler that stores its value. ParseHostArguments walks the
 * words from left to right, finds each row with FindHostOption, takes a value where the row asks
 * for one and calls the handler; checks across options wait until the words are used up. The
 * handlers share state in the arguments: menus and hasMenu decide which menu entry an answer,
 * dialog action or screenshot joins, so word order matters. HostUsage and HostPathOptions read the
 * same table.
 */
#include "host/program/HostArguments.h"

#include <cstdlib>

namespace {

// Takes one of three words or a decimal index; `index` is written only on success.
bool ParseMenu(const std::string& text, int* index) {
    if (text == "dialog") *index = 0;
    else if (text == "simple") *index = 1;
    else if (text == "center") *index = 2;
    else {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // Text left after the number, as in "2x", is refused. The empty test is needed because
        // strtol stops at once on empty text, where *end is '\0' as well, and the result would
        // pass as 0.
        if (text.empty() || *end != '\0') return false;
        *index = int(value);
    }
    return true;
}

// Hexadecimal digits, with or without 0x, that fit in 32 bits.
bool ParseHex(const std::string& text, unsigned int* value) {
    const size_t start = text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0 ? 2 : 0;
    // Catches both empty text and a bare "0x".
    if (start == text.size()) return false;
    unsigned long long parsed = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        parsed = parsed * 16 + unsigned(digit);
        // Tested after each digit, so `parsed` is below 2^32 before the next multiplication and
        // cannot overflow its 64 bits. "FFFFFFFF" passes; "100000000" is refused at its ninth
        // digit, while leading zeros do no harm.
        if (parsed > 0xFFFFFFFFull) return false;
    }
    *value = static_cast<unsigned int>(parsed);
    return true;
}

// Decimal seconds, at most a day.
bool ParseSeconds(const std::string& text, unsigned int* value) {
    // Five digits reach 99999 at most, so the sum below cannot overflow. Length counts even for
    // zeros: "000060" is refused.
    if (text.empty() || text.size() > 5) return false;
    unsigned int parsed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        parsed = parsed * 10 + unsigned(c - '0');
    }
    if (parsed > 86400) return false;
    *value = parsed;
    return true;
}

// Returns false so that a caller can store the reason and fail in one return statement.
bool Refuse(const std::string& reason, std::string* error) {
    *error = reason;
    return false;
}

// The menu entry that answers, actions and a screenshot belong to: the last
// --menu so far, or the first one still to come.
MenuRun& OwningMenu(HostArguments* args) {
    // An entry made here leaves hasMenu false, which is how ApplyMenu knows to fill it instead of
    // adding another. The returned reference holds only until menus grows again.
    if (args->menus.empty()) args->menus.push_back(MenuRun());
    return args->menus.back();
}

// Edition and plugin exclude each other: each handler clears the other's field, so the later
// option wins and at most one of them is set.
bool ApplyEdition(const std::string& value, HostArguments* args, std::string* error) {
    if (value != "en" && value != "ja") return Refuse("--edition is en or ja, not " + value, error);
    args->edition = value;
    args->plugin.clear();
    return true;
}

bool ApplyPlugin(const std::string& value, HostArguments* args, std::string*) {
    args->plugin = value;
    args->edition.clear();
    return true;
}

bool ApplyList(const std::string&, HostArguments* args, std::string*) {
    args->list = true;
    return true;
}

bool ApplyScene(const std::string& value, HostArguments* args, std::string*) {
    args->scene = value;
    return true;
}

bool ApplyCurrent(const std::string& value, HostArguments* args, std::string* error) {
    if (ParseObjectChoice(value, &args->selection.current)) return true;
    return Refuse("--current is an object's name or index, not an empty text", error);
}

bool ApplySelect(const std::string& value, HostArguments* args, std::string* error) {
    SelectionRequest request;
    // The parser gets `error` itself, so no reason is added here; a request joins the list only
    // once it has parsed, in command line order.
    if (!ParseSelectionRequest(value, &request, error)) return false;
    args->selection.requests.push_back(request);
    return true;
}

// With "--answer ok --menu 1 --answer no --menu 2", "ok" creates the first entry, "--menu 1" fills
// it, "no" joins it too, and "--menu 2" starts a second entry without answers.
bool ApplyMenu(const std::string& value, HostArguments* args, std::string* error) {
    int index = 0;
    if (!ParseMenu(value, &index)) return Refuse("--menu is dialog, simple, center or a number, not " + value, error);
    // The first --menu takes what came before it; each later one starts its own.
    if (args->hasMenu || args->menus.empty()) args->menus.push_back(MenuRun());
    args->menus.back().menuIndex = index;
    // Set only after the test above; set earlier, it would make the first --menu add an entry of
    // its own and leave earlier answers in a separate one.
    args->hasMenu = true;
    return true;
}

bool ApplyAnswer(const std::string& value, HostArguments* args, std::string* error) {
    // Checked before OwningMenu is called, so a refused answer creates no entry.
    if (!IsAnswerName(value)) return Refuse("--answer is ok, yes, no, cancel or esc, not " + value, error);
    OwningMenu(args).script.answers.push_back(value);
    return true;
}

bool ApplyDialog(const std::string& value, HostArguments* args, std::string* error) {
    if (!IsDialogAction(value)) {
        return Refuse("--dialog is click:ID, select:INDEX, ok, cancel, esc or close, not " + value, error);
    }
    OwningMenu(args).script.dialogActions.push_back(value);
    return true;
}

bool ApplyScreenshot(const std::string& value, HostArguments* args, std::string*) {
    // One path per menu entry: a second --screenshot for the same entry replaces the first,
    // whereas answers and dialog actions add up.
    OwningMenu(args).script.screenshotPath = value;
    return true;
}

bool ApplySettingsDir(const std::string& value, HostArguments* args, std::string*) {
    args->settingsDir = value;
    return true;
}

bool ApplyHostVersion(const std::string& value, HostArguments* args, std::string* error) {
    // The digits are hexadecimal even without a prefix: "4000" gives 0x4000, which is 16384.
    if (ParseHex(value, &args->hostVersion)) return true;
    return Refuse("--host-version is a hexadecimal number of 32 bits at most, not " + value, error);
}

bool ApplyOut(const std::string& value, HostArguments* args, std::string*) {
    args->out = value;
    return true;
}

bool ApplySaveObj(const std::string& value, HostArguments* args, std::string*) {
    args->saveObj = value;
    return true;
}

bool ApplyInteractive(const std::string&, HostArguments* args, std::string*) {
    args->interactive = true;
    return true;
}

bool ApplyNoVertexLog(const std::string&, HostArguments* args, std::string*) {
    args->vertexLog = false;
    // Marks the choice as explicit, so that ParseHostArguments does not put the interactive
    // default in its place. Of --vertex-log and --no-vertex-log, the later one wins.
    args->vertexLogGiven = true;
    return true;
}

bool ApplyVertexLog(const std::string&, HostArguments* args, std::string*) {
    args->vertexLog = true;
    args->vertexLogGiven = true;
    return true;
}

bool ApplyRender(const std::string& value, HostArguments* args, std::string*) {
    args->render = value;
    return true;
}

bool ApplyView(const std::string& value, HostArguments* args, std::string* error) {
    // Needed beside `view`, whose default is iso: the value alone could not tell a given "--view
    // iso" from no option.
    args->viewGiven = true;
    if (ParseRenderView(value, &args->view)) return true;
    return Refuse("--view is iso, front, top or right, not " + value, error);
}

bool ApplyRenderSize(const std::string& value, HostArguments* args, std::string* error) {
    if (ParseRenderSize(value, &args->renderWidth, &args->renderHeight)) return true;
    return Refuse("--render-size is WIDTHxHEIGHT, each 16 to 8192, not " + value, error);
}

bool ApplyTimeout(const std::string& value, HostArguments* args, std::string* error) {
    if (ParseSeconds(value, &args->timeoutSeconds)) return true;
    return Refuse("--timeout is a number of seconds from 0 (none) to 86400, not " + value, error);
}

bool ApplyValidate(const std::string& value, HostArguments* args, std::string*) {
    args->validate = value;
    return true;
}

bool ApplySeed(const std::string& value, HostArguments* args, std::string* error) {
    // Recorded so that ParseHostArguments can refuse the option when --validate is absent; a seed
    // equal to the default would otherwise go unnoticed.
    args->validatorOptions = true;
    unsigned long long seed = 0;
    bool fits = !value.empty();
    for (const char c : value) {
        const unsigned digit = unsigned(c - '0');
        // Tests for overflow before multiplying. With seed 1844674407370955161, a next digit 5
        // gives exactly that limit and passes, while 6 gives a limit of 1844674407370955160 and is
        // refused. For a character that is no digit, the first two tests decide before `digit` is
        // used.
        if (c < '0' || c > '9' || seed > (~0ull - digit) / 10) fits = false;
        if (!fits) break;
        seed = seed * 10 + digit;
    }
    if (fits) {
        args->seed = seed;
        return true;
    }
    return Refuse("--seed is a whole number from 0 to 18446744073709551615, not " + value, error);
}

bool ApplyStrictness(const std::string& value, HostArguments* args, std::string* error) {
    args->validatorOptions = true;
    // Only the exact spellings "1" to "9" and "10" count; "0", "05" and "+5" are refused.
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '9') {
        args->strictness = value[0] - '0';
        return true;
    }
    if (value == "10") {
        args->strictness = 10;
        return true;
    }
    return Refuse("--strictness is a number from 1 to 10, not " + value, error);
}

bool ApplyReport(const std::string& value, HostArguments* args, std::string*) {
    args->validatorOptions = true;
    args->report = value;
    return true;
}

bool ApplyHelp(const std::string&, HostArguments* args, std::string*) {
    args->help = true;
    return true;
}

// One option's text in the usage line, brackets and all, by its form and
// the forms of its neighbours in the table.
std::string UsageEntry(size_t i) {
    const HostOption& option = kHostOptions[i];
    // Past either end of the table a neighbour counts as kFormNeeded, which belongs to no group,
    // so a group at the edge still gets its brackets.
    const HostOptionForm previous = i > 0 ? kHostOptions[i - 1].form : kFormNeeded;
    const HostOptionForm next = i + 1 < kHostOptionCount ? kHostOptions[i + 1].form : kFormNeeded;
    std::string text = option.name;
    if (option.value != kNoValue) text += std::string(" ") + option.placeholder;
    switch (option.form) {
        case kFormChoice:
            // The first of adjacent choices opens the bracket and the last closes it: the rows for
            // --edition and --plugin give "(--edition en|ja" and "| --plugin PATH)".
            text = (previous == kFormChoice ? "| " : "(") + text + (next == kFormChoice ? "" : ")");
            break;
        case kFormNeeded: break;
        case kFormOptional:
        case kFormOfMenu: text = "[" + text + "]"; break;
        case kFormRepeated:
        case kFormOfMenuRepeated: text = "[" + text + "]..."; break;
        // Left open here; the last row of the group closes it below.
        case kFormMenu: text = "(" + text; break;
    }
    const bool inMenu = option.form == kFormMenu || option.form == kFormOfMenu || option.form == kFormOfMenuRepeated;
    // The row before the first one outside the group closes it, after its own brackets:
    // --screenshot gives "[--screenshot FILE.png])...". Rows of a menu group must therefore stay
    // together, directly after --menu.
    if (inMenu && next != kFormOfMenu && next != kFormOfMenuRepeated) text += ")...";
    return text;
}

}  // namespace

// Each option on one line: the build reads the path options from these lines.
// clang-format off
const HostOption kHostOptions[] = {
    {"--edition",       "en|ja",                  kWordValue, kFormChoice,         ApplyEdition},
    {"--plugin",        "PATH",                   kPathValue, kFormChoice,         ApplyPlugin},
    {"--list",          "",                       kNoValue,   kFormOptional,       ApplyList},
    {"--scene",         "FILE.json|FILE.obj",     kPathValue, kFormNeeded,         ApplyScene},
    {"--current",       "NAME|INDEX",             kWordValue, kFormOptional,       ApplyCurrent},
    {"--select",        "KIND:LIST[@OBJECT]",     kWordValue, kFormRepeated,       ApplySelect},
    {"--menu",          "dialog|simple|center|N", kWordValue, kFormMenu,           ApplyMenu},
    {"--answer",        "ok|yes|no|cancel|esc",   kWordValue, kFormOfMenuRepeated, ApplyAnswer},
    {"--dialog",        "ACTION",                 kWordValue, kFormOfMenuRepeated, ApplyDialog},
    {"--screenshot",    "FILE.png",               kPathValue, kFormOfMenu,         ApplyScreenshot},
    {"--settings-dir",  "DIR",                    kPathValue, kFormOptional,       ApplySettingsDir},
    {"--host-version",  "HEX",                    kWordValue, kFormOptional,       ApplyHostVersion},
    {"--out",           "FILE.json",              kPathValue, kFormOptional,       ApplyOut},
    {"--save-obj",      "FILE.obj",               kPathValue, kFormOptional,       ApplySaveObj},
    {"--interactive",   "",                       kNoValue,   kFormOptional,       ApplyInteractive},
    {"--no-vertex-log", "",                       kNoValue,   kFormOptional,       ApplyNoVertexLog},
    {"--vertex-log",    "",                       kNoValue,   kFormOptional,       ApplyVertexLog},
    {"--render",        "FILE.png",               kPathValue, kFormOptional,       ApplyRender},
    {"--view",          "iso|front|top|right",    kWordValue, kFormOptional,       ApplyView},
    {"--render-size",   "WxH",                    kWordValue, kFormOptional,       ApplyRenderSize},
    {"--timeout",       "SECONDS",                kWordValue, kFormOptional,       ApplyTimeout},
    {"--validate",      "PATH.dll",               kPathValue, kFormOptional,       ApplyValidate},
    {"--seed",          "N",                      kWordValue, kFormOptional,       ApplySeed},
    {"--strictness",    "1..10",                  kWordValue, kFormOptional,       ApplyStrictness},
    {"--report",        "FILE.json",              kPathValue, kFormOptional,       ApplyReport},
    {"--help",          "",                       kNoValue,   kFormOptional,       ApplyHelp},
};
// clang-format on

const size_t kHostOptionCount = sizeof(kHostOptions) / sizeof(kHostOptions[0]);

// Matches the whole name, case included, so "--scene=FILE" is unknown. The result points into the
// constant table and needs no freeing.
const HostOption* FindHostOption(const std::string& name) {
    for (size_t i = 0; i < kHostOptionCount; ++i) {
        if (name == kHostOptions[i].name) return &kHostOptions[i];
    }
    return nullptr;
}

std::string HostUsage() {
    std::string usage = "usage: vossimer-host";
    for (size_t i = 0; i < kHostOptionCount; ++i) usage += " " + UsageEntry(i);
    return usage;
}

std::vector<std::string> HostPathOptions() {
    std::vector<std::string> names;
    for (size_t i = 0; i < kHostOptionCount; ++i) {
        if (kHostOptions[i].value == kPathValue) names.push_back(kHostOptions[i].name);
    }
    return names;
}

// On failure `args` keeps what the earlier words stored, so it is complete only when this returns
// true.
bool ParseHostArguments(const std::vector<std::string>& words, bool ownDisplay, HostArguments* args, std::string* error) {
    for (size_t i = 0; i < words.size(); ++i) {
        const HostOption* option = FindHostOption(words[i]);
        if (!option) return Refuse("unknown option " + words[i], error);
        std::string value;
        if (option->value != kNoValue) {
            if (i + 1 >= words.size()) return Refuse(words[i] + " needs a value", error);
            // The next word is the value whatever it looks like, even if it begins with dashes;
            // advancing `i` keeps it from being read as an option.
            value = words[++i];
        }
        if (!option->apply(value, args, error)) return false;
        // Help ends the parse at once: later words are not looked at and the checks below are
        // skipped. An unknown option before --help still fails.
        if (args->help) return true;
    }
    // A validation runs its own documents and menu entries.
    if (!args->validate.empty()) return true;
    // Reached only without a validation, so any of the three validator options is out of place
    // here.
    if (args->validatorOptions) return Refuse("--seed, --strictness and --report go with --validate", error);
    if (args->edition.empty() && args->plugin.empty()) return Refuse("--edition or --plugin is needed", error);
    // A person could not answer on the wrapper's own virtual display.
    if (args->interactive && ownDisplay) return Refuse("--interactive needs a display: DISPLAY is not set", error);
    // The interactive window can start without a command and without a scene: its menus open and run them.
    if (!args->list && !args->interactive && (args->scene.empty() || !args->hasMenu)) {
        return Refuse("--scene and --menu are needed", error);
    }
    // A session's record holds what a person did, not a call per vertex of every command: 640 MB on a
    // mesh of a million vertices.
    if (args->interactive && !args->vertexLogGiven) args->vertexLog = false;
    // Answers without any --menu have no entry to go to.
    if (!args->hasMenu) args->menus.clear();
    return true;
}

bool IsAnswerName(const std::string& answer) {
    return answer == "ok" || answer == "yes" || answer == "no" || answer == "cancel" || answer == "esc";
}

bool IsDialogAction(const std::string& action) {
    if (action == "ok" || action == "cancel" || action == "esc" || action == "close") return true;
    const bool click = action.compare(0, 6, "click:") == 0;
    const bool select = action.compare(0, 7, "select:") == 0;
    if (!click && !select) return false;
    const char* number = action.c_str() + (click ? 6 : 7);
    // strtol would read an empty number as 0 with *end at '\0', so "click:" has to be refused
    // here.
    if (*number == '\0') return false;
    char* end = nullptr;
    const long value = std::strtol(number, &end, 10);
    // The number must run to the end of the text. "select:-1" passes, but "click:-1" does not, as
    // a click starts at 0.
    return *end == '\0' && value >= (select ? -1 : 0);
}
