// The golden table of the geometry routines replayed in the i686 build: the
// Windows compiler, its runtime's sine, cosine and arc cosine, and SSE
// arithmetic must give the same bits as the native build.
#include <gtest/gtest.h>

#include <string>

#include "tests/native/GeometryGoldenTest.h"

TEST(GeometryBits, GoldenTableMatchesBitForBit) {
    const std::string path = std::string(VOSSIMER_SOURCE_DIR) + "/tests/data/geometry-golden.txt";
    const GoldenReplay replay = ReplayGoldenFile(path);
    ASSERT_TRUE(replay.opened) << "the golden file is readable at " << path;
    EXPECT_GT(replay.cases, 0) << "the golden file holds cases";
    EXPECT_TRUE(replay.mismatches.empty()) << replay.mismatches.size() << " cases differ, first:\n"
                                           << FirstMismatches(replay);
}
