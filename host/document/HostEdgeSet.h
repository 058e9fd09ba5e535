// A set of edges, each a pair of vertex indices taken either way round, as
// 64-bit keys in one open-addressing table. The selection counts lines by
// their vertices and selects each edge once however many faces share it:
// on a million-face mesh that is millions of look-ups, where a tree took a
// node (a heap allocation) for each edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class HostEdgeSet {
public:
    explicit HostEdgeSet(size_t expected = 0);  // room for that many edges before it grows
    bool insert(int a, int b);                  // false when the edge (a, b) or (b, a) was in the set already
    void reserve(size_t edges);                 // room for that many edges in all before it grows
    size_t size() const { return count; }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);  // an empty slot; also the key of the edge (-1, -1)

    void Grow(size_t slotCount);  // a table of that many slots (a power of two) for the keys

    std::vector<uint64_t> slots;  // a key or kEmpty; a power of two long, at most half full
    bool hasEmptyKey = false;     // the edge (-1, -1), whose key marks empty slots, is in the set
    size_t count = 0;
};
