// Cost of drawing a dense frame through the kit layer: 2000 bullets that
// alternate between images from different files (rotated and scaled) and
// 300 additive, filtered effects (a 48x48 glow at 1 to 2.5 times). Measured on the headless software renderer
// and on the window renderer (run under xvfb-run when there is no display),
// each with and without the atlas pages.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/window/window_backend.h"

namespace {

// Default counts for the benchmark arguments; the bullet argument must not exceed kBullets,
// because DrawFrame reads g_bullets[i] for every i below it.
constexpr int kBullets = 2000;
constexpr int kEffects = 300;
// Five single-image files; with the four strip cells they make the nine bullet handles in Scene.
constexpr int kBulletFiles = 5;

struct Sprite {
    float x, y, scale, angle;
};

// Empty until PrepareFiles makes the temporary directory; both PrepareFiles and Cleanup test for
// that.
std::string g_dir;
std::array<Sprite, kBullets> g_bullets;
std::array<Sprite, kEffects> g_effects;

// A soft round glow of the given colour on the colour-key background.
void WriteGlow(const std::string& path, int w, int h, int r, int g, int b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f, rad = std::min(w, h) / 2.0f;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // d is the distance from the centre over half the shorter side: 0 at the centre, 1 at
            // the rim, so a 12x24 image gets a circle of radius 6 and the colour key everywhere
            // else.
            const float d = std::hypot(x - cx, y - cy) / rad;
            if (d >= 1.0f) {
                row[x] = 0xFFEA7A62;  // colour key
                continue;
            }
            // k = 1 - d*d and each channel moves toward 255 by k*k. At d = 0.5, k*k = 0.5625, so a
            // channel of 40 becomes 40 + 215 * 0.5625 = 160 after truncation, and the centre is
            // white.
            const float k = 1.0f - d * d;
            const auto mix = [k](int c) { return static_cast<Uint32>(c + (255 - c) * k * k); };
            row[x] = 0xFF000000 | (mix(r) << 16) | (mix(g) << 8) | mix(b);
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

void PrepareFiles() {
    // Runs once per process, so every benchmark draws the same files and the same sprite table.
    if (!g_dir.empty()) return;
    char tmpl[] = "/tmp/valtmire_bench_XXXXXX";
    g_dir = mkdtemp(tmpl);
    const int sizes[kBulletFiles][2] = {{21, 21}, {16, 16}, {32, 32}, {12, 24}, {40, 40}};
    const int colours[kBulletFiles][3] = {
        {255, 40, 40}, {40, 255, 80}, {60, 120, 255}, {255, 220, 40}, {200, 60, 255}};
    for (int i = 0; i < kBulletFiles; ++i) {
        WriteGlow(g_dir + "/bullet" + std::to_string(i) + ".img", sizes[i][0], sizes[i][1], colours[i][0],
                  colours[i][1], colours[i][2]);
    }
    // A strip of four 24x24 cells, as the game's bullet sheets are.
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 96, 24, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int c = 0; c < 4; ++c) {
        // Each cell is written to the same file, read back and blitted at x = 24 * c, which puts
        // the four cells side by side.
        const std::string cell = g_dir + "/cell.png";
        WriteGlow(cell, 24, 24, 60 * c, 255 - 60 * c, 128);
        SDL_Surface* s = IMG_Load(cell.c_str());
        SDL_Rect at{24 * c, 0, 24, 24};
        SDL_BlitSurface(s, nullptr, strip, &at);
        SDL_FreeSurface(s);
    }
    IMG_SavePNG(strip, (g_dir + "/strip.img").c_str());
    SDL_FreeSurface(strip);
    WriteGlow(g_dir + "/effect.img", 48, 48, 255, 140, 40);

    uint32_t seed = 2024;
    // A linear congruential step whose top 24 bits are scaled to [0, 1), then to [lo, hi). The
    // fixed seed gives the same sprites on every run.
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (Sprite& s : g_bullets) s = {next(0, 640), next(0, 442), next(0.8f, 1.5f), next(0, 6.28f)};
    for (Sprite& s : g_effects) s = {next(0, 640), next(0, 442), next(1.0f, 2.5f), next(0, 6.28f)};
}

struct Scene {
    // Handles 0 to 4 come from the single files and 5 to 8 from the strip cells; -1 is the value
    // before loading.
    std::array<int, kBulletFiles + 4> bullets{};
    int effect = -1;
};

bool StartKit(plat::Backend backend, bool atlas, Scene* scene, benchmark::State& state) {
    PrepareFiles();
    plat::InitOptions options;
    options.backend = backend;
    options.title = "bench";
    options.datDir = g_dir;
    if (backend == plat::Backend::Window) plat::RegisterWindowBackend();
    // Set before DxLib_Init and before any image loads, so every load below sees the chosen atlas
    // setting.
    plat::detail::SetAtlasEnabled(atlas);
    if (plat::DxLib_Init(options) != 0) {
        state.SkipWithError("the kit cannot start here (no display?)");
        return false;
    }
    if (backend == plat::Backend::Headless) plat::headless::SetDrawingEnabled(true);
    for (int i = 0; i < kBulletFiles; ++i) {
        scene->bullets[i] = plat::LoadGraph(("dat/bullet" + std::to_string(i) + ".img").c_str());
    }
    plat::LoadDivGraph("dat/strip.img", 4, 4, 1, 24, 24, &scene->bullets[kBulletFiles]);
    scene->effect = plat::LoadGraph("dat/effect.img");
    // A negative handle means a load failed; the kit is shut down before the skip returns.
    for (int h : scene->bullets) {
        if (h < 0) {
            state.SkipWithError("an image did not load");
            plat::DxLib_End();
            return false;
        }
    }
    return true;
}

void DrawFrame(const Scene& scene, int frame, int bullets, int effects) {
    plat::ClearDrawScreen();
    // The spin grows by 0.02 radians each frame, so the rotated bullets change from frame to
    // frame.
    const float spin = frame * 0.02f;
    for (int i = 0; i < bullets; ++i) {
        const Sprite& s = g_bullets[i];
        // Bullets cycle through the nine handles, so neighbours alternate images: bullet 7 uses
        // handle 7, the third strip cell.
        plat::DrawRotaGraphF(s.x, s.y, s.scale, s.angle + spin, scene.bullets[i % scene.bullets.size()], 1);
    }
    // The effects are drawn additively and filtered. Nearest and no blend are set again
    // afterwards, so the next frame's bullets draw as they did in the first.
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, 160);
    plat::SetDrawMode(plat::DX_DRAWMODE_BILINEAR);
    for (int i = 0; i < effects; ++i)
        plat::DrawRotaGraphF(g_effects[i].x, g_effects[i].y, g_effects[i].scale, g_effects[i].angle,
                             scene.effect, 1);
    plat::SetDrawMode(plat::DX_DRAWMODE_NEAREST);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::ScreenFlip();
}

