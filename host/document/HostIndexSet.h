// A set of vertex or face indices, kept as one flag per index so that a
// selection query costs the same on a mesh of a million vertices as on a
// small one (a tree of a million nodes outgrows the processor's caches).
#pragma once

#include <cstddef>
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

        Iterator(const std::vector<unsigned char>* flags, size_t index) : flags(flags), index(index) { Skip(); }
        int operator*() const { return int(index); }
        Iterator& operator++() {
            ++index;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        void Skip() {
            while (index < flags->size() && !(*flags)[index]) ++index;
        }
        const std::vector<unsigned char>* flags;  // the set's flags
        size_t index;                             // the current index, or flags->size() at the end
    };

    HostIndexSet() = default;
    HostIndexSet(std::initializer_list<int> indices) { *this = indices; }
    HostIndexSet& operator=(std::initializer_list<int> indices) {
        clear();
        for (int index : indices) insert(index);
        return *this;
    }

    // Adds a non-negative index; a negative one names nothing and is ignored.
    void insert(int index) {
        if (index < 0) return;
        if (size_t(index) >= flags.size()) flags.resize(size_t(index) + 1, 0);
        if (!flags[index]) ++members;
        flags[index] = 1;
    }
    // Removes an index; false when it was not in the set.
    bool erase(int index) {
        if (!count(index)) return false;
        flags[size_t(index)] = 0;
        --members;
        return true;
    }
    size_t count(int index) const { return index >= 0 && size_t(index) < flags.size() && flags[index] ? 1 : 0; }
    size_t size() const { return members; }
    bool empty() const { return members == 0; }
    void clear() {
        flags.clear();
        members = 0;
    }
    Iterator begin() const { return Iterator(&flags, 0); }
    Iterator end() const { return Iterator(&flags, flags.size()); }

private:
    std::vector<unsigned char> flags;  // flags[i] is 1 when index i is in the set
    size_t members = 0;                // how many flags are 1
};
