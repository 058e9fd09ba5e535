// The validator's portable parts: its documents from a seed, the plan of
// menu runs, the cost's verdict, the tally of the parts' lines (a crash or
// a hang named and stepped over), where two documents differ, and the
// report's JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "host/validator/DocumentBits.h"
#include "host/validator/GeneratedDocuments.h"
#include "host/validator/ValidatorChecks.h"
#include "host/validator/ValidatorPlan.h"
#include "host/validator/ValidatorTally.h"

namespace {

// Joins names and contents in order, so two lists give the same string only if names, contents and
// sequence agree. One comparison then covers a whole list.
std::string AllBits(const std::vector<NamedDocument>& documents) {
    std::string bits;
    for (const NamedDocument& named : documents) bits += named.name + "\n" + DocumentBits(named.document);
    return bits;
}

// The same seed and strictness are generated twice and compared, which fails if anything but the
// arguments, such as a global random state, gets into the documents. The sizes are compared
// between the lowest and the highest strictness.
TEST(Validator, DocumentsComeFromTheSeedAndGrowWithTheStrictness) {
    const std::vector<NamedDocument> low = ValidatorDocuments(7, kLowestStrictness);
    const std::vector<NamedDocument> high = ValidatorDocuments(7, kHighestStrictness);
    EXPECT_EQ(AllBits(ValidatorDocuments(7, kDefaultStrictness)), AllBits(ValidatorDocuments(7, kDefaultStrictness)))
        << "the same seed gives the same documents";
    EXPECT_NE(AllBits(ValidatorDocuments(8, kDefaultStrictness)), AllBits(ValidatorDocuments(7, kDefaultStrictness)))
        << "another seed gives other random documents";
    EXPECT_GT(high.size(), low.size()) << "more documents at a higher strictness";
    size_t lowVertices = 0, highVertices = 0;
    for (const NamedDocument& named : low) {
        // A slot may be empty, so each object is tested before use and an empty one adds 0.
        for (const auto& object : named.document.objects) lowVertices += object ? object->vertices.size() : 0;
    }
    for (const NamedDocument& named : high) {
        for (const auto& object : named.document.objects) highVertices += object ? object->vertices.size() : 0;
    }
    EXPECT_GT(highVertices, 2 * lowVertices) << "and bigger ones";
    std::set<std::string> names;
    std::set<size_t> facePoints;
    for (const NamedDocument& named : high) {
        // insert() reports false in its second part when the name is already there, so the set
        // finds duplicates while it collects.
        EXPECT_TRUE(names.insert(named.name).second) << "each document has a name of its own: " << named.name;
        EXPECT_FALSE(HoldsNonFinite(named.document)) << named.name << " holds only finite values";
        for (const auto& object : named.document.objects) {
            if (!object) continue;
            // Gathers the point counts of selected faces over all documents. The counts asked for
            // below need not occur together in one document.
            for (int face : object->selectedFaces) facePoints.insert(object->faces[size_t(face)].size());
        }
    }
    for (size_t points : {1u, 2u, 3u, 4u, 10u})
        EXPECT_TRUE(facePoints.count(points)) << "a selected face of " << points << " points";
    EXPECT_TRUE(names.count("an empty document") && names.count("no current object") && names.count("a hierarchy") &&
                names.count("a seam polygon") && names.count("far-away geometry"))
        << "the kinds a plug-in must cope with";
}

// Goes through every strictness with three seeds, because a plan that draws its combinations at
// random could cover everything for one seed and miss an answer for another. Coverage is asked of
// each entry separately, so one entry cannot make up for a gap in another.
TEST(Validator, EveryEntryMeetsEveryBoxAnswerAndEveryEndOfTheDialog) {
    for (int strictness = kLowestStrictness; strictness <= kHighestStrictness; ++strictness) {
        for (uint64_t seed : {0ull, 1ull, 12345ull}) {
            const int documents = int(ValidatorDocuments(seed, strictness).size());
            const std::vector<PlannedRun> plan = PlanMenuRuns(documents, 3, strictness, seed);
            for (int entry = 0; entry < 3; ++entry) {
                std::set<std::string> answers, ends, pairs;
                std::set<int> documentsSeen;
                for (const PlannedRun& run : plan) {
                    if (run.entry != entry) continue;
                    answers.insert(run.answer);
                    ends.insert(run.dialogEnd);
                    documentsSeen.insert(run.document);
                }
                const std::string where = "strictness " + std::to_string(strictness) + ", seed " +
                                          std::to_string(seed) + ", entry " + std::to_string(entry);
                // Whole sets are compared: an answer outside the five fails the test just as a
                // missing one does.
                EXPECT_EQ(answers, (std::set<std::string>{"ok", "yes", "no", "cancel", "esc"})) << where;
                EXPECT_EQ(ends, (std::set<std::string>{"ok", "cancel", "esc"})) << where;
                // The set holds each document number once, so repeated runs on one document cannot
                // hide one that was left out.
                EXPECT_EQ(int(documentsSeen.size()), documents) << where << ": on every document";
            }
        }
    }
}

// A sample is a number of vertices and a time in milliseconds. 60 ms for 1000 vertices is 60 us
// each, and the linear case stays there. The dialog case falls from 100 to 32.5 to about 15.6 us.
// The noise case rises from 0.5 to 20 us, but its 80 ms are under 100 ms. The quadratic case goes
// 20, 80, 320. The last case goes 40, 15, 60: against the first sample that is 1.5 times, against
// the 15 it is 4 times, so the smallest size alone is not the yardstick.
TEST(Validator, CostFailsAnEntryWhoseTimePerVertexGrows) {
    struct Case {
        const char* what;
        std::vector<CostSample> samples;
        bool flat;
    };
    // clang-format off
    const Case cases[] = {
        {"linear", {{1000, 60.0}, {4000, 240.0}, {16000, 960.0}}, true},
        {"a fixed cost of opening a dialog, then linear", {{1000, 100.0}, {4000, 130.0}, {16000, 250.0}}, true},
        {"noise below 100 ms", {{1000, 0.5}, {4000, 80.0}}, true},
        {"quadratic", {{1000, 20.0}, {4000, 320.0}, {16000, 5120.0}}, false},
        {"quadratic only past the smallest size", {{1000, 40.0}, {4000, 60.0}, {16000, 960.0}}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(CostStaysFlat(c.samples, &message), c.flat) << c.what << ": " << message;
        if (!c.flat)
            EXPECT_NE(message.find("time per vertex grew from "), std::string::npos) << c.what << ": " << message;
    }
    std::string message;
    // The verdict is ignored here because the wording is what is tested. 40 ms over 1000 vertices
    // are 40 us and 640 ms over 4000 are 160 us, a growth of 4 times against the allowed 2.5.
    CostStaysFlat({{1000, 40.0}, {4000, 640.0}}, &message);
    EXPECT_EQ(message,
              "time per vertex grew from 40.00 us at 1000 vertices to 160.00 us at 4000; expected it to stay "
              "within 2.5 times");
    const std::vector<int> sizes = CostSizes(kHighestStrictness);
    EXPECT_GT(sizes.size(), CostSizes(kLowestStrictness).size()) << "more sizes at a higher strictness";
    // Starts at 1 because every size is compared with the one before it.
    for (size_t i = 1; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], 4 * sizes[i - 1]) << "each four times the last";
}

// The tally keeps its checks in the order of kValidatorChecks, so the distance of the found entry
// from the start of that table is the index. The name must be one of the table's, or the index has
// no meaning.
const CheckTally& Tally(const ValidatorTally& tally, const char* name) {
    return tally.checks[size_t(FindValidatorCheck(name) - kValidatorChecks)];
}

// Plays the lines of a part with ten planned runs, numbered 0 to 9. Run 0 ends, run 1 reports a
// fault and then crashes, run 2 hangs. The first loss moves the part on to the next run, the
// second ends it.
TEST(Validator, ACrashOrHangIsNamedAndTheRunsGoOnAfterIt) {
    ValidatorTally tally;
    PartProgress progress;
    for (const std::string& line : {PlanLine(10), BeginStepLine(0, "run 0"), EndStepLine(0), BeginStepLine(1, "run\t1"),
                                    FaultLine("finite-writes", "run 1: a NaN")}) {
        // The line builders end their text with a newline and the tally takes a line without it,
        // so the last character is cut off.
        TallyPartLine(&tally, kPartMenuRuns, &progress, line.substr(0, line.size() - 1));
    }
    // The flag tells a hang from a crash: false charges the loss to no-crash, true to no-hang.
    TallyLostStep(&tally, kPartMenuRuns, &progress, false, "crashed in MQModifyObject: access violation");
    EXPECT_FALSE(progress.finished) << "one crash: the part goes on";
    EXPECT_EQ(progress.nextStep, 2) << "after the run that crashed";
    EXPECT_EQ(Tally(tally, "no-crash").first, "run 1: crashed in MQModifyObject: access violation")
        << "the crash is the no-crash check's, named by its run (tabs flattened)";
    // A line as it arrives from a part: the kind, the step's number and its name, separated by
    // tabs. This is why a tab inside a name has to be flattened.
    TallyPartLine(&tally, kPartMenuRuns, &progress, "begin\t2\trun 2");
    TallyLostStep(&tally, kPartMenuRuns, &progress, true, "no progress for 10 s");
    EXPECT_TRUE(progress.finished) << "a second crash or hang ends the part";
    // Runs 0, 1 and 2 of the ten were begun, which leaves 3 to 9.
    EXPECT_EQ(tally.menuRunsLeft, 7) << "the runs after it are left";
    EXPECT_EQ(JoinLostSteps(progress), "1,2") << "the lost runs, for the entries' later checks";
    TallyPartEnd(&tally, kPartMenuRuns, progress, 5.0);
    const std::vector<CheckResult> results = TallyResults(tally, 3);
    ASSERT_EQ(results.size(), 11u) << "the per-run checks ran; the others' parts did not";
    // Three checks fail, one for each thing that went wrong: the crash, the hang and the reported
    // NaN. The others ran on what was left and must pass.
    for (const CheckResult& result : results) {
        const bool failing = result.name == "no-crash" || result.name == "no-hang" || result.name == "finite-writes";
        EXPECT_EQ(result.passed, !failing) << result.name << ": " << result.message;
        EXPECT_EQ(result.seed, 3u) << result.name;
    }
    // Only run 0 reached its end line, hence "1 run ended" although three were begun.
    EXPECT_EQ(results[1].message,
              "1 fault, the first: run 2: no progress for 10 s (1 run ended; 7 runs were left after 2 "
              "crashes and hangs)");
}

// Two separate rules: endWritten follows the end line and not the number of steps, and a stuck
// process ends the part at its first loss, where a plain hang would let it go on.
TEST(Validator, OnlyTheEndLineEndsAPartAndAProcessThatWouldNotEndLeavesTheRest) {
    ValidatorTally tally;
    PartProgress progress;
    for (const std::string& line : {PlanLine(10), BeginStepLine(0, "run 0"), EndStepLine(0)}) {
        TallyPartLine(&tally, kPartMenuRuns, &progress, line.substr(0, line.size() - 1));
    }
    EXPECT_FALSE(progress.endWritten) << "steps alone do not end the part";
    TallyPartLine(&tally, kPartMenuRuns, &progress, PartEndLine().substr(0, PartEndLine().size() - 1));
    EXPECT_TRUE(progress.endWritten);
    TallyPartLine(&tally, kPartMenuRuns, &progress, "begin\t1\trun 1");
    // Has to be set before the loss is tallied, since that is when the tally decides whether the
    // part goes on.
    progress.stuck = true;
    TallyLostStep(&tally, kPartMenuRuns, &progress, true, "no answer within 120 s");
    EXPECT_TRUE(progress.finished) << "one hang, but no process is to start after one that would not end";
    // Runs 0 and 1 of the ten were begun, so 2 to 9 are left.
    EXPECT_EQ(tally.menuRunsLeft, 8) << "the runs after it are left and counted";
}

// In this part a step is a check, and the step's name is the check's name. That is how a crash
// finds the check it belongs to: exports keeps its verdict, and the check begun when the crash
// came is failed.
TEST(Validator, ACrashInACheckOfTheOtherPartsFailsThatCheckAlone) {
    ValidatorTally tally;
    PartProgress progress;
    TallyPartLine(&tally, kPartExports, &progress, "begin\t0\texports");
    const std::string verdict = VerdictLine("exports", true, 1.5, "all there");
    TallyPartLine(&tally, kPartExports, &progress, verdict.substr(0, verdict.size() - 1));
    TallyPartLine(&tally, kPartExports, &progress, "end\t0");
    TallyPartLine(&tally, kPartExports, &progress, "begin\t1\tidentity-before-init");
    TallyLostStep(&tally, kPartExports, &progress, false, "crashed in the check identity-before-init: breakpoint");
    EXPECT_EQ(progress.nextStep, 2) << "the part starts again after the check";
    // A passing verdict that arrives after the crash. It must not overwrite the failure or its
    // message, as the lines below confirm.
    TallyPartLine(&tally, kPartExports, &progress, "verdict\tidentity-before-init\t1\t0\tlater words");
    const CheckTally& exports = Tally(tally, "exports");
    // The time is compared exactly, which works because 1.5 has an exact binary form.
    EXPECT_TRUE(exports.passed && exports.milliseconds == 1.5) << "the verdict and its time: " << exports.message;
    const CheckTally& early = Tally(tally, "identity-before-init");
    EXPECT_FALSE(early.passed) << "a check failed by a crash stays failed";
    EXPECT_EQ(early.message, "crashed in the check identity-before-init: breakpoint");
    EXPECT_FALSE(Tally(tally, "identity-across-loads").ran) << "and no other check is touched";
}

// A copy is recognised by the prefix, a number and ".dll". The second name has no number behind
// its prefix and is left as it stands.
TEST(Validator, CopiesOfTheDllGoByItsName) {
    EXPECT_EQ(NameCopies("crashed at 0x6EC4191D in vossimer-validate-12-3.dll; vossimer-validate-12-.dll",
                         "vossimer-validate-12-", "Guest.dll"),
              "crashed at 0x6EC4191D in Guest.dll; vossimer-validate-12-.dll");
}

TEST(Validator, DocumentDifferenceNamesTheFirstChangedPart) {
    std::vector<NamedDocument> documents = ValidatorDocuments(1, 1);
    // The cases below depend on this document's shape: it needs objects in slots 1 and 2, and at
    // least four vertices in object 1.
    const HostDocument& hierarchy = documents[3].document;
    const std::string before = DocumentBits(hierarchy);
    EXPECT_EQ(DocumentDifference(before, before), "") << "the same document";
    struct Case {
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(HostDocument*);
        const char* difference;
    };
    // clang-format off
    const Case cases[] = {
        {[](HostDocument* d) { d->current = 2; }, "the current index"},
        {[](HostDocument* d) { d->objects[1]->vertices.edit()[3].y = -0.0f; }, "object 1's vertices"},
        {[](HostDocument* d) { d->objects[2]->translation.x = 2.0f; }, "object 2's name, depth or frame"},
        {[](HostDocument* d) { d->objects[1]->selectedFaces.edit().insert(0); }, "object 1's selected faces"},
        {[](HostDocument* d) { d->objects.emplace_back(); }, "the number of objects"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so the changes do not add up and the first difference is
        // the one the case made.
        HostDocument changed = CopyDocument(hierarchy);
        c.change(&changed);
        EXPECT_EQ(DocumentDifference(before, DocumentBits(changed)), c.difference);
    }
}

// The plug-in's path holds a backslash and one message holds quotes, so the report parses back to
// these texts only if both were escaped. A report that is not valid JSON makes parse() throw,
// which fails the test.
TEST(Validator, ReportHoldsEveryCheckAndTheCounts) {
    std::vector<CheckResult> results(2);
    results[0] = {"exports", true, "all seven \"exports\"", 9, 1.25};
    results[1] = {"cost", false, "grew", 9, 1234.56};
    const nlohmann::json report = nlohmann::json::parse(ValidatorReportText("C:\\g.dll", 9, 4, results));
    EXPECT_EQ(report["plugin"], "C:\\g.dll");
    EXPECT_EQ(report["seed"], 9);
    EXPECT_EQ(report["strictness"], 4);
    EXPECT_EQ(report["passed"], 1);
    EXPECT_EQ(report["failed"], 1);
    ASSERT_EQ(report["checks"].size(), 2u);
    EXPECT_EQ(report["checks"][0]["message"], "all seven \"exports\"");
    EXPECT_EQ(report["checks"][1]["passed"], false);
    EXPECT_EQ(report["checks"][1]["seed"], 9);
    // The time of 1234.56 ms is rounded to one decimal in the report, the same figure that the
    // printed line shows.
    EXPECT_DOUBLE_EQ(report["checks"][1]["milliseconds"].get<double>(), 1234.6);
    EXPECT_EQ(CheckLine(results[1]), "FAIL  cost                    (1234.6 ms) grew");
    EXPECT_EQ(SummaryLine(results), "2 checks: 1 passed, 1 failed");
    EXPECT_EQ(SummaryLine({results[1]}), "1 check: 0 passed, 1 failed");
    for (size_t i = 0; i < kValidatorCheckCount; ++i) {
        // If two entries shared a name, a search could return the address of just one of them, and
        // the comparison would fail for the other.
        EXPECT_EQ(FindValidatorCheck(kValidatorChecks[i].name), &kValidatorChecks[i]) << "each name once";
    }
}

}  // namespace
