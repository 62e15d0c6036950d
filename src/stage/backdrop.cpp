#include "stage/backdrop.h"

#include "core/world.h"
#include "assets/assets.h"
#include "platform/platform.h"

namespace vm {

void DrawBackdrop() {
    const int stage = g_game.stageIndex;
    if (stage < 0 || stage > 6) return;
    const int t = g_game.frameClock;
    // The far layer moves 3 pixels a frame, the near one 6; each is 640
    // pixels wide and is drawn twice to wrap around.
    const int speeds[2] = {3, 6};
    for (int layer = 0; layer < 2; ++layer) {
        const int shift = static_cast<int>((static_cast<long long>(speeds[layer]) * t) % 640);
        plat::DrawGraph(-shift, 0, g_assets.backdropImage[stage][layer], 1);
        plat::DrawGraph(640 - shift, 0, g_assets.backdropImage[stage][layer], 1);
    }
}

}  // namespace vm
