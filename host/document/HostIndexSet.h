// A set of vertex or face indices, kept as one bit per index so that a
// selection query costs the same on a mesh of a million vertices as on a
// small one (a tree of a million nodes outgrows the processor's caches), a
// million selected indices take 125 KB, and a walk skips 64 absent indices
// at a time. The words end at the largest index in the set: removing it
// drops the words after the new largest, and a copy holds no more words
// than that, so that what a set holds is what it names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

class HostIndexSet {
public:
    // Walks the indices in the set in increasing order.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = const int*;
        using reference = int;

        Iterator(const std::vector<uint64_t>* words, size_t index) : words(words), index(index) { Skip(); }
        int operator*() const { return int(index); }
        Iterator& operator++() {
            ++index;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        // On to the next index in the set, or to the end (the words' bit count).
        void Skip() {
            const size_t end = words->size() * 64;
            while (index < end) {
                const uint64_t rest = (*words)[index / 64] >> (index % 64);
                if (rest) {
                    index += size_t(__builtin_ctzll(rest));
                    return;
                }
                index = (index / 64 + 1) * 64;
            }
            index = end;
        }
        const std::vector<uint64_t>* words;  // the set's words
        size_t index;                        // the current index, or the words' bit count at the end
    };

    using key_type = int;

    HostIndexSet() = default;
    HostIndexSet(std::initializer_list<int> indices) { *this = indices; }
    HostIndexSet(const HostIndexSet& other) : words(other.words.begin(), other.words.end()), members(other.members) {}
    HostIndexSet(HostIndexSet&&) = default;
    HostIndexSet& operator=(const HostIndexSet& other) {
        if (this != &other) *this = HostIndexSet(other);
        return *this;
    }
    HostIndexSet& operator=(HostIndexSet&&) = default;
    HostIndexSet& operator=(std::initializer_list<int> indices) {
        clear();
        for (int index : indices) insert(index);
        return *this;
    }

    // Adds a non-negative index; a negative one names nothing and is ignored.
    void insert(int index) {
        if (index < 0) return;
        const size_t word = size_t(index) / 64;
        if (word >= words.size()) words.resize(word + 1, 0);
        const uint64_t bit = uint64_t(1) << (index % 64);
        if (!(words[word] & bit)) ++members;
        words[word] |= bit;
    }
    // Adds every index in [0, count): all the vertices or faces of an object at once.
    void insertAll(int count) {
        if (count <= 0) return;
        if (words.size() < (size_t(count) + 63) / 64) words.resize((size_t(count) + 63) / 64, 0);
        for (size_t word = 0; word < size_t(count) / 64; ++word) words[word] = ~uint64_t(0);
        if (count % 64) words[size_t(count) / 64] |= (uint64_t(1) << (count % 64)) - 1;
        members = 0;
        for (uint64_t w : words) members += size_t(__builtin_popcountll(w));
    }
    // Removes an index; false when it was not in the set.
    bool erase(int index) {
        if (!count(index)) return false;
        words[size_t(index) / 64] &= ~(uint64_t(1) << (index % 64));
        --members;
        while (!words.empty() && words.back() == 0) words.pop_back();
        return true;
    }
    size_t count(int index) const {
        return index >= 0 && size_t(index) / 64 < words.size() && (words[size_t(index) / 64] >> (index % 64) & 1) ? 1 : 0;
    }
    size_t size() const { return members; }
    bool empty() const { return members == 0; }
    void clear() {
        words = std::vector<uint64_t>();
        members = 0;
    }
    Iterator begin() const { return Iterator(&words, 0); }
    Iterator end() const { return Iterator(&words, words.size() * 64); }
    bool operator==(const HostIndexSet& other) const { return members == other.members && words == other.words; }
    size_t heapBytes() const { return words.capacity() * sizeof(uint64_t); }  // what the set holds beyond itself

private:
    std::vector<uint64_t> words;  // bit i % 64 of words[i / 64] is set when index i is in the set; the last word is not 0
    size_t members = 0;           // how many bits are set
};
