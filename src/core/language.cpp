#include "core/language.h"

namespace vm {

namespace {
Language g_language = Language::Japanese;
}

Language CurrentLanguage() { return g_language; }
void SetLanguage(Language language) { g_language = language; }

}  // namespace vm
