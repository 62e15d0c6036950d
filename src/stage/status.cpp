/*
 * Draws the bottom status strip for one player and the replay mark. DrawStatus picks the player's
 * column from its pad index, then draws over it the power level image, seven empty life marks with
 * the filled ones on top, continue icons, the charge bar and the shared stage name. DrawReplayMark
 * measures its text first, so the plate and the text both end at the same right edge.
 */
#include "stage/status.h"

#include <algorithm>

#include "core/world.h"
#include "assets/assets.h"
#include "platform/platform.h"

namespace vm {

// Thresholds from the top down, so power 25 gives level 3 and any value under 10, negative
// included, gives 1.
int PowerLevel(int power) {
    if (power >= 60) return 5;
    if (power >= 30) return 4;
    if (power >= 20) return 3;
    if (power >= 10) return 2;
    return 1;
}

void DrawStatus(const PlayerRecord& record) {
    // Only pad index 1 takes the second column, 276 pixels right; any other index takes the first.
    const int p = record.padIndex == 1 ? 1 : 0;
    const int x0 = 276 * p;
    plat::DrawGraph(x0, 442, g_assets.levelImage[p][PowerLevel(record.power) - 1], 1);
    for (int k = 0; k < 7; ++k) {
        plat::DrawRotaGraph(x0 + 40 + 18 * k, 467, 1.0, 0.0, g_assets.lifeIconImage[p][1], 1);
    }
    // Seven marks fit the strip; a higher count is never reached.
    for (int i = 0; i < std::min(record.lives, 7); ++i) {
        plat::DrawRotaGraph(x0 + 40 + 18 * i, 467, 1.0, 0.0, g_assets.lifeIconImage[p][0], 1);
    }
    for (int i = 0; i < std::min(record.continues, 16); ++i) {
        plat::DrawRotaGraph(x0 + 216 + 11 * i, 468, 1.0, 0.0, g_assets.continueIconImage[p], 1);
    }
    // At most 80 segments of 3.4375 pixels: 80 × 3.4375 = 275, just inside the 276-pixel column.
    const int segments = std::min(record.charge, 80);
    for (int i = 0; i < segments; ++i) {
        const float left = static_cast<float>(x0 + 3.4375 * i);
        const float right = static_cast<float>(x0 + 3.4375 * (i + 1));
        plat::DrawModiGraphF(left, 454, right, 454, right, 456, left, 456, g_assets.chargeBarImage[p], 1);
    }
    const int stage = g_game.stageIndex;
    // A stage index outside 0..6 draws no name.
    if (stage >= 0 && stage < 7) plat::DrawGraph(552, 442, g_assets.stageNameImage[stage], 1);
}

void DrawReplayMark(bool fastForward) {
    // Top right, clear of both players' status panels and of the boss
    // gauges, on a dark plate that reads over any backdrop or story page.
    constexpr int kRight = 632;
    constexpr int kTop = 8;
    const char* text = fastForward ? "REPLAY ×4" : "REPLAY";
    const int w = plat::GetDrawFormatStringWidthToHandle(g_assets.fontSmall, "%s", text);
    plat::SetDrawBright(255, 255, 255);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 150);
    plat::DrawBox(kRight - w - 8, kTop - 3, kRight + 2, kTop + 19, plat::GetColor(0, 0, 0), 1);
    // Blending goes back off before the text, which would otherwise be drawn at alpha 150 too.
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::DrawFormatStringToHandle(kRight - w - 3, kTop, plat::GetColor(255, 214, 120), g_assets.fontSmall, "%s",
                                   text);
}

}  // namespace vm
