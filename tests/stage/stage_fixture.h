// Shared set-up of the stage tests: a scratch dat directory for block maps
// and control scripts, and a fresh world set to the start of a stage.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/world.h"
#include "practice/practice.h"
#include "app/stage_loop.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "input/input.h"
#include "player/player.h"
#include "stage/terrain.h"
#include "support/temp_dat_dir.h"

namespace vmtest {

// A block map: each row padded with spaces to `width` and ended by a line
// feed, then the closing line of `width` characters that sets the columns.
inline std::string MapText(std::initializer_list<std::string> rows, int width) {
    std::string text;
    for (const std::string& row : rows) {
        text += row;
        text.append(static_cast<size_t>(width) - row.size(), ' ');
        text += '\n';
    }
    text.append(static_cast<size_t>(width), '#');
    return text;
}

class StageTest : public testing::Test {
   protected:
    void SetUp() override {
        vm::ResetWorld();
        vm::ClearSeRequests();
        vm::ResetPracticeBossJump();
        vm::g_game.scene = vm::SCENE_STAGE;
        vm::g_game.playerCount = 1;
        vm::g_game.stageFrame = 1;
        vm::g_game.stageLength = 8500;
        vm::g_game.stageBrightness = 255;
        vm::g_players[1].padIndex = 1;
        vm::g_scroll = vm::ScrollState{0, 0, 1, 0};
    }

    // Writes the block map of stage 0 and reads it.
    void LoadMap(const std::string& text) {
        dat_.Write("blockmat/stage0.map", text);
        vm::ReadBlockMap(0);
    }
    // Writes the control script of stage 0 and reads it into a cleared table.
    void LoadScript(const std::string& text) {
        dat_.Write("stc/stage_0.stc", text);
        std::memset(static_cast<void*>(vm::g_stageEvents), 0, sizeof(vm::g_stageEvents));
        vm::ReadStageControlScript(0);
    }

    static int CountEffects(int kind) {
        int n = 0;
        for (const vm::Effect& e : vm::g_effects) n += (e.active && e.kind == kind) ? 1 : 0;
        return n;
    }
    static bool SeRequested(int id) { return vm::g_sound.seRequest[id].play == 1; }

    TempDatDir dat_;
};

}  // namespace vmtest
