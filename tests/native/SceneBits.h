// Documents and run outputs as text to compare: for the scene tests and the
// scene fuzzer.
#pragma once

#include <string>

#include "host/validator/DocumentBits.h"

std::string OutputScene(const std::string& output);  // the "scene" of a run's output as written, empty if none
