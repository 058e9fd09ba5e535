// A set of selected lines, (face, edge) pairs, kept as 64-bit keys in one
// vector and again in an open-addressing table, so that a selection query
// costs the same on a million lines as on a few and reading a scene
// allocates only when the vector or the table doubles (a tree allocates a
// node per line, and its look-ups on a million lines leave the processor's
// caches). A face's edges take neighbouring slots, so that a walk along a
// face's edges reads the table in order; a key whose slot is taken moves
// on by a step of its own hash, so that a face of many edges is no cluster
// that other keys must walk through. The keys are kept sorted as they come,
// in two runs: the long one, which keys in increasing order join at its
// end, and a short one (about the square root of the long one) that takes
// a key out of order at its place and is merged into the long one when it
// is full; a walk merges the two. So reading the set never changes it, and
// a const set can be walked from two threads at once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

class HostLineSet {
public:
    // Walks the pairs in the set in increasing (face, edge) order, merging the two runs.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<int, int>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::pair<int, int>*;
        using reference = std::pair<int, int>;

        Iterator(const uint64_t* key, const uint64_t* keyEnd, const uint64_t* recent, const uint64_t* recentEnd)
            : key(key), keyEnd(keyEnd), recent(recent), recentEnd(recentEnd) {}
        std::pair<int, int> operator*() const { return HostLineSet::Pair(FromRecent() ? *recent : *key); }
        Iterator& operator++() {
            if (FromRecent()) {
                ++recent;
            } else {
                ++key;
            }
            return *this;
        }
        bool operator!=(const Iterator& other) const { return !(*this == other); }
        bool operator==(const Iterator& other) const { return key == other.key && recent == other.recent; }

    private:
        bool FromRecent() const { return key == keyEnd || (recent != recentEnd && *recent < *key); }

        const uint64_t* key;  // the next key of the long run
        const uint64_t* keyEnd;
        const uint64_t* recent;  // the next key of the short run
        const uint64_t* recentEnd;
    };

    using key_type = std::pair<int, int>;

    HostLineSet() = default;
    HostLineSet(std::initializer_list<std::pair<int, int>> lines) { *this = lines; }
    HostLineSet& operator=(std::initializer_list<std::pair<int, int>> lines);

    bool insert(std::pair<int, int> line);         // adds any pair of ints; false when it was in the set already
    bool erase(std::pair<int, int> line);          // removes a pair; false when it was not in the set; O(size)
    size_t count(std::pair<int, int> line) const;  // 1 when the pair is in the set, else 0; expected O(1)
    size_t size() const { return keys.size() + recent.size(); }
    bool empty() const { return keys.empty() && recent.empty(); }
    void clear();
    void reserve(size_t lines);                       // room for that many pairs without growing
    bool operator==(const HostLineSet& other) const;  // the same pairs, however they came
    size_t heapBytes() const {                        // what the set holds beyond itself
        return (keys.capacity() + recent.capacity() + slots.capacity()) * sizeof(uint64_t);
    }
    Iterator begin() const { return Iterator(keys.data(), KeysEnd(), recent.data(), RecentEnd()); }
    Iterator end() const { return Iterator(KeysEnd(), KeysEnd(), RecentEnd(), RecentEnd()); }
    // Walks the pairs from the first at or after `line`: a run of faces walks its own lines in order.
    Iterator lowerBound(std::pair<int, int> line) const {
        const uint64_t key = Key(line);
        return Iterator(std::lower_bound(keys.data(), KeysEnd(), key), KeysEnd(),
                        std::lower_bound(recent.data(), RecentEnd(), key), RecentEnd());
    }

private:
    static constexpr uint64_t kEmptySlot = ~uint64_t(0);  // also the key of (INT_MAX, INT_MAX), held outside the table

    // The key orders as the pair does: each half's sign bit flipped, so
    // that negative indices come before the others.
    static uint64_t Key(std::pair<int, int> line) {
        return uint64_t(uint32_t(line.first) ^ 0x80000000u) << 32 | (uint32_t(line.second) ^ 0x80000000u);
    }
    static std::pair<int, int> Pair(uint64_t key) {
        return {int(uint32_t(key >> 32) ^ 0x80000000u), int(uint32_t(key) ^ 0x80000000u)};
    }
    // The face scrambled (every bit of it reaches the low bits), the edge
    // added as it is.
    size_t Home(uint64_t key) const {
        uint32_t h = uint32_t(key >> 32);
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        return size_t(h + uint32_t(key)) & (slots.size() - 1);
    }
    // An odd step, so that a key's probes visit every slot of the table.
    size_t Step(uint64_t key) const {
        uint64_t h = key;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return size_t(h >> 20) | 1;
    }
    void Place(uint64_t key);        // puts a key that is not in the table into it
    void Rebuild(size_t slotCount);  // a table of that many slots (a power of two) for the keys
    void Sort(uint64_t key);         // puts a new key into its run
    const uint64_t* KeysEnd() const { return keys.data() + keys.size(); }
    const uint64_t* RecentEnd() const { return recent.data() + recent.size(); }

    std::vector<uint64_t> keys;      // the long run of keys, sorted
    std::vector<uint64_t> recent;    // the short run, sorted: keys that came out of order since the last merge
    std::vector<uint64_t> slots;     // the keys by hash, kEmptySlot where none; at most half full
    bool holdsEmptySlotKey = false;  // whether (INT_MAX, INT_MAX), whose key marks an empty slot, is in the set
};

inline size_t HostLineSet::count(std::pair<int, int> line) const {
    const uint64_t key = Key(line);
    if (key == kEmptySlot) return holdsEmptySlotKey ? 1 : 0;
    if (slots.empty()) return 0;
    size_t slot = Home(key);
    if (slots[slot] == key) return 1;
    if (slots[slot] == kEmptySlot) return 0;
    const size_t step = Step(key);
    for (;;) {
        slot = (slot + step) & (slots.size() - 1);
        if (slots[slot] == key) return 1;
        if (slots[slot] == kEmptySlot) return 0;
    }
}
