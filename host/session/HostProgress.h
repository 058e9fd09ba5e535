// The host's progress count: how far a run has got, for the watchdog to tell
// a slow run from a stuck one; and whether the host's thread is changing the
// session, for the watchdog to stop it only where the session is whole.
#pragma once

#include <atomic>

// Host function calls, stages and automation events so far. Bumped by the
// host's thread (every host function call, every stage) and by the
// automation's thread; read by the watchdog's thread.
extern std::atomic<unsigned long> gHostProgress;

// How many host functions (or hooks) the host's thread is inside. Written by
// that thread through HostBusyGuard; read by the watchdog's thread while it
// holds that thread suspended.
extern std::atomic<int> gHostBusy;

// One more step of progress. Only the owning thread's order matters, so the
// count is relaxed: a host function call costs one plain add.
inline void BumpHostProgress() { gHostProgress.fetch_add(1, std::memory_order_relaxed); }

// Marks the host's thread busy for the guard's life. The watchdog reads the
// mark only while the thread is suspended, which shows it that thread's own
// order: plain stores, kept around the guarded changes by signal fences.
struct HostBusyGuard {
    HostBusyGuard() {
        gHostBusy.store(gHostBusy.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~HostBusyGuard() {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        gHostBusy.store(gHostBusy.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }
    HostBusyGuard(const HostBusyGuard&) = delete;
    HostBusyGuard& operator=(const HostBusyGuard&) = delete;
};
