/*
 * Holds the shared record of foreign calls and restarts it from the calling thread.
 */
#include "host/session/HostCallThread.h"

HostCallThread gHostCallThread;

void WatchHostCallThread() {
    gHostCallThread.host = std::this_thread::get_id();
    gHostCallThread.foreignCalls.store(0);
    gHostCallThread.firstForeign.store(nullptr);
}
