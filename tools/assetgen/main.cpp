// valtmire_assetgen DAT_DIR — writes every generated image, sound effect and
// music piece of the game below DAT_DIR. valtmire_assetgen --icons DIR writes
// the desktop icons into DIR. Deterministic; exits non-zero when any file
// could not be written.
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generators.h"

namespace {

struct Totals {
    std::mutex lock;
    int images = 0, files = 0, failures = 0;
    void Add(const assetgen::Writer& w) {
        std::lock_guard<std::mutex> guard(lock);
        images += w.images();
        files += w.files();
        failures += w.failures();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") return assetgen::GenerateIcons(argv[2]) ? 1 : 0;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DAT_DIR | --icons DIR\n", argv[0]);
        return 2;
    }
    const std::string dat = argv[1];
    const auto start = std::chrono::steady_clock::now();
    // Load the PNG writer once before the workers start saving.
    IMG_Init(IMG_INIT_PNG);

    // Jobs are independent and each writes its own files, so they run on
    // every core. The music pieces take longest and go first; the image sets
    // and the sound effects fill in behind them.
    std::vector<std::function<void(assetgen::Writer&)>> jobs;
    for (int i = 0; i < assetgen::MusicPieceCount(); ++i) {
        jobs.push_back([i](assetgen::Writer& w) { assetgen::GenerateMusicPiece(w, i); });
    }
    for (auto* job :
         {assetgen::GenerateStoryBackgrounds, assetgen::GenerateStoryImages, assetgen::GenerateEffectImages,
          assetgen::GenerateStageImages, assetgen::GenerateFrontImages, assetgen::GenerateScreenImages,
          assetgen::GenerateCharacterImages, assetgen::GenerateEnemyImages, assetgen::GenerateBulletImages,
          assetgen::GenerateStatusImages, assetgen::GenerateSounds}) {
        jobs.push_back(job);
    }

    Totals totals;
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t j = next++; j < jobs.size(); j = next++) {
            assetgen::Writer w(dat);
            jobs[j](w);
            totals.Add(w);
        }
    };
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    IMG_Quit();

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d files (%d images, %d sounds and music) in %s, %.1f s%s\n", totals.files,
                totals.images, totals.files - totals.images, dat.c_str(), secs,
                totals.failures ? ", SOME FAILED" : "");
    return totals.failures ? 1 : 0;
}
