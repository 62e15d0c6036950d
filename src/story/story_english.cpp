#include "story/story_english.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/platform.h"
#include "story/story.h"
#include "story/story_page.h"

namespace vm {
namespace {

constexpr int kStages = 7;
constexpr int kChapters = 4;
constexpr int kRowStep = 30;  // the Japanese rows' spacing, used while a page has room for it

struct EnglishScripts {
    std::unique_ptr<StoryScript> scripts[kStages][kChapters];
    // Counts the loads, so that a page laid out from a script that was read
    // again is laid out afresh.
    unsigned generation = 0;
};

EnglishScripts& Scripts() {
    static EnglishScripts scripts;
    return scripts;
}

bool InRange(int stageIndex, int chapter) {
    return stageIndex >= 0 && stageIndex < kStages && chapter >= 1 && chapter <= kChapters;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CountChars(const char* text, int begin, int end) {
    int n = 0;
    for (int i = begin; i < end; ++i) n += IsContinuationByte(text[i]) ? 0 : 1;
    return n;
}

// The byte offset `chars` characters on from `begin` (at most `end`).
int SkipChars(const char* text, int begin, int end, int chars) {
    int i = begin;
    while (i < end && chars > 0) {
        ++i;
        while (i < end && IsContinuationByte(text[i])) ++i;
        --chars;
    }
    return i;
}

struct Line {
    int record;      // whose text
    int begin, end;  // bytes of that text
    int firstChar;   // its first character's place in the page's text
};

struct PageLayout {
    const StoryScript* script = nullptr;
    unsigned generation = 0;
    int first = -1, last = -1, font = -1;
    std::vector<Line> lines;
    int chars = 0;  // characters of the whole page
    int rowStep = kRowStep;
};

bool Fits(const char* text, int begin, int end, int font, int width) {
    return plat::GetDrawStringWidthToHandle(text + begin, end - begin, font) <= width;
}

// Breaks one record's text into lines of at most `width` pixels by words:
// each line takes as many words as fit; a word wider than a line on its own
// is cut where it fills it. Returns how many lines were added.
int BreakGreedily(int record, const char* text, int firstChar, int font, int width, std::vector<Line>& lines) {
    const int length = static_cast<int>(std::strlen(text));
    int begin = 0, count = 0;
    while (begin < length) {
        int end = -1;
        for (int i = begin; i <= length; ++i) {
            if (i < length && text[i] != ' ') continue;
            if (i > begin && !Fits(text, begin, i, font, width)) break;
            end = i;
        }
        if (end <= begin) {
            end = SkipChars(text, begin, length, 1);
            while (end < length && Fits(text, begin, SkipChars(text, end, length, 1), font, width)) {
                end = SkipChars(text, end, length, 1);
            }
        }
        lines.push_back({record, begin, end, firstChar + CountChars(text, 0, begin)});
        ++count;
        begin = end;
        while (begin < length && text[begin] == ' ') ++begin;
    }
    return count;
}

// Words a line should not end on: they lean on the word after them.
bool LeansForward(const char* text, int begin, int end) {
    static constexpr const char* kWords[] = {"a",  "an",   "the", "of",   "and", "or",   "but",  "to",  "in",
                                             "on", "at",   "by",  "for",  "with", "from", "into", "my",  "your",
                                             "our", "his", "her", "its",  "their", "this", "that", "I",   "we"};
    const int length = end - begin;
    for (const char* word : kWords) {
        const int n = static_cast<int>(std::strlen(word));
        if (n != length) continue;
        bool same = true;
        for (int k = 0; k < n && same; ++k) same = std::tolower(static_cast<unsigned char>(text[begin + k])) == word[k];
        if (same) return true;
    }
    return false;
}

// Whether a line ending at `end` closes a phrase: a comma, a full stop, a
// question, an exclamation, a dash or an ellipsis.
bool EndsPhrase(const char* text, int end) {
    const char c = text[end - 1];
    return c == ',' || c == '.' || c == '!' || c == '?' || c == ';' || c == ':' || c == '-' ||
           (c == '"' && end >= 2 && std::strchr(",.!?", text[end - 2]) != nullptr);
}

// Breaks a record into as few lines as the row's width allows, made as even
// as they can be, and between phrases where it can: after punctuation
// rather than inside a phrase, and never after a word such as "the" or
// "of" when another break will do.
void BreakRecord(int record, const char* text, int firstChar, int font, std::vector<Line>& lines) {
    const size_t start = lines.size();
    const int full = kStoryTextRight - kStoryTextLeft;
    const int count = BreakGreedily(record, text, firstChar, font, full, lines);
    if (count < 2) return;
    // The words: [begin, end) byte ranges.
    std::vector<std::pair<int, int>> words;
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length;) {
        while (i < length && text[i] == ' ') ++i;
        const int begin = i;
        while (i < length && text[i] != ' ') ++i;
        if (i > begin) words.emplace_back(begin, i);
    }
    const int n = static_cast<int>(words.size());
    for (const auto& w : words) {
        if (!Fits(text, w.first, w.second, font, full)) return;  // a word wider than a line: cut as it is
    }
    // cost[k][j]: the best first j words in k lines; from[k][j] where the last of them starts.
    constexpr long long kNone = 1LL << 60;
    const long long weak = static_cast<long long>(full) * full / 9;
    const long long phrase = static_cast<long long>(full) * full / 16;
    std::vector<std::vector<long long>> cost(count + 1, std::vector<long long>(n + 1, kNone));
    std::vector<std::vector<int>> from(count + 1, std::vector<int>(n + 1, -1));
    cost[0][0] = 0;
    for (int k = 1; k <= count; ++k) {
        for (int j = 1; j <= n; ++j) {
            for (int i = j - 1; i >= 0; --i) {
                const int begin = words[i].first;
                const int end = words[j - 1].second;
                if (!Fits(text, begin, end, font, full)) break;  // longer lines fit no better
                if (cost[k - 1][i] >= kNone) continue;
                const long long slack = full - plat::GetDrawStringWidthToHandle(text + begin, end - begin, font);
                long long c = cost[k - 1][i] + slack * slack;
                if (j < n) {
                    if (LeansForward(text, words[j - 1].first, words[j - 1].second)) c += weak;
                    if (EndsPhrase(text, end)) c -= phrase;
                }
                if (c < cost[k][j]) {
                    cost[k][j] = c;
                    from[k][j] = i;
                }
            }
        }
    }
    if (cost[count][n] >= kNone) return;  // keep the greedy lines
    std::vector<int> starts(count);
    for (int k = count, j = n; k >= 1; --k) {
        starts[k - 1] = from[k][j];
        j = from[k][j];
    }
    lines.resize(start);
    for (int k = 0; k < count; ++k) {
        const int begin = words[starts[k]].first;
        const int last = k + 1 < count ? starts[k + 1] - 1 : n - 1;
        lines.push_back({record, begin, words[last].second, firstChar + CountChars(text, 0, begin)});
    }
}

const PageLayout& LayOut(const StoryScript& english, const StoryPage& page, int font) {
    static PageLayout layout;
    const unsigned generation = Scripts().generation;
    if (layout.script == &english && layout.generation == generation && layout.first == page.first &&
        layout.last == page.last && layout.font == font) {
        return layout;
    }
    layout.script = &english;
    layout.generation = generation;
    layout.first = page.first;
    layout.last = page.last;
    layout.font = font;
    layout.lines.clear();  // keeps its room for the next page
    layout.chars = 0;
    layout.rowStep = kRowStep;
    for (int r = page.first; r <= page.last; ++r) {
        const char* text = english.records[r].text;
        BreakRecord(r, text, layout.chars, font, layout.lines);
        layout.chars += CountChars(text, 0, static_cast<int>(std::strlen(text)));
    }
    // Rows close up when a page needs more of them than fit at the Japanese
    // spacing, but never so far that they overlap.
    const int lineHeight = plat::GetFontLineSpaceToHandle(font);
    const int rows = static_cast<int>(layout.lines.size());
    if (rows > 1) {
        const int room = kStoryTextBottom - kStoryTextTop - lineHeight;
        layout.rowStep = std::max(lineHeight, std::min(kRowStep, room / (rows - 1)));
    }
    return layout;
}

bool SameRecords(const StoryScript& japanese, const StoryScript& english, const StoryPage& page) {
    if (page.last >= english.count) return false;
    for (int r = page.first; r <= page.last; ++r) {
        if (std::strcmp(japanese.records[r].label, english.records[r].label) != 0) return false;
    }
    return true;
}

}  // namespace

void LoadEnglishStory(int stageIndex, int chapter) {
    if (!InRange(stageIndex, chapter)) return;
    std::unique_ptr<StoryScript>& slot = Scripts().scripts[stageIndex][chapter - 1];
    char path[64];
    std::snprintf(path, sizeof path, "dat/adv_en/%d_%d.str", stageIndex, chapter);
    std::string bytes;
    Scripts().generation += 1;
    if (!plat::ReadWholeFile(path, bytes)) {
        slot.reset();
        return;
    }
    if (!slot) slot = std::make_unique<StoryScript>();
    ParseStoryScript(bytes, *slot);
}

const StoryScript* EnglishStory(int stageIndex, int chapter) {
    return InRange(stageIndex, chapter) ? Scripts().scripts[stageIndex][chapter - 1].get() : nullptr;
}

bool EnglishStoryRows(const StoryScript& japanese, const StoryPlayer& player, int stageIndex, int chapter, int font,
                      std::vector<EnglishRow>& rows) {
    rows.clear();
    const StoryScript* english = EnglishStory(stageIndex, chapter);
    if (!english) return false;
    const StoryPage page = CurrentStoryPage(japanese, player);
    if (page.last < page.first || !SameRecords(japanese, *english, page)) return false;
    const PageLayout& layout = LayOut(*english, page, font);
    // The share of the page's characters that its Japanese page has typed.
    const int shown = page.typed >= page.frames
                          ? layout.chars
                          : static_cast<int>(static_cast<long long>(layout.chars) * page.typed / page.frames);
    const int lineHeight = plat::GetFontLineSpaceToHandle(font);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        const int y = kStoryTextTop + layout.rowStep * static_cast<int>(i);
        // Rows that would reach past the panel are left out, never drawn over its edge.
        if (y + lineHeight > kStoryTextBottom || shown <= line.firstChar) break;
        const char* text = english->records[line.record].text;
        const int end = SkipChars(text, line.begin, line.end, shown - line.firstChar);
        rows.push_back({kStoryTextLeft, y, std::string_view(text + line.begin, static_cast<size_t>(end - line.begin))});
    }
    return true;
}

int EnglishStoryFont() {
    return g_assets.fontLatin >= 0 ? g_assets.fontLatin : g_assets.fontText;
}

bool DrawEnglishStoryPage(const StoryScript& japanese, const StoryPlayer& player, int stageIndex, int chapter) {
    static std::vector<EnglishRow> rows;  // keeps its room from frame to frame
    const int font = EnglishStoryFont();
    if (!EnglishStoryRows(japanese, player, stageIndex, chapter, font, rows)) return false;
    char buffer[kStoryTextBytes];
    for (const EnglishRow& row : rows) {
        const size_t bytes = std::min(row.text.size(), sizeof buffer - 1);
        std::memcpy(buffer, row.text.data(), bytes);
        buffer[bytes] = '\0';
        plat::DrawFormatStringToHandle(row.x, row.y, g_assets.colorWhite, font, "%s", buffer);
    }
    return true;
}

}  // namespace vm
