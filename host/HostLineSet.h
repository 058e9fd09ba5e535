// A set of selected lines, (face, edge) pairs, kept as 64-bit keys in one
// vector and again in an open-addressing table, so that a selection query
// costs the same on a million lines as on a few and reading a scene
// allocates only when the vector or the table doubles (a tree allocates a
// node per line, and its look-ups on a million lines leave the processor's
// caches). Runs of 16 edges of a face take neighbouring slots, so that a
// walk along a face's edges reads the table a cache line at a time, while
// a face of many edges still spreads over the table instead of making one
// long cluster that every other key probes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

class HostLineSet {
public:
    // Walks the pairs in the set in increasing (face, edge) order.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<int, int>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::pair<int, int>*;
        using reference = std::pair<int, int>;

        explicit Iterator(const uint64_t* key) : key(key) {}
        std::pair<int, int> operator*() const { return HostLineSet::Pair(*key); }
        Iterator& operator++() {
            ++key;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return key != other.key; }
        bool operator==(const Iterator& other) const { return key == other.key; }

    private:
        const uint64_t* key;  // the current key among the set's sorted keys
    };

    HostLineSet() = default;
    HostLineSet(std::initializer_list<std::pair<int, int>> lines) { *this = lines; }
    HostLineSet& operator=(std::initializer_list<std::pair<int, int>> lines);

    bool insert(std::pair<int, int> line);         // adds any pair of ints; false when it was in the set already
    size_t count(std::pair<int, int> line) const;  // 1 when the pair is in the set, else 0; expected O(1)
    size_t size() const { return keys.size(); }
    bool empty() const { return keys.empty(); }
    void clear();
    void reserve(size_t lines);  // room for that many pairs without growing
    Iterator begin() const;      // sorts the keys first when inserts left them out of order
    Iterator end() const { return Iterator(keys.data() + keys.size()); }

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
    // The face and the edge's run of 16 scrambled (every bit reaches the
    // low bits), the edge's place in its run added as it is.
    size_t Home(uint64_t key) const {
        uint64_t h = key >> 4;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return size_t(h + (key & 15)) & (slots.size() - 1);
    }
    size_t Next(size_t slot) const { return (slot + 1) & (slots.size() - 1); }
    void Place(uint64_t key);        // puts a key that is not in the table into it
    void Rebuild(size_t slotCount);  // a table of that many slots (a power of two) for the keys

    mutable std::vector<uint64_t> keys;  // the pairs as keys, in insertion order until begin() sorts them
    std::vector<uint64_t> slots;         // the keys by hash, kEmptySlot where none; at most half full
    bool holdsEmptySlotKey = false;      // whether (INT_MAX, INT_MAX), whose key marks an empty slot, is in the set
    mutable bool sorted = true;          // false when an insert put a key before a greater one
};

inline size_t HostLineSet::count(std::pair<int, int> line) const {
    const uint64_t key = Key(line);
    if (key == kEmptySlot) return holdsEmptySlotKey ? 1 : 0;
    if (slots.empty()) return 0;
    for (size_t slot = Home(key);; slot = Next(slot)) {
        if (slots[slot] == key) return 1;
        if (slots[slot] == kEmptySlot) return 0;
    }
}
