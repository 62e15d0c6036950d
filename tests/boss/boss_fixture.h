// Shared set-up of the boss tests: a fresh world (both boss records cleared,
// no effects or emitters, the default random seed), no sound requests, the
// 1P record playing at (100, 240) and the 2P record out of play.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/world.h"
#include "assets/sound.h"
#include "boss/attack.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "platform/platform.h"
#include "player/player.h"
#include "support/fresh_world.h"
#include "support/records.h"

namespace vm::testing {

class BossTest : public FreshWorldTest<BossTest> {
   public:
    static void Reset() {
        FreshWorldTest::Reset();
        g_game.playerCount = 1;
        g_players[0].lifeState = 1;
        g_players[0].x = 100;
        g_players[0].y = 240;
    }

   protected:
    // Boss `index` fighting at (x, y) with the usual 40 x 40 box, nothing running.
    static BossRecord& FightingBoss(int index, double x, double y) {
        return Boss(index).At(x, y).Box(40, 40).Hp(1000).Shown();
    }

    // Seeds the generator so that its next GetRand(n) gives `value`.
    static void NextDrawGives(int n, int value) {
        for (uint32_t seed = 1; seed < 10000; ++seed) {
            plat::SRand(seed);
            if (plat::GetRand(n) == value) {
                plat::SRand(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed draws " << value << " from GetRand(" << n << ")";
    }

    // The value the generator's draw `ahead` places on (0: the next one) will
    // give for GetRand(n), without taking any draw.
    static int PeekDraw(int n, int ahead = 0) {
        const uint64_t state = plat::GetRandState();
        int value = 0;
        for (int i = 0; i <= ahead; ++i) value = plat::GetRand(n);
        plat::SetRandState(state);
        return value;
    }

    // The behaviour half of `n` boss frames: scripts and motion, then boxes.
    static void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            RunBossBehaviours();
            MoveBossBoxes();
        }
    }

    // Active bullets in one shooter of a boss.
    static int Live(const BossRecord& boss, int shooter) {
        int n = 0;
        for (const Bullet& b : boss.shooters[shooter].bullets) n += b.active != 0 ? 1 : 0;
        return n;
    }
};

}  // namespace vm::testing
