/*
 * Holds the fixed table of checks and turns verdicts into text for people and for programs. A
 * lookup by name returns a pointer into the table, and the tally subtracts the table's start from
 * it to get a position, so the row order is also the order of the tally's entries and of its
 * results. The line, the summary and the JSON report read finished results and change nothing.
 * Times in the line and in the report go through one rounding helper, so both show the same
 * figure.
 */
#include "host/validator/ValidatorChecks.h"

#include "host/files/Plural.h"
#include "host/files/SceneJson.h"

// clang-format off
const ValidatorCheck kValidatorChecks[] = {
    {"exports", kPartExports, false,
     "the seven exports are there: MQInit, MQCheckVersion, MQGetPlugInID, MQGetPlugInName, MQGetPlugInType, MQEnumString, MQModifyObject",
     ""},
    {"identity-before-init", kPartExports, false,
     "before MQInit, the five identity exports in every order of the five, twice, answer the same each time and load, call and show nothing",
     ""},
    {"identity-across-loads", kPartExports, false,
     "a second copy of the DLL, loaded beside the first, answers name, identifiers, type, version and menu texts as the first does",
     ""},
    {"init-refused-host", kPartExports, false,
     "MQInit given a module without the host functions (a missing file, a system DLL) returns 0 without a crash or a window left open",
     ""},
    {"load-unload", kPartLoadUnload, false,
     "a hundred rounds of LoadLibrary, MQCheckVersion, MQInit, MQEnumString and FreeLibrary leave no module, thread, window or handle behind",
     ""},
    {"no-crash", kPartMenuRuns, true,
     "no menu run raises an exception that nobody handles; a crash is named with its exception and the module it was in",
     "none raised an exception"},
    {"no-hang", kPartMenuRuns, true,
     "every menu run returns within the time limit: no progress for 10 s, or a run longer than 120 s, is a hang",
     "each returned within the time limit"},
    {"host-thread", kPartMenuRuns, true,
     "every host function is called from the host's thread, the one that called MQModifyObject",
     "every host call came from the host's thread"},
    {"known-objects", kPartMenuRuns, true,
     "every object handle and index passed to the host names an object of the document, and every document handle the host's",
     "every handle and index named an object of the document"},
    {"host-calls", kPartMenuRuns, true,
     "the host accepts every call: vertex and face indices in range, known codes, only functions the bundled host implements",
     "the host accepted every call"},
    {"finite-writes", kPartMenuRuns, true,
     "a document whose values are all finite holds no infinity or not-a-number after a run",
     "no finite document was given a value that is not finite"},
    {"unchanged-when-refused", kPartMenuRuns, true,
     "a run that returns 0 leaves the document bit for bit as it was",
     "every run that returned 0 left the document as it was"},
    {"windows-closed", kPartMenuRuns, true,
     "no export leaves a window of the process open that was not open before it",
     "no export left a window open"},
    {"float-state", kPartMenuRuns, true,
     "every export leaves the caller's x87 control word and MXCSR (its control bits) as it found them",
     "every export left the x87 control word and MXCSR as they were"},
    {"c-locale", kPartMenuRuns, true,
     "every export leaves the C library's locale as it found it",
     "every export left the C locale as it was"},
    {"repeatable", kPartMenuRuns, true,
     "the same input in a second copy of the DLL, with the same runs before it, gives the same result, boxes and document",
     "each gave the same result, boxes and document in a second copy"},
    {"init-twice", kPartAfterRuns, false,
     "MQInit twice returns 1 both times, and every menu entry that neither crashed nor hung in the menu runs then gives the result, document and host calls a copy bound once gives",
     ""},
    {"cost", kPartAfterRuns, false,
     "the time per vertex of each menu entry stays flat on growing documents: it may not grow 2.5 times over a fourfold size",
     ""},
};
// clang-format on

const size_t kValidatorCheckCount = sizeof kValidatorChecks / sizeof kValidatorChecks[0];

