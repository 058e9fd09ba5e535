#include "host/program/HostWords.h"

HostLanguage HostLanguageOf(const std::string& edition, unsigned int interfaceVersion) {
    if (!edition.empty()) return edition == "ja" ? kHostJapanese : kHostEnglish;
    return interfaceVersion == kJapaneseInterfaceVersion ? kHostJapanese : kHostEnglish;
}

const HostWords& HostWordsIn(HostLanguage language) { return language == kHostJapanese ? kHostWordsJa : kHostWordsEn; }

std::string FilledText(const char* pattern, const std::string& first, const std::string& second) {
    std::string text;
    int filled = 0;
    for (const char* c = pattern; *c; ++c) {
        if (c[0] == '%' && c[1] == 's' && filled < 2) {
            text += filled++ == 0 ? first : second;
            ++c;
            continue;
        }
        text += *c;
    }
    return text;
}

std::string CountText(size_t count, const char* const forms[2]) {
    return FilledText(forms[count == 1 ? 0 : 1], std::to_string(count));
}
