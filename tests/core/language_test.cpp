// The language of the texts: the one the locale asks for on a first start,
// and the codes the command line and the settings file write.
#include "core/language.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(LanguageOfLocale, TheFirstSetVariableDecidesAndOnlyJapaneseLocalesAreJapanese) {
    constexpr Language ja = Language::Japanese, en = Language::English;
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language want;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", ja},
        {nullptr, nullptr, "ja", ja},
        {nullptr, nullptr, "en_GB.UTF-8", en},
        {nullptr, nullptr, "C", en},
        {nullptr, nullptr, "POSIX", en},
        {nullptr, nullptr, nullptr, en},  // nothing set
        {"", "", "", en},
        {nullptr, nullptr, "jp", en},  // not a Japanese locale name
        {nullptr, nullptr, "JA_JP", en},
        // LC_ALL over LC_MESSAGES over LANG; an empty one counts as unset.
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", en},
        {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ja},
        {nullptr, "ja_JP.eucJP", "en_US.UTF-8", ja},
        {"", "en_US.UTF-8", "ja_JP.UTF-8", en},
        {"", "", "ja_JP.UTF-8", ja},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.want)
            << (c.lcAll ? c.lcAll : "(unset)") << " / " << (c.lcMessages ? c.lcMessages : "(unset)") << " / "
            << (c.lang ? c.lang : "(unset)");
    }
}

TEST(LanguageCode, ReadsBackAndRefusesAnythingElse) {
    for (Language l : {Language::Japanese, Language::English}) {
        Language read = l == Language::Japanese ? Language::English : Language::Japanese;
        ASSERT_TRUE(ParseLanguageCode(LanguageCode(l), read));
        EXPECT_EQ(read, l);
    }
    EXPECT_STREQ(LanguageCode(Language::Japanese), "ja");
    EXPECT_STREQ(LanguageCode(Language::English), "en");
    for (const char* bad : {"", "EN", "en_US", "jp", "english", " ja"}) {
        Language read = Language::English;
        EXPECT_FALSE(ParseLanguageCode(bad, read)) << bad;
        EXPECT_EQ(read, Language::English) << "a refused code leaves the value as it was: " << bad;
    }
    Language read = Language::Japanese;
    EXPECT_FALSE(ParseLanguageCode(nullptr, read));
}

}  // namespace
}  // namespace vm
