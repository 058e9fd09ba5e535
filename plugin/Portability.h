// The one place for compiler- and platform-specific spellings. Everything
// else in the plug-in is plain standard C++ that builds with gcc, clang and
// MSVC alike.
#pragma once

// Keeps the caller's floating-point environment intact around an export:
// the host may run with its own x87 precision or SSE rounding, while the
// plug-in's results are fixed for 53-bit x87 precision, round to nearest and
// no flush-to-zero. Restores what it found when it goes out of scope.
class FloatEnvironmentGuard {
public:
    FloatEnvironmentGuard();
    ~FloatEnvironmentGuard();
    FloatEnvironmentGuard(const FloatEnvironmentGuard&) = delete;
    FloatEnvironmentGuard& operator=(const FloatEnvironmentGuard&) = delete;

private:
    unsigned int savedMxcsr;                   // SSE control and status register on entry
    [[maybe_unused]] unsigned short savedX87;  // x87 control word on entry (i386 only)
};

// Turns the '\\' separators of a path that the plug-in built into the
// platform's own, in place: Windows keeps them, other systems (the native
// tests) get '/'.
void UsePlatformSeparators(char* path);

// Puts the file at `from` in the place of the one at `to` in one step,
// replacing it; 1 when done. The old file stays whole until then.
int ReplaceWithFile(const char* from, const char* to);
