#include <cstring>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/player.h"
#include "replay/session.h"
#include "stage/backdrop.h"
#include "stage/status.h"
#include "story/sjis.h"
#include "story/story.h"
#include "story/story_english.h"
#include "story/story_page.h"

namespace vm {
namespace {


StoryRecord& CurrentRecord() {
    StoryPlayer& p = g_storyPlayer;
    if (p.line < 0 || p.line >= kStoryRecords) p.line = kStoryRecords - 1;  // the end-marker slot
    return g_storyScript.records[p.line];
}

bool AtEndMarker() {
    return CurrentRecord().text[0] == 'X';
}

char CurrentChar() {
    const StoryPlayer& p = g_storyPlayer;
    return p.offset < kStoryTextBytes ? CurrentRecord().text[p.offset] : '\0';
}

void RefreshRow(int row) {
    SjisToUtf8(g_storyPlayer.display[row], g_storyPlayer.displayUtf8[row],
               sizeof g_storyPlayer.displayUtf8[row]);
}

void ClearDisplay() {
    std::memset(g_storyPlayer.display, 0, sizeof g_storyPlayer.display);
    std::memset(g_storyPlayer.displayUtf8, 0, sizeof g_storyPlayer.displayUtf8);
}

// The current record's text has ended: the next record goes on the next
// row. A page longer than the screen's five rows scrolls up by a row.
void NextRow() {
    StoryPlayer& p = g_storyPlayer;
    p.line += 1;
    p.offset = 0;
    if (p.row + 1 < kStoryRows) {
        p.row += 1;
    } else {
        std::memmove(p.display[0], p.display[1], sizeof p.display[0] * (kStoryRows - 1));
        std::memmove(p.displayUtf8[0], p.displayUtf8[1], sizeof p.displayUtf8[0] * (kStoryRows - 1));
    }
    p.display[p.row][0] = '\0';
    p.displayUtf8[p.row][0] = '\0';
}

// Shows one character (two bytes) of the current record; the row is
// converted for drawing unless the caller converts it once at the end.
void AppendChar(bool refresh) {
    StoryPlayer& p = g_storyPlayer;
    const char* text = CurrentRecord().text;
    char* row = p.display[p.row];
    size_t length = std::strlen(row);
    const int bytes = StoryCharBytes(text, p.offset);
    for (int i = 0; i < bytes && length + 1 < sizeof p.display[0]; ++i) row[length++] = text[p.offset + i];
    row[length] = '\0';
    p.offset += bytes;
    if (refresh) RefreshRow(p.row);
}

// One typing step; returns false when the page is complete (a "C") or the
// script's end marker has come.
bool TypeOne(bool refresh = true) {
    if (AtEndMarker() && g_storyPlayer.offset == 0) return false;
    const char c = CurrentChar();
    if (c == 'C') return false;
    if (c == '\0') {
        NextRow();
    } else {
        AppendChar(refresh);
    }
    return true;
}

// Confirm or skip: at a page end turn the page, otherwise show the rest of
// the page at once.
void AdvancePage(bool withSound) {
    StoryPlayer& p = g_storyPlayer;
    if (CurrentChar() == 'C') {
        if (withSound) RequestSe(se::PageTurn);
        p.line += 1;
        p.offset = 0;
        p.row = 0;
        ClearDisplay();
        return;
    }
    // Each step moves a byte or a row forward and the script is finite, so
    // this ends; the bound is only a guard against a damaged script. The rows
    // are converted once when the page is shown, not after every character.
    for (int guard = 0; guard < kStoryRecords * (kStoryTextBytes + 1) && TypeOne(false); ++guard) {
    }
    for (int row = 0; row <= p.row && row < kStoryRows; ++row) RefreshRow(row);
}

// Held past the frame it was pressed in, on either pad.
bool HeldOnEitherPad(int ButtonMap::*entry) {
    return CheckStatePad(0, g_buttonMap[0].*entry) > 1 || CheckStatePad(1, g_buttonMap[1].*entry) > 1;
}

void UpdateBrightness(int chapter) {
    StoryPlayer& p = g_storyPlayer;
    if (chapter == 1) {
        if (p.sceneFrame >= 0 && p.sceneFrame < 64) p.brightness += 4;
        if (p.sceneFrame == 64) p.brightness = 255;
    } else if (p.sceneFrame == 0) {
        p.brightness = 255;
    }
}

// The text panel under every page, narration and speakers alike: opaque, so
// the text always stands on the same dark ground and the status strip below
// it is covered. Portraits carry only the bust and the name plate and are
// drawn over it. Right and bottom edges of DrawBox are excluded.
constexpr int kPanelLeft = 8, kPanelTop = 330, kPanelRight = 632, kPanelBottom = 478;
constexpr int kPanelBands = 8;

// A box with its corners cut in three steps, a small rounded corner.
void CornerCutBox(int x1, int y1, int x2, int y2, unsigned colour) {
    plat::DrawBox(x1 + 4, y1, x2 - 4, y2, colour, 1);
    plat::DrawBox(x1 + 2, y1 + 1, x2 - 2, y2 - 1, colour, 1);
    plat::DrawBox(x1 + 1, y1 + 2, x2 - 1, y2 - 2, colour, 1);
    plat::DrawBox(x1, y1 + 4, x2, y2 - 4, colour, 1);
}

void DrawTextPanel() {
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    // The strip under the panel, so nothing of the status shows at its edges.
    plat::DrawBox(0, 442, 640, 480, plat::GetColor(5, 5, 20), 1);
    CornerCutBox(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, plat::GetColor(176, 168, 216));
    // Dark blue, a little lighter at the top, in bands.
    const int x1 = kPanelLeft + 2, y1 = kPanelTop + 2, x2 = kPanelRight - 2, y2 = kPanelBottom - 2;
    for (int band = 0; band < kPanelBands; ++band) {
        const int top = y1 + (y2 - y1) * band / kPanelBands;
        const int bottom = y1 + (y2 - y1) * (band + 1) / kPanelBands;
        const int shade = kPanelBands - 1 - band;
        const unsigned colour = plat::GetColor(5 + 10 * shade / 7, 5 + 10 * shade / 7, 20 + 21 * shade / 7);
        if (band == 0) {
            CornerCutBox(x1, top, x2, bottom + 4, colour);
        } else if (band == kPanelBands - 1) {
            CornerCutBox(x1, top - 4, x2, bottom, colour);
        } else {
            plat::DrawBox(x1, top, x2, bottom, colour, 1);
        }
    }
}

void DrawScene(const StoryRecord& record) {
    const StoryPlayer& p = g_storyPlayer;
    plat::SetDrawBright(p.brightness, p.brightness, p.brightness);
    DrawBackdrop();
    const int stage = g_game.stageIndex;
    if (record.background == 1 && stage >= 0 && stage < 6) {
        plat::DrawGraph(0, 0, g_assets.storyBackImage[stage][(p.sceneFrame % 40) / 10], 1);
    }
    DrawStatus(g_players[0]);
    DrawStatus(g_players[1]);
    if (record.overlay >= 1 && record.overlay <= 4) {
        plat::DrawGraph(0, 0, g_assets.storyOverlayImage[record.overlay], 1);
    }
    if (record.text[0] != 'X') DrawTextPanel();
    if (p.portraitShown == 1 && p.portraitIndex >= 0 && p.portraitIndex < 10) {
        plat::DrawRotaGraph(320, 370, 1.0, 0.0, g_assets.portraitImage[p.portraitIndex], 1);
    }
}

}  // namespace

void DrawStoryText(int chapter) {
    if (EnglishTexts() && DrawEnglishStoryPage(g_storyScript, g_storyPlayer, g_game.stageIndex, chapter)) return;
    const StoryPlayer& p = g_storyPlayer;
    for (int row = 0; row <= p.row && row < kStoryRows; ++row) {
        plat::DrawFormatStringToHandle(kStoryTextLeft, kStoryTextTop + 30 * row, g_assets.colorWhite,
                                       g_assets.fontText, "%s", p.displayUtf8[row]);
    }
}

bool StoryPageComplete() {
    return AtEndMarker() || CurrentChar() == 'C';
}

void PlayStory(int nextScene, int chapter) {
    StoryPlayer& p = g_storyPlayer;
    if (PressedOnEitherPad(&ButtonMap::shot)) AdvancePage(true);
    if (HeldOnEitherPad(&ButtonMap::skip)) AdvancePage(false);
    TypeOne();

    const StoryRecord& record = CurrentRecord();
    p.portraitIndex = record.portrait;
    p.portraitShown = record.showPortrait;
    UpdateBrightness(chapter);
    DrawScene(record);

    if (record.text[0] == 'X') {
        g_game.scene = nextScene;
        p.offset = 0;
        p.line = 0;
        p.row = 0;
        p.portraitShown = 0;
        // The next script starts on an empty page.
        ClearDisplay();
        return;
    }
    DrawStoryText(chapter);
    if (replay::WatchingFromList()) DrawReplayMark(replay::StepsThisPass() > 1);
    p.sceneFrame += 1;
    g_game.frameClock += 1;
}

}  // namespace vm
