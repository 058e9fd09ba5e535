/*
 * Cuts the scene out of run output, from after its field name to the last line-starting closing
 * brace.
 */
#include "tests/native/SceneBits.h"

std::string OutputScene(const std::string& output) {
    const std::string field = "\n  \"scene\": ";
    const size_t start = output.find(field);
    const size_t end = output.rfind("\n}");
    if (start == std::string::npos || end == std::string::npos || end < start) return std::string();
    return output.substr(start + field.size(), end - start - field.size());
}
