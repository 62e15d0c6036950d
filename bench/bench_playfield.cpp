// Cost of a whole playfield frame on the headless software renderer: the
// first stage loaded from the build's dat/ and played to a stretch with
// terrain, turrets and their bullets, its enemies and items, both players
// with options and shots, and a pool busy with explosions, sparks and dust.
// Also the logic of a stage frame with drawing off, for the headless
// simulation speed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/world.h"
#include "app/stage_loop.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "stage/playfield.h"
#include "stage/terrain.h"

namespace {

constexpr int kWarmUpFrames = 900;  // among the first turrets of stage 0, two shots in flight

bool StartKit(benchmark::State& state) {
    plat::InitOptions options;
    options.backend = plat::Backend::Headless;
    options.datDir = VALTMIRE_DAT;
    if (plat::DxLib_Init(options) != 0) {
        state.SkipWithError("the kit cannot start");
        return false;
    }
    vm::ClearAssets();
    vm::ResetSound();
    vm::LoadAllAssets();
    vm::ResetWorld();
    return true;
}

// A new two-player game at stage 0, played forward with the shot button
// tapped and both players powered up.
void PlayIntoTheStage(int frames) {
    plat::headless::SetDrawingEnabled(false);
    vm::ResetWorld();
    vm::g_game.stageIndex = 0;
    vm::g_game.playerCount = 2;
    vm::ResetPlayersForNewGame();
    vm::g_game.scene = vm::SCENE_STAGE_LOAD;
    vm::StageLoad();
    for (vm::PlayerRecord& p : vm::g_players) p.power = 60;
    const int shot = vm::g_buttonMap[0].shot;
    for (int f = 0; f < frames; ++f) {
        vm::g_input.padCounter[0][shot] = (f % 6 == 0) ? 1 : 0;
        vm::ClearSeRequests();
        vm::g_game.scene = vm::SCENE_STAGE;
        vm::StageFrame();
    }
    // A burst of decoration on top of what the stage made by itself.
    for (int i = 0; i < 16; ++i) {
        vm::SpawnEnemyExplosion(200 + 24 * i, 60 + 16 * i);
        vm::SpawnHitSpark(300 + 5 * i, 200);
        vm::SpawnDustPuff(400, 300 - 3 * i);
    }
}

void BM_PlayfieldFrame(benchmark::State& state) {
    if (!StartKit(state)) return;
    PlayIntoTheStage(kWarmUpFrames);
    plat::headless::SetDrawingEnabled(true);
    plat::ClearDrawScreen();
    vm::DrawPlayfield();  // warm-up: first texture uploads
    // VALTMIRE_BENCH_SHOT=path.png keeps a picture of the frame measured.
    if (const char* shot = std::getenv("VALTMIRE_BENCH_SHOT")) plat::headless::SaveScreenshot(shot);
    for (auto _ : state) {
        plat::ClearDrawScreen();
        vm::DrawPlayfield();
        plat::ScreenFlip();
    }
    state.counters["effects"] = vm::CountActiveEffects();
    state.counters["turretBullets"] = vm::CountActiveTurretBullets();
    plat::headless::SetDrawingEnabled(false);
    plat::DxLib_End();
}
BENCHMARK(BM_PlayfieldFrame)->Unit(benchmark::kMillisecond);

// One stage frame of logic (drawing off), over the whole stage: restarted
// from its load whenever the scrolling part is over.
void BM_StageFrameLogic(benchmark::State& state) {
    if (!StartKit(state)) return;
    PlayIntoTheStage(0);
    const int shot = vm::g_buttonMap[0].shot;
    int f = 0;
    for (auto _ : state) {
        if (vm::g_game.stageFrame > vm::g_game.stageLength) {
            state.PauseTiming();
            PlayIntoTheStage(0);
            state.ResumeTiming();
        }
        vm::g_input.padCounter[0][shot] = (++f % 6 == 0) ? 1 : 0;
        vm::ClearSeRequests();
        vm::g_game.scene = vm::SCENE_STAGE;
        vm::StageFrame();
    }
    plat::DxLib_End();
}
BENCHMARK(BM_StageFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
