// Shared set-up of the enemy tests: a fresh world (empty script and enemy
// tables, no effects or items, both players out of play at the origin, the
// default random seed), no sound requests, and a stage long enough that the
// stage-end removal stays out of the way.
#pragma once

#include <gtest/gtest.h>

#include "core/world.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "support/fresh_world.h"
#include "support/records.h"

namespace vm::testing {

class EnemyTest : public FreshWorldTest<EnemyTest> {
   public:
    static void Reset() {
        FreshWorldTest::Reset();
        g_game.stageFrame = 1;
        g_game.stageLength = 8500;
    }

   protected:
    // A script entry as a stage file would give it; the rest of the fields 0.
    static EnemyScriptEntry Entry(int spawnFrame, int movePattern, double x, double y) {
        EnemyScriptEntry s{};
        s.spawnFrame = spawnFrame;
        s.movePattern = movePattern;
        s.x = x;
        s.y = y;
        s.shotPattern = -1;
        s.width = 20;
        s.height = 20;
        s.dropItem = -1;
        return s;
    }

    // Spawns `s` through the spawner, in the current stage frame, and
    // returns the slot it took (-1 when none).
    static int Spawn(EnemyScriptEntry s) {
        s.spawnFrame = g_game.stageFrame;
        g_enemyScript[0] = s;
        SpawnEnemies();
        g_enemyScript[0] = EnemyScriptEntry{};
        for (int i = kEnemySlots - 1; i >= 0; --i) {
            if (g_enemies[i].alive > 0 && g_enemies[i].x == s.x && g_enemies[i].y == s.y) return i;
        }
        return -1;
    }

    // A motionless enemy (entry 39) at (x, y) with the given box size.
    static EnemyRecord& StillEnemy(double x, double y, double width = 20, double height = 20) {
        EnemyScriptEntry s = Entry(0, 39, x, y);
        s.width = width;
        s.height = height;
        return g_enemies[Spawn(s)];
    }

    static void PlacePlayer(int index, double x, double y, int lifeState = 1) {
        g_players[index].x = x;
        g_players[index].y = y;
        g_players[index].lifeState = lifeState;
    }

    // n passes of the motion step alone.
    static void Move(int n) {
        for (int i = 0; i < n; ++i) MoveEnemies();
    }
};

}  // namespace vm::testing
