/*
 * Splits the requested fault into kind and place, and carries it out when a point of exactly that
 * name is reached.
 */
#include "host/session/HostTestFault.h"

#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

HostTestFault gHostTestFault;

void ReadHostTestFault() {
    const char* value = std::getenv("VOSSIMER_TEST_FAULT");
    if (!value) return;
    const std::string text = value;
    // Splits at the first colon, so the place may itself hold colons.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return;
    const std::string kind = text.substr(0, colon);
    if (kind != "bad_alloc" && kind != "stall") return;
    gHostTestFault.kind = kind;
    gHostTestFault.at = text.substr(colon + 1);
}

void StrikeHostTestFault(const char* where) {
    if (gHostTestFault.at != where) return;
    if (gHostTestFault.kind == "bad_alloc") throw std::bad_alloc();
    // Reached for "stall", the other kind ReadHostTestFault accepts.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
