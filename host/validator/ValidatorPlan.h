// What the validator runs, from the seed and the strictness: the menu runs
// (document, entry, how the boxes are answered and the options dialog ended)
// and the sizes the cost is measured at, with the cost's verdict.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const int kLowestStrictness = 1;
const int kHighestStrictness = 10;
const int kDefaultStrictness = 5;

// One menu run of the plan. Written by PlanMenuRuns.
struct PlannedRun {
    int document = 0;       // index into ValidatorDocuments
    int entry = 0;          // passed to MQModifyObject
    std::string answer;     // every box's answer: "ok", "yes", "no", "cancel" or "esc"
    std::string dialogEnd;  // how the options dialog ends: "ok", "cancel" or "esc"
};

// Every entry on every document, each with one or more ways of answering (more at a higher strictness), so
// that each entry meets every box answer and every end of the dialog; in document order.
std::vector<PlannedRun> PlanMenuRuns(int documentCount, int entryCount, int strictness, uint64_t seed);
// "entry 2 (Center) on a seam polygon, boxes yes, dialog esc": a run as the messages name it.
std::string DescribeRun(const PlannedRun& run, const std::string& documentName, const std::string& entryText);

// One measured run of the cost check. Written by the cost part; read by CostStaysFlat.
struct CostSample {
    int vertices = 0;           // the document's vertex count
    double milliseconds = 0.0;  // MQModifyObject's time, the least of its repeats
};

std::vector<int> CostSizes(int strictness);  // vertex counts, each four times the last; more at a higher strictness
// Whether the time per vertex stays flat: false, with what grew, when a run of 100 ms or more takes 2.5 times
// the least time per vertex of the smaller sizes.
bool CostStaysFlat(const std::vector<CostSample>& samples, std::string* message);
