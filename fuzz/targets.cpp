/*
 * Keeps the table of fuzz targets by name and the two helpers each target shares: EnsureKit starts
 * the headless kit on its first call with drawing off, and Require aborts with a message when a
 * check fails.
 */
#include "targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/headless.h"
#include "platform/platform.h"

namespace vm::fuzz {

namespace {
// FindTarget returns the first entry in this order whose name matches.
constexpr std::array kTargets = {
    Target{"enemy_script", &EnemyScript},
    Target{"block_map", &BlockMap},
    Target{"stage_control", &StageControl},
    Target{"story_script", &StoryScript},
    Target{"config", &Config},
    Target{"records", &Records},
    Target{"input_script", &InputScript},
    Target{"replay_file", &ReplayFile},
    Target{"net_packet", &NetPacket},
    Target{"keys_file", &KeysFile},
    Target{"assist_file", &AssistFile},
    Target{"rapidfire_file", &RapidFireFile},
};
}  // namespace

std::span<const Target> AllTargets() {
    return kTargets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : kTargets) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

void EnsureKit() {
    static bool started = false;
    // The static flag makes every later call return at once; when the kit already runs headless,
    // only drawing is switched off.
    if (started) return;
    started = true;
    if (!plat::IsHeadless()) {
        plat::InitOptions options;
        options.backend = plat::Backend::Headless;
        options.datDir = "dat";
        if (plat::DxLib_Init(options) != 0) {
            std::fputs("the headless kit did not start\n", stderr);
            std::abort();
        }
    }
    plat::headless::SetDrawingEnabled(false);
}

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace vm::fuzz