// A linear search that compares text, exactly and with case, because one side of the comparison is
// a std::string. The pointer refers to the static table itself, never to a copy: CheckIndex in the
// tally depends on that when it turns the pointer into an index.
const ValidatorCheck* FindValidatorCheck(const std::string& name) {
    for (const ValidatorCheck& check : kValidatorChecks) {
        if (name == check.name) return &check;
    }
    // Null is an ordinary answer here. CheckIndex maps it to -1 so that the verdict or fault is
    // dropped, and TallyLostStep uses it to tell a step named after a check from any other step.
    return nullptr;
}

// The switch has no default, so a compiler can warn when an enumerator is added without a name.
// The return after it only serves a value outside the enumerators.
const char* ValidatorPartName(ValidatorPart part) {
    switch (part) {
        case kPartExports: return "exports";
        case kPartLoadUnload: return "load-unload";
        case kPartMenuRuns: return "menu-runs";
        case kPartAfterRuns: return "after-runs";
    }
    return "";
}

namespace {

// Rounds to one decimal by counting whole tenths: 12.36 becomes 123.6, plus 0.5 is 124.1, cut to
// 124, printed as "12.4". The added half rounds correctly only for times of zero or more. Building
// the digits from integers keeps the decimal sign a point under any C locale, which the JSON
// report needs; formatting the double with std::to_string would follow the locale.
std::string MillisecondsText(double milliseconds) {
    const long long tenths = static_cast<long long>(milliseconds * 10.0 + 0.5);
    return std::to_string(tenths / 10) + "." + char('0' + tenths % 10);
}

}  // namespace

// Both verdict words fill six characters, so the names start in the same column.
std::string CheckLine(const CheckResult& result) {
    std::string line = result.passed ? "pass  " : "FAIL  ";
    line += result.name;
    // Pads the name to 24 columns: "exports" has 7 characters and gets 17 spaces. The size is
    // tested before the subtraction because it is unsigned and would wrap to a huge count for a
    // longer name; such a name gets one space, so it still stands apart from the time.
    line.append(result.name.size() < 24 ? 24 - result.name.size() : 1, ' ');
    line += "(" + MillisecondsText(result.milliseconds) + " ms) " + result.message;
    return line;
}

// Failures are what remains after the passes, so the two figures always add up to the number of
// results.
std::string SummaryLine(const std::vector<CheckResult>& results) {
    size_t passed = 0;
    for (const CheckResult& result : results) passed += result.passed ? 1 : 0;
    return Plural(results.size(), "check", "checks") + ": " + std::to_string(passed) + " passed, " +
           std::to_string(results.size() - passed) + " failed";
}

// Builds the JSON by hand. The plug-in, the names and the messages go through JsonStringText,
// since they may hold quotes or backslashes, while numbers are written bare. The seed keeps all
// its 64 bits as decimal digits; a reader that parses numbers as doubles loses exactness above
// 2^53.
std::string ValidatorReportText(const std::string& plugin, uint64_t seed, int strictness,
                                const std::vector<CheckResult>& results) {
    std::string out = "{\"plugin\": " + JsonStringText(plugin) + ", \"seed\": " + std::to_string(seed) +
                      ", \"strictness\": " + std::to_string(strictness) + ",\n \"checks\": [";
    size_t passed = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        const CheckResult& result = results[i];
        passed += result.passed ? 1 : 0;
        // The separator goes before each element except the first, as JSON allows no comma after
        // the last one. With no results the array closes at once as "[]".
        out += i ? ",\n  " : "\n  ";
        out += "{\"name\": " + JsonStringText(result.name) + ", \"passed\": " + (result.passed ? "true" : "false") +
               ", \"message\": " + JsonStringText(result.message) + ", \"seed\": " + std::to_string(result.seed) +
               ", \"milliseconds\": " + MillisecondsText(result.milliseconds) + "}";
    }
    out += "],\n \"passed\": " + std::to_string(passed) + ", \"failed\": " + std::to_string(results.size() - passed) +
           "}\n";
    return out;
}
