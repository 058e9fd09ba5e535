// Where the choices that make a generated document come from: a fuzzer's
// input, or a seed (the validator's documents), so that both make their
// documents with the same code.
#pragma once

#include <cstdint>

// A source of choices. Written by whoever makes the source; read by the
// document generators.
struct DocumentChoices {
    int (*pickInt)(void* state, int low, int high);          // an integer in [low, high]
    float (*pickFloat)(void* state, float low, float high);  // a float in [low, high]
    void* state;                                             // the source's own record
};

// A seeded sequence (SplitMix64). Written by the choices drawn from it.
struct SeededRandom {
    uint64_t state = 0;
};

DocumentChoices SeededChoices(SeededRandom* random);  // choices drawn from `random`
uint64_t NextRandom(SeededRandom* random);            // the next 64 bits of the sequence
