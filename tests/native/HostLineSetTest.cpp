// The bundled host's set of selected lines: what a std::set of pairs gave
// its callers (membership, size, iteration in increasing order), through
// its hash table's growth and its two sorted runs, and a const set that any
// number of threads walk at once; and the set of edges by their vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/document/HostEdgeSet.h"
#include "host/document/HostLineSet.h"

namespace {

using Line = std::pair<int, int>;

std::string Name(Line line) { return "(" + std::to_string(line.first) + ", " + std::to_string(line.second) + ")"; }

std::vector<Line> Walk(const HostLineSet& set) {
    std::vector<Line> lines;
    for (const Line& line : set) lines.push_back(line);
    return lines;
}

TEST(HostLineSet, InsertsOnceAndCountsPresentAndAbsentPairs) {
    HostLineSet set;
    EXPECT_TRUE(set.empty()) << "a new set";
    EXPECT_EQ(set.count({0, 0}), 0u) << "a new set holds nothing";
    // clang-format off
    const std::vector<Line> present = {
        {0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX},
        {INT_MAX, INT_MIN}, {7, 1000000}, {1000000, 7}, {-5, -5},
    };
    const std::vector<Line> absent = {
        {1, 1}, {0, 2}, {2, 0}, {-1, -1}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, 0}, {INT_MAX, INT_MAX - 1},
        {INT_MIN + 1, INT_MIN}, {7, 999999}, {5, -5}, {-5, 5},
    };
    // clang-format on
    for (const Line& line : present) EXPECT_TRUE(set.insert(line)) << "first insert of " << Name(line);
    for (const Line& line : present) EXPECT_FALSE(set.insert(line)) << "second insert of " << Name(line);
    EXPECT_EQ(set.size(), present.size()) << "each pair counted once";
    EXPECT_FALSE(set.empty()) << "after inserts";
    for (const Line& line : present) EXPECT_EQ(set.count(line), 1u) << "present " << Name(line);
    for (const Line& line : absent) EXPECT_EQ(set.count(line), 0u) << "absent " << Name(line);

    set.clear();
    EXPECT_TRUE(set.empty()) << "after clear";
    for (const Line& line : present) EXPECT_EQ(set.count(line), 0u) << "after clear, " << Name(line);
    EXPECT_TRUE(set.insert({3, 4})) << "an insert after clear";
    EXPECT_EQ(set.count({3, 4}), 1u) << "found after clear and insert";
}

TEST(HostLineSet, IteratesInIncreasingOrderAfterInsertsOutOfOrder) {
    HostLineSet set;
    for (const Line& line : std::vector<Line>{{2, 1}, {0, 3}, {INT_MAX, 0}, {-1, 5}, {2, 0}, {0, -2}, {INT_MIN, 9}})
        set.insert(line);
    const std::vector<Line> sorted = {{INT_MIN, 9}, {-1, 5}, {0, -2}, {0, 3}, {2, 0}, {2, 1}, {INT_MAX, 0}};
    EXPECT_EQ(Walk(set), sorted) << "pairs in (face, edge) order, negative indices first";
    for (const Line& line : sorted) EXPECT_EQ(set.count(line), 1u) << "after sorting, " << Name(line);
    EXPECT_EQ(set.count({2, 2}), 0u) << "after sorting, an absent pair";

    set.insert({1, 0});
    set.insert({-1, 4});
    EXPECT_EQ(Walk(set), (std::vector<Line>{{INT_MIN, 9}, {-1, 4}, {-1, 5}, {0, -2}, {0, 3}, {1, 0}, {2, 0}, {2, 1}, {INT_MAX, 0}}))
        << "inserts after an iteration are sorted in on the next one";

    const HostLineSet listed = {{3, 0}, {1, 2}, {1, 2}, {1, 1}};
    EXPECT_EQ(Walk(listed), (std::vector<Line>{{1, 1}, {1, 2}, {3, 0}})) << "built from a list with a duplicate";
    HostLineSet copy = listed;
    copy.insert({0, 0});
    EXPECT_EQ(listed.size(), 3u) << "a copy's insert leaves the original as it was";
    EXPECT_EQ(listed.count({0, 0}), 0u) << "a copy's insert leaves the original as it was";
    copy = {{5, 5}};
    EXPECT_EQ(Walk(copy), (std::vector<Line>{{5, 5}})) << "assigned from a list, the old pairs are gone";
}

