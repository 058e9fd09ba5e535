#include "host/program/Win32Clock.h"

#include <windows.h>

long long CounterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double MillisecondsSince(long long start) {
    const long long now = CounterNow();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(now - start) * 1000.0 / double(frequency.QuadPart);
}
