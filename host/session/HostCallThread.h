// Which thread calls the host functions: the host serves the plug-in on
// one thread, and a call from any other is a fault the validator names.
#pragma once

#include <atomic>
#include <thread>

// The host's thread and the calls from others. Written by WatchHostCallThread on the host's thread, and the
// counts by a host function called on another thread; read by the validator once the run has returned.
struct HostCallThread {
    std::thread::id host;                            // the host's thread; none: calls are not watched
    std::atomic<int> foreignCalls{0};                // host function calls from another thread
    std::atomic<const char*> firstForeign{nullptr};  // the first one's function
};

extern HostCallThread gHostCallThread;

void WatchHostCallThread();  // the calling thread is the host's from now on; clears the counts

// Counts the call when it comes from another thread than the watched one.
inline void NoteHostCallThread(const char* function) {
    if (gHostCallThread.host == std::thread::id() || std::this_thread::get_id() == gHostCallThread.host) return;
    const char* none = nullptr;
    gHostCallThread.firstForeign.compare_exchange_strong(none, function);
    gHostCallThread.foreignCalls.fetch_add(1);
}
