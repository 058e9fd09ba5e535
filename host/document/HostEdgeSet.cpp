#include "host/document/HostEdgeSet.h"

#include <algorithm>

namespace {

uint64_t Key(int low, int high) { return (uint64_t(uint32_t(low)) << 32) | uint32_t(high); }

// The key's bits mixed, so that the edges of a grid, whose keys differ by small steps, spread over the table.
uint64_t Mix(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return key;
}

}  // namespace

HostEdgeSet::HostEdgeSet(int vertexCount, size_t expected)
    : vertexCount(std::max(0, vertexCount)), expected(expected), slots(16, kEmpty) {}

bool HostEdgeSet::insert(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    const bool listed = !heads.empty() && low >= 0 && high < vertexCount && heads[size_t(low)] != kInTable;
    if (!listed) {
        if (!InsertInTable(Key(low, high))) return false;
        ++count;
        // Past a few edges per hundred vertices, lists keep the look-ups near each other.
        if (heads.empty() && count > 1024 + size_t(vertexCount) / 32) StartLists();
        return true;
    }
    for (int32_t node = heads[size_t(low)]; node >= 0; node = pool[size_t(node)].next) {
        if (pool[size_t(node)].high == high) return false;
    }
    pool.push_back(Node{high, heads[size_t(low)]});
    heads[size_t(low)] = int32_t(pool.size() - 1);
    ++count;
    if (++lengths[size_t(low)] > kLongestList) MoveToTable(low);
    return true;
}

bool HostEdgeSet::InsertInTable(uint64_t key) {
    // A face may name vertex -1 (the selection counts its edges as they are): that edge is kept by a flag.
    if (key == kEmpty) {
        if (hasEmptyKey) return false;
        hasEmptyKey = true;
        return true;
    }
    if (2 * (inTable + 1) > slots.size()) GrowTable(2 * slots.size());
    const size_t mask = slots.size() - 1;
    for (size_t at = size_t(Mix(key)) & mask;; at = (at + 1) & mask) {
        if (slots[at] == key) return false;
        if (slots[at] == kEmpty) {
            slots[at] = key;
            ++inTable;
            return true;
        }
    }
}

void HostEdgeSet::GrowTable(size_t slotCount) {
    std::vector<uint64_t> old(slotCount, kEmpty);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (uint64_t key : old) {
        if (key == kEmpty) continue;
        size_t at = size_t(Mix(key)) & mask;
        while (slots[at] != kEmpty) at = (at + 1) & mask;
        slots[at] = key;
    }
}

void HostEdgeSet::StartLists() {
    heads.assign(size_t(vertexCount), kNoNode);
    lengths.assign(size_t(vertexCount), 0);
    std::vector<uint64_t> keys;
    for (uint64_t key : slots) {
        if (key != kEmpty) keys.push_back(key);
    }
    slots.assign(16, kEmpty);
    inTable = 0;
    count = hasEmptyKey ? 1 : 0;
    pool.reserve(std::max(expected, 2 * keys.size()));
    for (uint64_t key : keys) insert(int(int32_t(uint32_t(key >> 32))), int(int32_t(uint32_t(key))));
}

void HostEdgeSet::MoveToTable(int low) {
    for (int32_t node = heads[size_t(low)]; node >= 0; node = pool[size_t(node)].next) {
        InsertInTable(Key(low, pool[size_t(node)].high));
    }
    heads[size_t(low)] = kInTable;
}
