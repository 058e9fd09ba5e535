#include "host/document/HostEdgeSet.h"

#include <algorithm>

namespace {

uint64_t Key(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    return (uint64_t(uint32_t(low)) << 32) | uint32_t(high);
}

// The key's bits mixed, so that the edges of a grid, whose keys differ by small steps, spread over the table.
uint64_t Mix(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return key;
}

}  // namespace

HostEdgeSet::HostEdgeSet(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots.assign(size, kEmpty);
}

bool HostEdgeSet::insert(int a, int b) {
    const uint64_t key = Key(a, b);
    // A face may name vertex -1 (the selection counts its edges as they are): that edge is kept by a flag.
    if (key == kEmpty) {
        if (hasEmptyKey) return false;
        hasEmptyKey = true;
        ++count;
        return true;
    }
    if (2 * (count + 1) > slots.size()) Grow(2 * slots.size());
    const size_t mask = slots.size() - 1;
    for (size_t at = size_t(Mix(key)) & mask;; at = (at + 1) & mask) {
        if (slots[at] == key) return false;
        if (slots[at] == kEmpty) {
            slots[at] = key;
            ++count;
            return true;
        }
    }
}

void HostEdgeSet::reserve(size_t edges) {
    size_t size = slots.size();
    while (size < 2 * edges) size *= 2;
    if (size != slots.size()) Grow(size);
}

void HostEdgeSet::Grow(size_t slotCount) {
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
