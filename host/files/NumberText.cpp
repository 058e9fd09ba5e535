/*
 * Converts doubles to and from text with to_chars and from_chars, which ignore the locale.
 */
#include "host/files/NumberText.h"

#include <charconv>

std::string DecimalText(double value, int decimals) {
    // The largest double has 309 digits before the point.
    char text[400];
    // Sign, 309 digits and point leave room for 89 decimals.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

std::string ExactText(double value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

const char* ReadDoubleText(const char* at, const char* end, double* value) {
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    // Text after the number is left to the caller: 1.5,2 returns the comma's position.
    const std::from_chars_result read = std::from_chars(at, end, *value);
    return read.ec == std::errc() ? read.ptr : nullptr;
}
