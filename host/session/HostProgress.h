// The host's progress count: how far a run has got, for the watchdog to tell
// a slow run from a stuck one.
#pragma once

#include <atomic>

// Host function calls, stages and automation events so far. Bumped by the
// host's thread (every host function call, every stage) and by the
// automation's thread; read by the watchdog's thread.
extern std::atomic<unsigned long> gHostProgress;

// One more step of progress. Only the owning thread's order matters, so the
// count is relaxed: a host function call costs one plain add.
inline void BumpHostProgress() { gHostProgress.fetch_add(1, std::memory_order_relaxed); }
