// Shared set-up of the hit and lives tests: a playing 1P record at
// (100, 100) with its 10 x 10 hit box 95..105, an empty field (no enemies,
// bosses, items, effects, emitters or terrain), no input and no sound
// requests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/world.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/hits.h"
#include "player/lives.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "stage/terrain.h"
#include "support/frame_input.h"
#include "support/fresh_world.h"
#include "support/records.h"

namespace vm::testing {

struct Box {
    double x1, y1, x2, y2;
};

class HitTest : public FreshWorldTest<HitTest> {
   public:
    static void Reset() {
        FreshWorldTest::Reset();
        g_game.scene = SCENE_STAGE;
        g_game.playerCount = 1;
        g_scroll = ScrollState{0, 0, 1, 0};
        InitPlayer(g_players[0], 0, 100);
        ClearPlayer(g_players[1]);
    }

   protected:
    static PlayerRecord& P1() { return g_players[0]; }
    static PlayerRecord& P2() { return g_players[1]; }

    // The enemy of `slot` alive with its hit box at b (centre in the middle).
    static EnemyRecord& PlaceEnemy(int slot, Box b) { return Enemy(slot).Spanning(b.x1, b.y1, b.x2, b.y2); }

    // Boss `index` fighting with its hit box at b (centre in the middle).
    static BossRecord& PlaceBoss(int index, Box b, int touchKills) {
        return Boss(index).Spanning(b.x1, b.y1, b.x2, b.y2).Hp(1000).TouchKills(touchKills);
    }

    static void PlaceBullet(Bullet& bullet, Box b) {
        bullet.active = 1;
        bullet.boxX1 = b.x1;
        bullet.boxY1 = b.y1;
        bullet.boxX2 = b.x2;
        bullet.boxY2 = b.y2;
    }

    // An item of `kind` whose 30 x 30 box is centred on (x, y).
    static Item& PlaceItem(int kind, double x, double y) {
        DropItem(kind, x, y);
        for (int i = kItemSlots - 1; i >= 0; --i) {
            if (g_items[i].active && g_items[i].x == x && g_items[i].y == y) return g_items[i];
        }
        ADD_FAILURE() << "no free item slot";
        return g_items[0];
    }

    static int CountEffects(int kind) {
        int n = 0;
        for (const Effect& e : g_effects) n += (e.active && e.kind == kind) ? 1 : 0;
        return n;
    }
};

}  // namespace vm::testing
