/*
 * Appends calls and their floats to two stores and reads a call back by its index, finding its
 * floats from its own start and its successor's.
 */
#include "host/session/HostCallLog.h"

void HostCallLog::add(const char* function, int object, int code, const float* values, size_t valueCount) {
    calls.push_back(Entry{function, object, code, uint32_t(floats.size())});
    if (!values) return;
    try {
        floats.insert(floats.end(), values, values + valueCount);
    } catch (...) {
        // A call is logged whole or not at all.
        calls.pop_back();
        throw;
    }
}

void HostCallLog::clear() {
    calls.clear();
    floats.clear();
}

size_t HostCallLog::valueCount(size_t index) const {
    // With starts 0, 3, 3 and five floats in all, the calls have 3, 0 and 2 values; the last one
    // runs to the array's end.
    const size_t end = index + 1 < calls.size() ? calls[index + 1].firstValue : floats.size();
    return end - calls[index].firstValue;
}

HostCall HostCallLog::operator[](size_t index) const {
    HostCall call;
    call.function = calls[index].function;
    call.object = calls[index].object;
    call.code = calls[index].code;
    call.values.assign(values(index), values(index) + valueCount(index));
    return call;
}
