#include "plugin/Portability.h"

#include <xmmintrin.h>

#include <cstdio>

namespace {

// Round to nearest, every exception masked, no flush-to-zero, no
// denormals-are-zero: the processor's reset state.
const unsigned int kDefaultMxcsr = 0x1F80;

#if defined(__i386__) || defined(_M_IX86)
// 53-bit precision, round to nearest, every exception masked.
const unsigned short kDefaultX87 = 0x027F;

unsigned short ReadX87ControlWord() {
#if defined(_MSC_VER)
    unsigned short word;
    __asm fnstcw word return word;
#else
    unsigned short word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
#endif
}

void WriteX87ControlWord(unsigned short word) {
#if defined(_MSC_VER)
    __asm fldcw word
#else
    __asm__ __volatile__("fldcw %0" : : "m"(word));
#endif
}
#endif

}  // namespace

FloatEnvironmentGuard::FloatEnvironmentGuard() : savedMxcsr(_mm_getcsr()), savedX87(0) {
#if defined(__i386__) || defined(_M_IX86)
    savedX87 = ReadX87ControlWord();
    WriteX87ControlWord(kDefaultX87);
#endif
    _mm_setcsr(kDefaultMxcsr);
}

FloatEnvironmentGuard::~FloatEnvironmentGuard() {
    _mm_setcsr(savedMxcsr);
#if defined(__i386__) || defined(_M_IX86)
    WriteX87ControlWord(savedX87);
#endif
}

void UsePlatformSeparators(char* path) {
#if defined(_WIN32)
    (void)path;
#else
    for (; *path != '\0'; ++path) {
        if (*path == '\\') *path = '/';
    }
#endif
}

#if !defined(_WIN32)
// Windows' own, which replaces an existing file, is in Win32Files.cpp.
int ReplaceWithFile(const char* from, const char* to) { return std::rename(from, to) == 0 ? 1 : 0; }
#endif