TEST(HostLineSet, AConstSetIsWalkedByManyThreadsAtOnce) {
    // Enough keys out of order that the short run is merged many times and holds some at the walk.
    HostLineSet set;
    std::vector<Line> expected;
    std::mt19937 random(17);
    std::set<Line> reference;
    while (reference.size() < 20000) {
        const Line line{int(random() % 5000) - 100, int(random() % 8)};
        if (reference.insert(line).second) set.insert(line);
    }
    expected.assign(reference.begin(), reference.end());
    const HostLineSet& shared = set;
    std::vector<std::vector<Line>> walks(4);
    std::vector<std::thread> walkers;
    for (std::vector<Line>& walk : walks) {
        walkers.emplace_back([&shared, &walk] { walk = Walk(shared); });
    }
    for (std::thread& walker : walkers) walker.join();
    for (size_t i = 0; i < walks.size(); ++i) EXPECT_EQ(walks[i], expected) << "walk " << i << ": in order, each once";
}

// Far past the first table, with the quads' pattern of four edges a face and
// one long face of every edge, inserted backwards so that sorting moves them
// all.
TEST(HostLineSet, GrowsPastItsTable) {
    const int faces = 10000;
    HostLineSet set;
    for (int f = faces - 1; f >= 0; --f) {
        for (int e = 3; e >= 0; --e) set.insert({f, e});
    }
    for (int e = 0; e < 4 * faces; ++e) set.insert({faces, e});
    ASSERT_EQ(set.size(), size_t(8 * faces)) << "every pair held";
    for (int pass = 0; pass < 2; ++pass) {
        const char* when = pass == 0 ? "before sorting" : "after sorting";
        int missing = 0, extra = 0;
        for (int f = 0; f < faces; ++f) {
            for (int e = 0; e < 4; ++e) missing += set.count({f, e}) == 1 ? 0 : 1;
            extra += int(set.count({f, 4}) + set.count({f, -1}));
        }
        for (int e = 0; e < 4 * faces; ++e) missing += set.count({faces, e}) == 1 ? 0 : 1;
        extra += int(set.count({faces, 4 * faces}) + set.count({faces + 1, 0}));
        EXPECT_EQ(missing, 0) << "present pairs not found, " << when;
        EXPECT_EQ(extra, 0) << "absent pairs found, " << when;
        if (pass == 0) {
            const std::vector<Line> lines = Walk(set);
            ASSERT_EQ(lines.size(), size_t(8 * faces)) << "the walk";
            EXPECT_EQ(lines.front(), Line(0, 0)) << "the walk's first pair";
            EXPECT_EQ(lines[4 * faces], Line(faces, 0)) << "the long face's first pair";
            EXPECT_EQ(lines.back(), Line(faces, 4 * faces - 1)) << "the walk's last pair";
        }
    }
}

// A random mix of inserts, queries and walks on a small range, so that
// duplicates and neighbouring pairs are frequent, checked against std::set.
TEST(HostLineSet, BehavesAsAStdSetOnARandomSequence) {
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> index(-40, 40), operation(0, 99);
    HostLineSet set;
    std::set<Line> reference;
    for (int step = 0; step < 50000; ++step) {
        const Line line{index(random), index(random)};
        const int what = operation(random);
        const std::string at = "step " + std::to_string(step) + ", " + Name(line);
        if (what < 50) {
            ASSERT_EQ(set.insert(line), reference.insert(line).second) << at << ": insert";
        } else if (what < 98) {
            ASSERT_EQ(set.count(line), reference.count(line)) << at << ": count";
        } else if (what < 99) {
            ASSERT_EQ(Walk(set), std::vector<Line>(reference.begin(), reference.end())) << at << ": walk";
        } else if (step % 7 == 0) {
            set.clear();
            reference.clear();
        }
        ASSERT_EQ(set.size(), reference.size()) << at << ": size";
    }
}

}  // namespace

