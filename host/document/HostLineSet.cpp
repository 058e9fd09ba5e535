#include "host/document/HostLineSet.h"

#include <algorithm>

namespace {

const size_t kFirstSlotCount = 16;
const size_t kFirstRecentLimit = 64;  // the short run's smallest limit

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
        const size_t tableKeys = size() - (holdsEmptySlotKey ? 1 : 0);
        if ((tableKeys + 1) * 2 > slots.size()) Rebuild(SlotCountFor(tableKeys + 1));
        Place(key);
    }
    Sort(key);
    return true;
}

void HostLineSet::Sort(uint64_t key) {
    if (recent.empty() && (keys.empty() || key > keys.back())) {
        keys.push_back(key);
        return;
    }
    recent.insert(std::upper_bound(recent.begin(), recent.end(), key), key);
    // About the square root of the long run: each key out of order costs
    // that much to place, and each merge that much per key since the last.
    size_t limit = kFirstRecentLimit;
    while (limit * limit < keys.size()) limit *= 2;
    if (recent.size() < limit) return;
    const size_t middle = keys.size();
    keys.insert(keys.end(), recent.begin(), recent.end());
    std::inplace_merge(keys.begin(), keys.begin() + std::ptrdiff_t(middle), keys.end());
    recent.clear();
}

bool HostLineSet::erase(std::pair<int, int> line) {
    if (!count(line)) return false;
    const uint64_t key = Key(line);
    if (key == kEmptySlot) holdsEmptySlotKey = false;
    for (std::vector<uint64_t>* run : {&keys, &recent}) {
        const std::vector<uint64_t>::iterator at = std::lower_bound(run->begin(), run->end(), key);
        if (at == run->end() || *at != key) continue;
        run->erase(at);
        break;
    }
    // Open addressing with probe steps of each key's own has no simple
    // removal of one slot: the table is laid anew.
    if (key != kEmptySlot) Rebuild(slots.size());
    return true;
}

void HostLineSet::clear() {
    keys = std::vector<uint64_t>();
    recent = std::vector<uint64_t>();
    slots = std::vector<uint64_t>();
    holdsEmptySlotKey = false;
}

bool HostLineSet::operator==(const HostLineSet& other) const {
    if (size() != other.size()) return false;
    for (const std::pair<int, int>& line : other) {
        if (!count(line)) return false;
    }
    return true;
}

void HostLineSet::reserve(size_t lines) {
    keys.reserve(lines);
    const size_t slotCount = SlotCountFor(lines);
    if (slotCount > slots.size()) Rebuild(slotCount);
}

void HostLineSet::Place(uint64_t key) {
    const size_t step = Step(key);
    size_t slot = Home(key);
    while (slots[slot] != kEmptySlot) slot = (slot + step) & (slots.size() - 1);
    slots[slot] = key;
}

void HostLineSet::Rebuild(size_t slotCount) {
    slots.assign(slotCount, kEmptySlot);
    for (const std::vector<uint64_t>* run : {&keys, &recent}) {
        for (uint64_t key : *run) {
            if (key != kEmptySlot) Place(key);
        }
    }
}
