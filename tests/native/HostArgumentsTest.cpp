// The bundled host's command line: which menu entry each answer, dialog
// action and screenshot belongs to, the refusals, the usage line and the
// list of path options the wrapper reads, all from the one option table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/program/HostArguments.h"

namespace {

// Splits at runs of whitespace and knows no quotes, so a test line can't hold an empty argument or
// one with a blank in it. The first word is already an option: the parser gets no program name.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The blank goes in only once there is text, so {"no", "yes"} gives "no yes". An empty list gives
// "", which is how the tables below write "none".
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

// One menu entry as the parser should hand it on.
struct ExpectedMenu {
    // dialog is 0, simple is 1 and center is 2. A number is handed on as it stands, so 7 and even
    // -1 come through the parser.
    int menuIndex;
    const char* answers;     // joined by blanks
    const char* actions;     // joined by blanks
    const char* screenshot;  // empty for none
};

// Answers, actions and screenshots belong to the last --menu before them, and those ahead of the
// first --menu go to the first entry. In the fourth row "cancel" therefore goes to the first
// center, "no" and "yes" to the second one, and simple gets nothing. Two equal --menu options stay
// two entries, and the order of the answers within an entry is kept.
TEST(HostArguments, AnswersActionsAndScreenshotsGoToTheirMenuEntry) {
    struct Case {
        const char* words;  // after "--edition en --scene s.json"
        std::vector<ExpectedMenu> menus;
    };
    // clang-format off
    const Case cases[] = {
        {"--menu center --answer yes", {{2, "yes", "", ""}}},
        // One entry: everything before it is its own, as for a single --menu always.
        {"--answer no --dialog ok --menu 1 --answer yes", {{1, "no yes", "ok", ""}}},
        {"--menu dialog --dialog click:1001 --dialog select:1 --dialog ok --menu simple",
         {{0, "", "click:1001 select:1 ok", ""}, {1, "", "", ""}}},
        {"--answer cancel --menu center --menu center --answer no --answer yes --menu simple",
         {{2, "cancel", "", ""}, {2, "no yes", "", ""}, {1, "", "", ""}}},
        {"--screenshot a.png --menu dialog --menu dialog --screenshot b.png --dialog cancel",
         {{0, "", "", "a.png"}, {0, "", "cancel", "b.png"}}},
        {"--menu 7 --menu -1", {{7, "", "", ""}, {-1, "", "", ""}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh object for each row keeps the menus of one line from being counted in the next.
        HostArguments args;
        std::string error;
        const std::string line = std::string("--edition en --scene s.json ") + c.words;
        // ASSERT ends the test at the first refused line, since the fields of a refused parse are
        // not worth checking.
        ASSERT_TRUE(ParseHostArguments(Words(line), false, &args, &error)) << line << ": " << error;
        EXPECT_TRUE(args.hasMenu) << line;
        // The loop below indexes args.menus by the expected count, so a shorter list has to stop
        // the test here.
        ASSERT_EQ(args.menus.size(), c.menus.size()) << line << ": one entry per --menu";
        for (size_t i = 0; i < c.menus.size(); ++i) {
            const MenuRun& menu = args.menus[i];
            const ExpectedMenu& expected = c.menus[i];
            EXPECT_EQ(menu.menuIndex, expected.menuIndex) << line << ", entry " << i;
            EXPECT_EQ(Joined(menu.script.answers), expected.answers) << line << ", entry " << i << ": answers";
            EXPECT_EQ(Joined(menu.script.dialogActions), expected.actions) << line << ", entry " << i << ": actions";
            EXPECT_EQ(menu.script.screenshotPath, expected.screenshot) << line << ", entry " << i << ": screenshot";
            EXPECT_FALSE(menu.interactive) << line << ", entry " << i << ": answered by the automation";
        }
    }
}

// The long line gives most options once and checks the field each one fills. The shorter parses
// after it cover what can't stand on the same line: the reverse order of --plugin and --edition,
// and the runs that need no scene or menu. Each parse gets its own HostArguments, so no field is
// carried over from an earlier one.
TEST(HostArguments, ReadsEachValue) {
    HostArguments args;
    std::string error;
    // --plugin stands before --edition on purpose: the two exclude each other, and the later one
    // must clear the earlier rather than be refused.
    const std::string line =
        "--plugin p.dll --edition ja --scene s.json --menu simple --settings-dir set --host-version 0x311 --out o.json "
        "--no-vertex-log --render r.png --view top --render-size 320x200 --timeout 0 --current Lid --select faces:1,2 "
        "--select lines:0/3@0 --save-obj s.obj";
    ASSERT_TRUE(ParseHostArguments(Words(line), false, &args, &error)) << error;
    EXPECT_EQ(args.edition, "ja") << "the later of --plugin and --edition counts";
    EXPECT_EQ(args.plugin, "") << "the earlier --plugin is dropped";
    EXPECT_EQ(args.scene, "s.json") << "--scene";
    EXPECT_EQ(args.settingsDir, "set") << "--settings-dir";
    // 0x311 is 785 in decimal. The 0x prefix is accepted as part of the value.
    EXPECT_EQ(args.hostVersion, 0x311u) << "--host-version is hexadecimal";
    EXPECT_EQ(args.out, "o.json") << "--out";
    EXPECT_FALSE(args.vertexLog) << "--no-vertex-log";
    EXPECT_EQ(args.render, "r.png") << "--render";
    EXPECT_EQ(args.view, kViewTop) << "--view";
    EXPECT_EQ(args.renderWidth, 320) << "--render-size width";
    EXPECT_EQ(args.renderHeight, 200) << "--render-size height";
    EXPECT_EQ(args.timeoutSeconds, 0u) << "--timeout 0: never";
    EXPECT_EQ(args.selection.current.text, "Lid") << "--current";
    // The next two lines index the requests, so a wrong count has to stop the test first.
    ASSERT_EQ(args.selection.requests.size(), 2u) << "each --select in order";
    // The list after the colon is split at the commas and keeps its order, so faces:1,2 gives 1
    // and 2.
    EXPECT_EQ(args.selection.requests[0].indices, (std::vector<int>{1, 2})) << "--select faces";
    // What follows the @ comes back as text, so the index 0 arrives as "0" in the same field that
    // would hold a name.
    EXPECT_EQ(args.selection.requests[1].object.text, "0") << "--select for another object";
    EXPECT_EQ(args.saveObj, "s.obj") << "--save-obj";
    EXPECT_FALSE(args.list || args.interactive || args.help) << "flags not given stay off";

    HostArguments other;
    // The same pair in the other order. With both orders checked, neither option can win simply by
    // being the one the parser prefers.
    ASSERT_TRUE(ParseHostArguments(Words("--edition en --plugin q.dll --list"), false, &other, &error)) << error;
    EXPECT_EQ(other.plugin, "q.dll") << "--plugin after --edition counts";
    EXPECT_EQ(other.edition, "") << "the earlier --edition is dropped";
    EXPECT_TRUE(other.list) << "--list needs no scene or menu";

    HostArguments interactive;
    // Without --interactive this same line is refused with "--scene and --menu are needed", as the
    // refusals below show. The answer is accepted here but creates no menu entry.
    ASSERT_TRUE(ParseHostArguments(Words("--edition en --scene s.json --answer ok --interactive"), false, &interactive, &error))
        << error;
    EXPECT_TRUE(interactive.interactive) << "the window runs commands without a --menu";
    EXPECT_TRUE(interactive.menus.empty()) << "answers without a --menu run nothing";
    EXPECT_FALSE(interactive.viewGiven) << "no --view: the window's kept view may win";

    HostArguments empty;
    // An interactive run needs neither a scene nor a menu, only the edition or plugin.
    ASSERT_TRUE(ParseHostArguments(Words("--edition en --interactive --view top"), false, &empty, &error)) << error;
    EXPECT_TRUE(empty.scene.empty()) << "the window starts without a scene";
    EXPECT_TRUE(empty.viewGiven) << "--view given";

    HostArguments validate;
    // The seed is 2^64 - 1, the largest that fits; one more is among the refusals. Strictness 10
    // is likewise the upper end of its range.
    ASSERT_TRUE(ParseHostArguments(
        Words("--validate g.dll --seed 18446744073709551615 --strictness 10 --report r.json"), false, &validate, &error))
        << error;
    EXPECT_EQ(validate.validate, "g.dll") << "--validate needs no --plugin, --scene or --menu";
    EXPECT_EQ(validate.seed, 18446744073709551615ull) << "--seed takes 64 bits";
    EXPECT_EQ(validate.strictness, 10) << "--strictness";
    EXPECT_EQ(validate.report, "r.json") << "--report";
    HostArguments defaults;
    // --validate alone must be enough, with the seed and strictness filled in by the parser's
    // defaults.
    ASSERT_TRUE(ParseHostArguments(Words("--validate g.dll"), false, &defaults, &error)) << error;
    EXPECT_EQ(defaults.seed, 1u) << "the default seed";
    EXPECT_EQ(defaults.strictness, kDefaultStrictness) << "the default strictness";

    HostArguments help;
    // --bogus would be refused as an unknown option if it were reached. The line also lacks an
    // edition, scene and menu, so --help has to skip the check for needed options as well.
    ASSERT_TRUE(ParseHostArguments(Words("--help --bogus"), false, &help, &error)) << error;
    EXPECT_TRUE(help.help) << "--help ends the parse: what follows is not looked at";
}

// Without either option, a scripted run logs and an interactive one doesn't. An explicit option
// overrides that wherever it stands: --vertex-log gives true both before and after --interactive,
// so the default of the interactive run must not overwrite a choice already made. When both
// options are given the last one counts, so --no-vertex-log --vertex-log logs and the reverse
// doesn't.
TEST(HostArguments, AnInteractiveSessionLogsVertexCallsOnlyWhenAsked) {
    struct Case {
        const char* words;
        bool vertexLog;
    };
    // clang-format off
    const Case cases[] = {
        {"--scene s.json --menu simple",                                   true},
        {"--scene s.json --menu simple --no-vertex-log",                   false},
        {"--interactive",                                                  false},
        {"--interactive --vertex-log",                                     true},
        {"--vertex-log --interactive",                                     true},
        {"--interactive --no-vertex-log",                                  false},
        {"--interactive --no-vertex-log --vertex-log",                     true},
        {"--scene s.json --menu simple --vertex-log --no-vertex-log",      false},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostArguments args;
        std::string error;
        // The edition is put in front of each row because a line without it is refused, which
        // would hide the result for the log.
        const std::string line = std::string("--edition en ") + c.words;
        ASSERT_TRUE(ParseHostArguments(Words(line), false, &args, &error)) << line << ": " << error;
        EXPECT_EQ(args.vertexLog, c.vertexLog) << line << ": the last of the two options wins, else the kind of run";
    }
}

// Each row breaks one rule in a line that is otherwise complete, so the error can only come from
// that rule. Several values sit just past a limit: host version 100000000 is 2^32 in hexadecimal,
// timeout 86401 is one second over, and the seed ending in 616 is 2^64. Others lack a part, such
// as click: without an ID, 0x without digits and faces:1@ without an object.
TEST(HostArguments, RefusalsNameTheFault) {
    struct Case {
        const char* words;
        // Passed as the second argument of the parser. Only the --interactive row sets it: with
        // false, interactive lines are accepted in the tests above, and with true the parser
        // refuses them for want of a display.
        bool ownDisplay;
        // The whole message, compared exactly, so a change of wording in the parser has to be made
        // here too. It repeats the faulty value as it was typed, where there is one.
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"--edition en --scene s.json --menu simple --bogus", false, "unknown option --bogus"},
        {"--edition en --scene s.json --menu simple --out", false, "--out needs a value"},
        {"--edition fr --scene s.json --menu simple", false, "--edition is en or ja, not fr"},
        {"--scene s.json --menu simple", false, "--edition or --plugin is needed"},
        {"--edition en --menu simple", false, "--scene and --menu are needed"},
        {"--edition en --scene s.json --answer ok", false, "--scene and --menu are needed"},
        {"--edition en --scene s.json --menu sideways", false, "--menu is dialog, simple, center or a number, not sideways"},
        {"--edition en --scene s.json --menu simple --menu 1x", false, "--menu is dialog, simple, center or a number, not 1x"},
        {"--edition en --scene s.json --menu simple --answer maybe", false, "--answer is ok, yes, no, cancel or esc, not maybe"},
        {"--edition en --scene s.json --menu dialog --dialog click:", false,
         "--dialog is click:ID, select:INDEX, ok, cancel, esc or close, not click:"},
        {"--edition en --scene s.json --menu dialog --dialog select:-2", false,
         "--dialog is click:ID, select:INDEX, ok, cancel, esc or close, not select:-2"},
        {"--edition en --scene s.json --menu simple --host-version 100000000", false,
         "--host-version is a hexadecimal number of 32 bits at most, not 100000000"},
        {"--edition en --scene s.json --menu simple --host-version 0x", false,
         "--host-version is a hexadecimal number of 32 bits at most, not 0x"},
        {"--edition en --scene s.json --menu simple --timeout 86401", false,
         "--timeout is a number of seconds from 0 (none) to 86400, not 86401"},
        {"--edition en --scene s.json --menu simple --view side", false, "--view is iso, front, top or right, not side"},
        {"--edition en --scene s.json --menu simple --render-size 8x8", false,
         "--render-size is WIDTHxHEIGHT, each 16 to 8192, not 8x8"},
        {"--edition en --scene s.json --interactive", true, "--interactive needs a display: DISPLAY is not set"},
        {"--edition en --scene s.json --menu simple --strictness 3", false, "--seed, --strictness and --report go with --validate"},
        {"--validate g.dll --strictness 11", false, "--strictness is a number from 1 to 10, not 11"},
        {"--validate g.dll --strictness 0", false, "--strictness is a number from 1 to 10, not 0"},
        {"--validate g.dll --seed -1", false, "--seed is a whole number from 0 to 18446744073709551615, not -1"},
        {"--validate g.dll --seed 18446744073709551616", false,
         "--seed is a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
        {"--edition en --scene s.obj --menu simple --select faces:1@", false,
         "--select is vertices:I,J,..., faces:I,J,... or lines:FACE/EDGE,..., with @NAME or @INDEX for another object "
         "than the current one, not faces:1@"},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostArguments args;
        std::string error;
        // EXPECT rather than ASSERT, so that the message is still compared and the later rows
        // still run when a line is wrongly accepted.
        EXPECT_FALSE(ParseHostArguments(Words(c.words), c.ownDisplay, &args, &error)) << c.words << ": refused";
        EXPECT_EQ(error, c.error) << c.words;
    }
}

// The loop follows the option table, so an option added there without a place in the usage line
// fails at once. It proves only that each option appears somewhere; the fixed texts after it check
// how options are grouped and which may be repeated.
TEST(HostArguments, UsageLineShowsEveryOptionOfTheTable) {
    const std::string usage = HostUsage();
    // A search with rfind from position 0 can match only at the very start, so the result 0 means
    // that the line begins with this text.
    EXPECT_EQ(usage.rfind("usage: vossimer-host ", 0), 0u) << usage;
    EXPECT_EQ(usage.find('\n'), std::string::npos) << "one line: " << usage;
    for (size_t i = 0; i < kHostOptionCount; ++i) {
        const HostOption& option = kHostOptions[i];
        // An option with a value must appear as its name, one blank and its placeholder. A flag
        // gets no blank, since one would then be demanded after its name.
        const std::string shown = std::string(option.name) + (option.value == kNoValue ? "" : " ") + option.placeholder;
        EXPECT_NE(usage.find(shown), std::string::npos) << shown << " in " << usage;
    }
    // The brackets and the bar tell the user that one of the two is needed, which the loop above
    // would not miss.
    EXPECT_NE(usage.find("(--edition en|ja | --plugin PATH)"), std::string::npos) << "one of the two: " << usage;
    EXPECT_NE(usage.find("(--menu dialog|simple|center|N [--answer ok|yes|no|cancel|esc]... [--dialog ACTION]... "
                         "[--screenshot FILE.png])..."),
              std::string::npos)
        << "a menu entry with what belongs to it, repeated: " << usage;
    EXPECT_NE(usage.find("[--select KIND:LIST[@OBJECT]]..."), std::string::npos) << "repeated: " << usage;
}

// Checks two things: that the list written by the build equals the one the program derives from
// its table, and that the options named here are marked as paths in that table.
TEST(HostArguments, WrapperReadsThePathOptionsOfTheTable) {
    // The build reads them from the table's source lines; a table laid out
    // otherwise would leave paths unconverted.
    std::ifstream file(VOSSIMER_PATH_OPTIONS_FILE);
    // An unreadable file would leave the list empty and make the comparison below misleading, so
    // the test stops and prints the path.
    ASSERT_TRUE(file) << VOSSIMER_PATH_OPTIONS_FILE;
    std::vector<std::string> listed;
    // One option name a line. A blank line would become an empty entry and make the lists differ.
    for (std::string line; std::getline(file, line);) listed.push_back(line);
    // Compares whole lists, so a missing name, an extra one or a different order fails.
    EXPECT_EQ(listed, HostPathOptions()) << "the build's list is the table's";
    // These names are written out by hand because the comparison above can't notice an option
    // marked with the wrong kind in the table: the build's list would then leave it out as well.
    for (const char* name :
         {"--plugin", "--scene", "--screenshot", "--settings-dir", "--out", "--render", "--save-obj"}) {
        const HostOption* option = FindHostOption(name);
        // FindHostOption may give a null pointer, and the next line reads through it, so the test
        // has to stop here in that case.
        ASSERT_NE(option, nullptr) << name;
        EXPECT_EQ(option->value, kPathValue) << name << " takes a path";
    }
}

}  // namespace
