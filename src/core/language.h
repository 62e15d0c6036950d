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

}  // namespace vm
