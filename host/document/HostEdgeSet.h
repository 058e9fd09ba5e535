// A set of edges, each a pair of vertex indices taken either way round. The
// selection counts lines by their vertices and selects each edge once however
// many faces share it: on a million-face mesh that is millions of look-ups in
// the faces' order. A small set is an open-addressing table of 64-bit keys.
// Once it holds more edges than a few per hundred vertices it keeps, for each
// vertex, a short list of the higher vertices it is joined to, in a pool that
// grows as the edges come: the faces' order visits neighbouring vertices
// together, so the look-ups stay in the processor's caches, where a table's
// scattered slots missed them at nearly every look-up. A vertex joined to
// many others (a fan's centre) moves its edges into the table, so no list is
// long; so do edges of a vertex outside [0, vertexCount).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class HostEdgeSet {
public:
    // The edges of a mesh of that many vertices, about `expected` of them (room is made for that many once there
    // are many).
    explicit HostEdgeSet(int vertexCount, size_t expected = 0);
    bool insert(int a, int b);  // false when the edge (a, b) or (b, a) was in the set already
    size_t size() const { return count; }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);  // an empty slot; also the key of the edge (-1, -1)
    static constexpr int32_t kNoNode = -1;             // a vertex without a list yet
    static constexpr int32_t kInTable = -2;            // a vertex whose edges are in the table
    static constexpr int kLongestList = 32;

    // One higher vertex in a vertex's list, and the next one.
    struct Node {
        int32_t high;
        int32_t next;
    };

    bool InsertInTable(uint64_t key);  // false when the key was there
    void GrowTable(size_t slotCount);  // a table of that many slots (a power of two) for the keys
    void StartLists();                 // the table's keys into lists, from now on the place of most edges
    void MoveToTable(int low);         // a long list's edges into the table

    int vertexCount;
    size_t expected;
    std::vector<uint64_t> slots;  // a key or kEmpty; a power of two long, at most half full
    size_t inTable = 0;           // the keys in `slots`
    bool hasEmptyKey = false;     // the edge (-1, -1), whose key marks empty slots, is in the set
    std::vector<int32_t> heads;   // for each vertex its list's first node, kNoNode or kInTable; empty until lists start
    std::vector<uint8_t> lengths;  // for each vertex its list's length, at most kLongestList
    std::vector<Node> pool;        // every list's nodes
    size_t count = 0;              // edges in the set, wherever they are
};
