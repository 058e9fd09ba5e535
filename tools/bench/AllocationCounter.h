// Counts the heap allocations the benchmark binary makes: malloc, calloc and
// realloc are replaced for the whole program (operator new reaches them too).
#pragma once

// Allocations seen so far. Written by the replaced allocators; read by the
// benchmarks around the passes they measure.
struct AllocationCounter {
    long long allocations;  // malloc, calloc and realloc calls since the start
};

extern AllocationCounter gAllocationCounter;

long long AllocationsSoFar();   // gAllocationCounter.allocations, read once
int AllocationCountingWorks();  // 1 when an operator new is seen by the counter
