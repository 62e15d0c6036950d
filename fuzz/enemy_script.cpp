// The enemy script: the entries of its first two spawn frames are spawned
// and stepped two frames with a shot covering the whole field, so that hit
// points, positions and hit boxes all reach the damage and the deaths. Two
// waves can fill every enemy slot, and any entry gets there by a change of
// its frame number; each further wave or frame only repeats the same steps
// and costs the fuzzer a good part of its speed.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/world.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "player/player.h"
#include "targets.h"

namespace vm::fuzz {

namespace {

// The frame a wave spawns in (moved, hit, killed) and one more (its shots,
// its bullets and the effects of its deaths move on).
constexpr int kFramesPerWave = 2;
constexpr int kWaves = 2;

// A charged shot over the whole field: it hurts every enemy in every frame.
void ArmFieldShot() {
    PlayerShot& c = g_players[0].chargedShot;
    c.active = 1;
    c.damage = 200;
    c.boxX1 = -1e9;
    c.boxY1 = -1e9;
    c.boxX2 = 1e9;
    c.boxY2 = 1e9;
}

}  // namespace

int EnemyScript(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    ResetWorld();
    ResetSound();
    g_game.stageLength = 8500;
    ParseEnemyScript(std::string_view(reinterpret_cast<const char*>(data), size), g_enemyScript);

    // The first distinct spawn frames, each as a short wave.
    int waves = 0;
    int lastFrame = 0;
    for (const EnemyScriptEntry& s : g_enemyScript) {
        if (waves == kWaves) break;
        if (s.spawnFrame == 0 || s.spawnFrame == lastFrame) continue;
        lastFrame = s.spawnFrame;
        waves += 1;
        g_game.stageFrame = s.spawnFrame;
        for (int f = 0; f < kFramesPerWave; ++f) {
            ArmFieldShot();
            StepEnemies();
            StepEffects();
            MoveItems();
            ClearSeRequests();
            // Never past the int range: the next frame's spawns are still
            // checked against a real frame number.
            if (g_game.stageFrame == INT32_MAX) break;
            g_game.stageFrame += 1;
        }
    }
    for (const EnemyRecord& e : g_enemies) {
        if (e.alive <= 0) continue;
        Require(std::isfinite(e.x) && std::isfinite(e.y), "a live enemy at a position that is not a number");
        // Under the field-wide shot, an enemy with hit points left has taken
        // damage without running past the int range.
        Require(e.hitPoints >= 0, "a live enemy with hit points below 0");
    }
    return 0;
}

}  // namespace vm::fuzz
