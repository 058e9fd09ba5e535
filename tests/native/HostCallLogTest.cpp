// The bundled host's compact log of host calls: each call reads back with
// its own floats, however many the calls before it passed, through the
// log's growth, and the test hook that makes a logged call fail leaves the
// log whole.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "host/session/HostCallLog.h"
#include "host/session/HostTestFault.h"
#include "interface/HostApi.h"
#include "tests/native/NativeHost.h"

namespace {

// Two tests exercise the log from opposite ends. The first fills a HostCallLog of its own with
// three kinds of record, chosen by i % 3, then checks sampled entries by index, the whole log by a
// walk, and reuse after a clear. The second goes through gHostApi, so its records land in the
// shared gHostSession.calls, while gHostTestFault selects the call that throws.
TEST(HostCallLog, EachCallReadsBackWithItsOwnFloats) {
    HostCallLog log;
    EXPECT_TRUE(log.empty()) << "a new log";
    const float matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A million calls, the pattern of a vertex pass with a frame write among them.
    const size_t calls = 1000000;
    for (size_t i = 0; i < calls; ++i) {
        // Exact comparison is sound here: a float holds whole and half values exactly up to
        // 8388608, well above the last i.
        const float point[3] = {float(i), float(i) + 0.5f, -float(i)};
        if (i % 3 == 0) log.add("MQObj_GetVertex", 0, -1);
        if (i % 3 == 1) log.add("MQObj_SetVertex", 1, -1, point, 3);
        // An even i passes the matrix with a count of 0, so call 2 must read back empty and call 5
        // with 16 floats.
        if (i % 3 == 2) log.add("MQObj_SetFloatArray", int(i), 5, matrix, i % 2 ? 16 : 0);
    }
    ASSERT_EQ(log.size(), calls) << "every call";
    // The last three indices, 999997 to 999999, leave remainders 1, 2 and 0, so each kind is
    // checked at the end too.
    for (size_t i : {size_t(0), size_t(1), size_t(2), size_t(5), calls / 2 + 1, calls - 3, calls - 2, calls - 1}) {
        const HostCall call = log[i];
        const std::string at = "call " + std::to_string(i);
        if (i % 3 == 0) {
            EXPECT_EQ(call.function, "MQObj_GetVertex") << at;
            EXPECT_TRUE(call.values.empty()) << at << ": no floats";
        } else if (i % 3 == 1) {
            EXPECT_EQ(call.function, "MQObj_SetVertex") << at;
            EXPECT_EQ(call.object, 1) << at;
            EXPECT_EQ(call.values, (std::vector<float>{float(i), float(i) + 0.5f, -float(i)})) << at << ": its point";
        } else {
            EXPECT_EQ(call.function, "MQObj_SetFloatArray") << at;
            EXPECT_EQ(call.object, int(i)) << at;
            EXPECT_EQ(call.code, 5) << at;
            EXPECT_EQ(call.values.size(), i % 2 ? 16u : 0u) << at << ": its matrix, or none";
        }
    }
    // An entry that lost its name is not counted, so the total also checks the names.
    size_t walked = 0;
    for (const HostCall& call : log) walked += call.function.empty() ? 0 : 1;
    EXPECT_EQ(walked, calls) << "a walk visits every call";
    log.clear();
    EXPECT_TRUE(log.empty()) << "cleared";
    log.add("MQDoc_Compact", -1, -1);
    EXPECT_EQ(log.front().function, "MQDoc_Compact") << "a call after clear";
    EXPECT_TRUE(log.front().values.empty()) << "with no floats of the calls before";
}

TEST(HostCallLog, TheTestHookFailsTheNamedCallAndLeavesTheLogWhole) {
    BindNativeHost();
    gHostSession.calls.clear();
    gHostTestFault = HostTestFault{"bad_alloc", "MQDoc_GetObjectCount"};
    const DocumentHandle doc = reinterpret_cast<DocumentHandle>(HostDocumentHandle());
    gHostApi.MQDoc_Compact(doc);
    EXPECT_THROW(gHostApi.MQDoc_GetObjectCount(doc), std::bad_alloc) << "the named host function";
    // Reset before the ASSERT, which leaves the test on failure and would otherwise keep the fault
    // set for later tests.
    gHostTestFault = HostTestFault();
    ASSERT_EQ(gHostSession.calls.size(), 1u) << "the call that failed is not in the log";
    EXPECT_EQ(gHostSession.calls.back().function, "MQDoc_Compact") << "the one before it is";
    gHostApi.MQDoc_GetObjectCount(doc);
    EXPECT_EQ(gHostSession.calls.size(), 2u) << "without the hook the call is logged";
}

}  // namespace
