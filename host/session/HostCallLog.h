// The log of the plug-in's host function calls, kept compact: a call is
// its function's name (the literal the host function passes, not a copy),
// the object and code as ints and the floats it passed, all floats of the
// log in one array. A million-vertex run logs some ten million calls; a
// record with a string and a vector of its own would take six times the
// memory and an allocation per call. Calls are held in blocks, so that the
// log grows without copying itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

// One call the plug-in made to a host function, as read back from the log.
struct HostCall {
    std::string function;       // the host function's name
    int object = -1;            // index of the object concerned, -1 when none or not an object call
    int code = -1;              // the code argument, -1 when the function takes none
    std::vector<float> values;  // floats passed in by the plug-in (frame writes, vertex writes)
};

class HostCallLog {
public:
    // Walks the calls in order, each read back as a HostCall.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = HostCall;
        using difference_type = std::ptrdiff_t;
        using pointer = const HostCall*;
        using reference = HostCall;

        Iterator(const HostCallLog* log, size_t index) : log(log), index(index) {}
        HostCall operator*() const { return (*log)[index]; }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        const HostCallLog* log;
        size_t index;
    };

    // Logs a call; `function` must outlive the log (the host functions pass literals).
    void add(const char* function, int object, int code, const float* values = nullptr, size_t valueCount = 0);
    size_t size() const { return calls.size(); }
    bool empty() const { return calls.empty(); }
    void clear();

    const char* function(size_t index) const { return calls[index].function; }
    int object(size_t index) const { return calls[index].object; }
    int code(size_t index) const { return calls[index].code; }
    const float* values(size_t index) const { return floats.data() + calls[index].firstValue; }
    size_t valueCount(size_t index) const;

    HostCall operator[](size_t index) const;  // the call read back
    HostCall front() const { return (*this)[0]; }
    HostCall back() const { return (*this)[calls.size() - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, calls.size()); }

private:
    // One call in the log; its floats run from firstValue to the next call's.
    struct Entry {
        const char* function;
        int32_t object;
        int32_t code;
        uint32_t firstValue;
    };

    std::deque<Entry> calls;    // every call, in order
    std::vector<float> floats;  // the floats of every call, in order
};
