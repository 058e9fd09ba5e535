// A document as text to compare bit for bit: for the validator's "unchanged"
// and "repeatable" checks, the scene tests and the fuzzers.
#pragma once

#include <string>

#include "host/document/HostDocument.h"

std::string DocumentBits(const HostDocument& document);  // every field, floats as their bits, selections in full
// Where two documents first differ, as "object 1's vertices" or "the current index"; empty when bit for bit
// the same.
std::string DocumentDifference(const std::string& beforeBits, const std::string& afterBits);
