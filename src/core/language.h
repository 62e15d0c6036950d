// The language of the texts a player reads: Japanese (the game's own) or
// English. It changes only what is drawn and shown, never the world: the same
// inputs play the same frames in either language, so two machines in one
// online game may use different ones. Not part of the world and not saved in
// it; the program sets it once at start-up (and the settings screen may
// change it between frames).
#pragma once

namespace vm {

enum class Language { Japanese, English };

Language CurrentLanguage();
void SetLanguage(Language language);
inline bool EnglishTexts() { return CurrentLanguage() == Language::English; }

// Picks the text of the current language.
inline const char* Pick(const char* japanese, const char* english) {
    return EnglishTexts() ? english : japanese;
}

// One text in both languages, for the tables of texts each screen keeps.
struct Text {
    const char* japanese;
    const char* english;
    const char* get() const { return Pick(japanese, english); }
};

// The language the locale asks for: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides; "ja..." is Japanese, anything
// else (or nothing set) English. Null pointers count as unset.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same, read from this process's environment.
Language LanguageOfEnvironment();

// "ja" or "en", as the command line and the settings file write them; and
// back (false for anything else).
const char* LanguageCode(Language language);
bool ParseLanguageCode(const char* code, Language& out);

}  // namespace vm
