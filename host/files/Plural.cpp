/*
 * Joins a decimal count to the noun form that fits it.
 */
#include "host/files/Plural.h"

std::string Plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