namespace {

TEST(HostLineSet, ErasesAPairAndKeepsFindingTheOthers) {
    HostLineSet set;
    for (int f = 0; f < 40; ++f) {
        for (int e = 0; e < 4; ++e) set.insert({f, e});
    }
    set.insert({INT_MAX, INT_MAX});
    EXPECT_TRUE(set.erase({7, 2})) << "a pair in the table";
    EXPECT_TRUE(set.erase({INT_MAX, INT_MAX})) << "the pair whose key marks an empty slot";
    EXPECT_FALSE(set.erase({7, 2})) << "erased already";
    EXPECT_FALSE(set.erase({99, 0})) << "never in the set";
    EXPECT_EQ(set.size(), 159u) << "two fewer";
    EXPECT_EQ(set.count({7, 2}), 0u) << "(7, 2) is gone";
    EXPECT_EQ(set.count({INT_MAX, INT_MAX}), 0u) << "(INT_MAX, INT_MAX) is gone";
    for (int f = 0; f < 40; ++f) {
        for (int e = 0; e < 4; ++e) {
            if (f != 7 || e != 2) EXPECT_EQ(set.count({f, e}), 1u) << Name({f, e}) << " stays";
        }
    }
    EXPECT_TRUE(set.insert({7, 2})) << "can come back";
}

}  // namespace

// The set of edges by their vertices, which counts and selects lines once however many faces share them: either
// way round is one edge, the edge whose key is the empty slot's is kept too, and random edges past many
// growths are counted as a std::set of ordered pairs counts them.
TEST(HostEdgeSet, TakesAnEdgeEitherWayRoundOnceAsAStdSetOfOrderedPairs) {
    HostEdgeSet edges(10);
    EXPECT_TRUE(edges.insert(3, 7));
    EXPECT_FALSE(edges.insert(7, 3));
    EXPECT_TRUE(edges.insert(-1, -1));
    EXPECT_FALSE(edges.insert(-1, -1));
    EXPECT_TRUE(edges.insert(INT_MIN, INT_MAX));
    EXPECT_EQ(edges.size(), 3u);

    std::mt19937 random(11);
    std::uniform_int_distribution<int> vertex(-3, 2000);
    HostEdgeSet grown(1900);
    std::set<Line> expected;
    for (int i = 0; i < 200000; ++i) {
        const int a = vertex(random), b = vertex(random);
        const bool fresh = expected.insert({std::min(a, b), std::max(a, b)}).second;
        ASSERT_EQ(grown.insert(a, b), fresh) << a << ", " << b;
    }
    EXPECT_EQ(grown.size(), expected.size());
}

TEST(HostEdgeSet, AGridsEdgesAndAFansInItsListsAsInItsTable) {
    // A grid's edges in its faces' order, each twice, and a fan's centre joined to every vertex: past the table's
    // first edges the lists take them, and the fan's centre leaves its list for the table.
    const int width = 300, vertices = width * width;
    HostEdgeSet edges(vertices);
    std::set<Line> expected;
    auto add = [&](int a, int b) {
        const bool fresh = expected.insert({std::min(a, b), std::max(a, b)}).second;
        ASSERT_EQ(edges.insert(a, b), fresh) << a << ", " << b;
        ASSERT_EQ(edges.insert(b, a), false) << b << ", " << a;
    };
    for (int row = 0; row + 1 < width; ++row) {
        for (int k = row * width; k < row * width + width - 1; ++k) {
            const int quad[4] = {k, k + 1, k + width + 1, k + width};
            for (int e = 0; e < 4; ++e) add(quad[e], quad[(e + 1) % 4]);
        }
    }
    for (int v = 0; v < vertices; v += 7) add(vertices / 2, v);
    add(-5, 3);
    add(vertices + 4, 2);
    EXPECT_EQ(edges.size(), expected.size());
}