void RunFrames(benchmark::State& state, plat::Backend backend, bool atlas, bool builtIn = true) {
    Scene scene;
    if (!StartKit(backend, atlas, &scene, state)) return;
    // Set after the kit starts; only the SdlRenderer variant passes false.
    plat::detail::SetBuiltInRasterizer(builtIn);
    int frame = 0;
    const int bullets = static_cast<int>(state.range(0)), effects = static_cast<int>(state.range(1));
    // The warm-up frame lies outside the timed loop, so the first uploads are not counted.
    DrawFrame(scene, frame++, bullets, effects);  // warm-up: first uploads and driver set-up
    for (auto _ : state) {
        DrawFrame(scene, frame++, bullets, effects);
        // Message handling runs inside the timed loop, so its cost is part of each iteration.
        plat::ProcessMessage();
    }
    state.counters["textures"] = plat::detail::TextureCount();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(plat::detail::Renderer(), &info) == 0) state.SetLabel(info.name);
    plat::DxLib_End();
    // Puts the atlas back on, so a NoAtlas run does not carry its setting into later benchmarks.
    plat::detail::SetAtlasEnabled(true);
}

void BM_FrameHeadless(benchmark::State& state) {
    RunFrames(state, plat::Backend::Headless, true);
}
void BM_FrameHeadlessNoAtlas(benchmark::State& state) {
    RunFrames(state, plat::Backend::Headless, false);
}
// The headless frame drawn by SDL's own software renderer instead of the built-in rasterizer.
void BM_FrameHeadlessSdlRenderer(benchmark::State& state) {
    RunFrames(state, plat::Backend::Headless, true, false);
}
void BM_FrameWindow(benchmark::State& state) {
    RunFrames(state, plat::Backend::Window, true);
}
void BM_FrameWindowNoAtlas(benchmark::State& state) {
    RunFrames(state, plat::Backend::Window, false);
}

// Arguments: bullets, effects. The full frame, then the bullets alone.
BENCHMARK(BM_FrameHeadless)->Args({kBullets, kEffects})->Args({kBullets, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadlessNoAtlas)->Args({kBullets, kEffects})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadlessSdlRenderer)->Args({kBullets, kEffects})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWindow)
    ->Args({kBullets, kEffects})
    ->Args({kBullets, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FrameWindowNoAtlas)->Args({kBullets, kEffects})->Unit(benchmark::kMillisecond)->UseRealTime();

struct Cleanup {
    // Runs at program exit. The error_code overload reports a failed removal through ec instead of
    // throwing.
    ~Cleanup() {
        if (!g_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(g_dir, ec);
        }
    }
} g_cleanup;

}  // namespace

BENCHMARK_MAIN();
