/*
 * Passes the program's malloc, calloc, realloc and free on to glibc and raises one shared counter
 * at the first three. The count goes up before the call is forwarded, so a request that fails
 * counts too.
 */
#include "tools/bench/AllocationCounter.h"

#include <cstddef>

// glibc's own allocators, which the replacements forward to.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void __libc_free(void* block);

// Static storage is zero before any constructor runs, so allocations made during start-up already
// count from a valid zero.
AllocationCounter gAllocationCounter;

extern "C" void* malloc(size_t size) {
    // Relaxed order is enough: no increment is lost between threads, and the count guards no other
    // data.
    __atomic_add_fetch(&gAllocationCounter.allocations, 1, __ATOMIC_RELAXED);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    __atomic_add_fetch(&gAllocationCounter.allocations, 1, __ATOMIC_RELAXED);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) {
    __atomic_add_fetch(&gAllocationCounter.allocations, 1, __ATOMIC_RELAXED);
    return __libc_realloc(block, size);
}

extern "C" void free(void* block) { __libc_free(block); }

long long AllocationsSoFar() { return __atomic_load_n(&gAllocationCounter.allocations, __ATOMIC_RELAXED); }

int AllocationCountingWorks() {
    const long long before = AllocationsSoFar();
    // volatile: the compiler may not drop a new/delete pair it can see through.
    int* volatile probe = new int(1);
    delete probe;
    // Greater, not exactly one more: another thread may allocate between the two readings.
    return AllocationsSoFar() > before;
}
