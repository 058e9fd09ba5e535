/*
 * Plans the menu runs and judges the cost measurements. The planner crosses documents with entries
 * and deals out answer combinations in rotation, shifted by the seed, so the same arguments give
 * the same plan. The cost half supplies the sizes to measure and then compares the time per vertex
 * between the samples.
 */
#include "host/validator/ValidatorPlan.h"

namespace {

const char* const kBoxAnswers[] = {"ok", "yes", "no", "cancel", "esc"};
const char* const kDialogEnds[] = {"ok", "cancel", "esc"};
const int kAnswerWays = 5 * 3;  // every box answer with every end of the dialog

const double kCostGrowthLimit = 2.5;  // a linear entry stays near 1; a quadratic one gives 4 over a fourfold size
const double kCostFloorMs = 100.0;    // shorter runs are too short to tell

std::string Microseconds(double milliseconds, int vertices) {
    // Milliseconds per vertex times 100000 is hundredths of a microsecond: 40 ms over 1000
    // vertices gives 4000, printed as "40.00 us".
    const long long hundredths = static_cast<long long>(milliseconds * 100000.0 / double(vertices) + 0.5);
    return std::to_string(hundredths / 100) + "." + char('0' + hundredths / 10 % 10) + char('0' + hundredths % 10) +
           " us";
}

}  // namespace

std::vector<PlannedRun> PlanMenuRuns(int documentCount, int entryCount, int strictness, uint64_t seed) {
    const int ways = strictness >= 8 ? 5 : strictness >= 4 ? 2 : 1;
    const int offset = int(seed % kAnswerWays);
    std::vector<PlannedRun> runs;
    for (int document = 0; document < documentCount; ++document) {
        for (int entry = 0; entry < entryCount; ++entry) {
            for (int way = 0; way < ways; ++way) {
                // Moves on through the 15 combinations from document to document; all entries of
                // one document get the same ones. With 2 ways and offset 4, document 3 and way 1
                // give 11: 11 % 5 picks "yes" and 11 / 5 picks "esc". An entry meets all 15 once
                // documents times ways reaches 15.
                const int chosen = (document * ways + way + offset) % kAnswerWays;
                PlannedRun run;
                run.document = document;
                run.entry = entry;
                run.answer = kBoxAnswers[chosen % 5];
                run.dialogEnd = kDialogEnds[chosen / 5];
                runs.push_back(run);
            }
        }
    }
    return runs;
}

std::string DescribeRun(const PlannedRun& run, const std::string& documentName, const std::string& entryText) {
    return "entry " + std::to_string(run.entry) + " (" + entryText + ") on " + documentName + ", boxes " + run.answer +
           ", dialog " + run.dialogEnd;
}

std::vector<int> CostSizes(int strictness) {
    std::vector<int> sizes;
    // Integer division adds a size at strictness 4 and at 8: strictness 5 measures 1000, 4000 and
    // 16000 vertices.
    const int count = 2 + strictness / 4;
    for (int i = 0, size = 1000; i < count; ++i, size *= 4) sizes.push_back(size);
    return sizes;
}

// Expects the samples from small to large. Fewer than two pass, and the message is written only on
// failure.
bool CostStaysFlat(const std::vector<CostSample>& samples, std::string* message) {
    for (size_t i = 1; i < samples.size(); ++i) {
        const CostSample& large = samples[i];
        if (large.milliseconds < kCostFloorMs) continue;
        size_t least = 0;
        for (size_t j = 1; j < i; ++j) {
            // Compares times per vertex by cross-multiplying, which avoids a division.
            if (samples[j].milliseconds * samples[least].vertices < samples[least].milliseconds * samples[j].vertices)
                least = j;
        }
        const CostSample& small = samples[least];
        // From 40 ms at 1000 vertices to 400 ms at 4000 is 400000 against 400000: exactly 2.5
        // times still passes.
        if (large.milliseconds * small.vertices <= kCostGrowthLimit * small.milliseconds * large.vertices) continue;
        *message = "time per vertex grew from " + Microseconds(small.milliseconds, small.vertices) + " at " +
                   std::to_string(small.vertices) + " vertices to " + Microseconds(large.milliseconds, large.vertices) +
                   " at " + std::to_string(large.vertices) + "; expected it to stay within 2.5 times";
        return false;
    }
    return true;
}
