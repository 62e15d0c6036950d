/*
 * Keeps the text language in one file-local variable that starts as Japanese, and converts between
 * it, the locale variables and the two-letter codes.
 */
#include "core/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace vm {

namespace {
Language g_language = Language::Japanese;
}

Language CurrentLanguage() { return g_language; }
void SetLanguage(Language language) { g_language = language; }

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || value[0] == '\0') continue;
        // Only the first set, non-empty variable is looked at: LC_ALL=C gives English even when
        // LANG=ja_JP.UTF-8, and LANG=ja_JP.UTF-8 alone gives Japanese.
        return std::strncmp(value, "ja", 2) == 0 ? Language::Japanese : Language::English;
    }
    return Language::English;
}

Language LanguageOfEnvironment() {
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

const char* LanguageCode(Language language) {
    return language == Language::English ? "en" : "ja";
}

bool ParseLanguageCode(const char* code, Language& out) {
    if (code == nullptr) return false;
    if (std::strcmp(code, "ja") == 0) {
        out = Language::Japanese;
    } else if (std::strcmp(code, "en") == 0) {
        out = Language::English;
    } else {
        return false;
    }
    return true;
}

}  // namespace vm
