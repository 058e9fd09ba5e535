#include "host/document/HostLineSet.h"

#include <algorithm>

namespace {

const size_t kFirstSlotCount = 16;

// The smallest table that holds `keys` at most half full.
size_t SlotCountFor(size_t keys) {
    size_t slotCount = kFirstSlotCount;
    while (slotCount < keys * 2) slotCount *= 2;
    return slotCount;
}

}  // namespace

HostLineSet& HostLineSet::operator=(std::initializer_list<std::pair<int, int>> lines) {
    clear();
    reserve(lines.size());
    for (const std::pair<int, int>& line : lines) insert(line);
    return *this;
}

bool HostLineSet::insert(std::pair<int, int> line) {
    if (count(line)) return false;
    const uint64_t key = Key(line);
    if (key == kEmptySlot) {
        holdsEmptySlotKey = true;
    } else {
        const size_t tableKeys = keys.size() - (holdsEmptySlotKey ? 1 : 0);
        if ((tableKeys + 1) * 2 > slots.size()) Rebuild(SlotCountFor(tableKeys + 1));
        Place(key);
    }
    if (!keys.empty() && key < keys.back()) sorted = false;
    keys.push_back(key);
    return true;
}

bool HostLineSet::erase(std::pair<int, int> line) {
    if (!count(line)) return false;
    const uint64_t key = Key(line);
    if (key == kEmptySlot) holdsEmptySlotKey = false;
    keys.erase(std::find(keys.begin(), keys.end(), key));
    // Open addressing with probe steps of each key's own has no simple
    // removal of one slot: the table is laid anew.
    if (key != kEmptySlot) Rebuild(slots.size());
    return true;
}

void HostLineSet::clear() {
    keys.clear();
    slots.clear();
    holdsEmptySlotKey = false;
    sorted = true;
}

void HostLineSet::reserve(size_t lines) {
    keys.reserve(lines);
    const size_t slotCount = SlotCountFor(lines);
    if (slotCount > slots.size()) Rebuild(slotCount);
}

HostLineSet::Iterator HostLineSet::begin() const {
    if (!sorted) {
        std::sort(keys.begin(), keys.end());
        sorted = true;
    }
    return Iterator(keys.data());
}

void HostLineSet::Place(uint64_t key) {
    const size_t step = Step(key);
    size_t slot = Home(key);
    while (slots[slot] != kEmptySlot) slot = (slot + step) & (slots.size() - 1);
    slots[slot] = key;
}

void HostLineSet::Rebuild(size_t slotCount) {
    slots.assign(slotCount, kEmptySlot);
    for (uint64_t key : keys) {
        if (key != kEmptySlot) Place(key);
    }
}
