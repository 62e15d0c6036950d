#include "stage/status.h"

#include <algorithm>

#include "core/world.h"
#include "assets/assets.h"
#include "platform/platform.h"

namespace vm {

int PowerLevel(int power) {
    if (power >= 60) return 5;
    if (power >= 30) return 4;
    if (power >= 20) return 3;
    if (power >= 10) return 2;
    return 1;
}

void DrawStatus(const PlayerRecord& record) {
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
    const int segments = std::min(record.charge, 80);
    for (int i = 0; i < segments; ++i) {
        const float left = static_cast<float>(x0 + 3.4375 * i);
        const float right = static_cast<float>(x0 + 3.4375 * (i + 1));
        plat::DrawModiGraphF(left, 454, right, 454, right, 456, left, 456, g_assets.chargeBarImage[p], 1);
    }
    const int stage = g_game.stageIndex;
    if (stage >= 0 && stage < 7) plat::DrawGraph(552, 442, g_assets.stageNameImage[stage], 1);
}

void DrawReplayMark(bool fastForward) {
    plat::SetDrawBright(255, 255, 255);
    const unsigned colour = plat::GetColor(255, 214, 120);
    plat::DrawFormatStringToHandle(440, 441, colour, g_assets.fontSmall, "%s", "REPLAY");
    if (fastForward) plat::DrawFormatStringToHandle(508, 441, colour, g_assets.fontSmall, "%s", "×4");
}

}  // namespace vm
