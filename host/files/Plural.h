// A count in words, for the host's messages and warnings.
#pragma once

#include <cstddef>
#include <string>

// The count and the noun in the number it takes: "1 face", "3 faces", "0 faces".
std::string Plural(size_t count, const char* one, const char* many);
