// Sound effects: the id table, volumes and the once-a-frame request player.
#include "assets/sound.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/online.h"
#include "platform/platform.h"

namespace vm {

namespace {

struct SeFile {
    const char* file;
    int baseVolume;  // volume at the highest volume step
};

constexpr SeFile kSeFiles[] = {
    {"dat/se/baro_shot.wav", 90},     // 0 normal shots
    {"dat/se/baro_t_shot.wav", 255},  // 1 first character's charged shot
    {"dat/se/ch_death.wav", 255},     // 2 a player loses a life
    {"dat/se/it1up.wav", 255},        // 3 extra-life item
    {"dat/se/ch_pup.wav", 255},       // 4 option gained
    {"dat/se/baro_charge.wav", 255},  // 5 first character charging
    {"dat/se/e_death1.wav", 255},     // 6 enemy or block destroyed
    {"dat/se/itpup.wav", 128},        // 7 power item
    {"dat/se/itsup.wav", 128},        // 8 speed item (never restarted while sounding)
    {"dat/se/decide.wav", 128},       // 9 confirmation
    {"dat/se/b1s.wav", 255},          // 10
    {"dat/se/b_death.wav", 255},      // 11 boss dies
    {"dat/se/e_death1.wav", 255},     // 12 a second handle of id 6's file
    {"dat/se/b2nss.wav", 255},        // 13
    {"dat/se/felu_charge.wav", 255},  // 14 second character charging
    {"dat/se/felu_t_shot.wav", 255},  // 15 second character's charged attack
    {"dat/se/bdamage.wav", 255},      // 16 boss or enemy hit
    {"dat/se/kabe.wav", 128},         // 17 block destroyed
    {"dat/se/cursor.wav", 128},       // 18 cursor moves
    {"dat/se/k_dam.wav", 32},         // 19 shot hits a block
    {"dat/se/paper.wav", 255},        // 20 story page turned
    {"dat/se/ch_pdown.wav", 128},     // 21 option lost
    {"dat/se/b3nnl.wav", 255},        // 22
    {"dat/se/goro.wav", 128},         // 23 terrain
    {"dat/se/don.wav", 128},          // 24 terrain
    {"dat/se/b1ks.wav", 255},         // 25
    {"dat/se/b1yl.wav", 255},         // 26
    {"dat/se/b2nsl.wav", 255},        // 27
    {"dat/se/b3nns1.wav", 255},       // 28
    {"dat/se/b3nns2.wav", 255},       // 29
    {"dat/se/b4nhu.wav", 255},        // 30
    {"dat/se/b4nhl1.wav", 255},       // 31
    {"dat/se/b4nhl2.wav", 255},       // 32
    {"dat/se/b5hsb.wav", 255},        // 33
    {"dat/se/b5hsh.wav", 255},        // 34
    {"dat/se/b5hsk.wav", 255},        // 35
    {"dat/se/b5hss1.wav", 255},       // 36..39 one of four chosen at random
    {"dat/se/b5hss2.wav", 255},       // 37
    {"dat/se/b5hss3.wav", 255},       // 38
    {"dat/se/b5hss4.wav", 255},       // 39
    {"dat/se/b6mm.wav", 255},         // 40
    {"dat/se/b6mmc.wav", 255},        // 41 gathering cue
    {"dat/se/b6mrs.wav", 255},        // 42
    {"dat/se/b6rt.wav", 255},         // 43
    {"dat/se/b7kh.wav", 255},         // 44
    {"dat/se/b7ks.wav", 255},         // 45
    {"dat/se/b6rml.wav", 255},        // 46
};
static_assert(sizeof kSeFiles / sizeof kSeFiles[0] == kSeLoaded);

// The speed-item sound is left to finish instead of being restarted.

SoundTable ResetTable() {
    SoundTable t;
    std::memset(&t, 0, sizeof t);
    std::fill(std::begin(t.seHandle), std::end(t.seHandle), -1);
    t.bgmHandle = -1;
    return t;
}

}  // namespace

SoundTable g_sound = ResetTable();

void ResetSound() {
    g_sound = ResetTable();
}

int VolumeFor(int step, int baseVolume) {
    const int v = std::clamp(step, 0, 4) + 1;
    // trunc((v)^2 * b * 0.04) in integers: exact, where the floating-point
    // product can land just below a whole number.
    return v * v * baseVolume * 4 / 100;
}

int SeBaseVolume(int id) {
    if (id < 0 || id >= kSeLoaded) return 0;
    return kSeFiles[id].baseVolume;
}

void ClearSeRequests() {
    for (SeRequest& r : g_sound.seRequest) r.play = 0;
}

void PlayRequestedSe() {
    // A frame run again after a rollback started its sounds the first time:
    // it lists again what it starts, and nothing reaches the device.
    const bool rerun = Resimulating();
    int& noRestartLeft = g_world.records.noRestartSeFrames;
    if (noRestartLeft > 0) noRestartLeft -= 1;
    g_sound.lastPlayedCount = 0;
    for (int id = 0; id < kSeSlots; ++id) {
        if (g_sound.seRequest[id].play != 1) continue;
        const int handle = g_sound.seHandle[id];
        if (handle < 0) continue;
        int state = plat::CheckSoundMem(handle);
        if (id == se::SpeedItem) {
            // The game's own count of whether it still sounds follows the
            // frames only, so it is the same on both machines of an online
            // game and after a rollback; online, it decides instead of the device.
            const bool counted = noRestartLeft > 0;
            if (!counted) noRestartLeft = (std::max(0, plat::GetSoundLengthMs(handle)) * 60 + 999) / 1000;
            if (OnlineGame() && state >= 0) state = counted ? 1 : 0;
        }
        if (state == 1) {
            if (id == se::SpeedItem) continue;
            if (!rerun) plat::StopSoundMem(handle);
        } else if (state != 0) {
            continue;
        }
        if (!rerun) plat::PlaySoundMem(handle, g_sound.seRequest[id].playType, 1);
        g_sound.lastPlayed[g_sound.lastPlayedCount++] = id;
    }
}

void StopAllSe() {
    for (const int handle : g_sound.seHandle) {
        if (handle >= 0) plat::StopSoundMem(handle);
    }
}

void ApplySeVolume() {
    for (int id = 0; id < kSeLoaded; ++id) {
        const int handle = g_sound.seHandle[id];
        if (handle >= 0)
            plat::ChangeVolumeSoundMem(VolumeFor(g_sound.seVolumeStep, kSeFiles[id].baseVolume), handle);
    }
}

void LoadSoundEffects() {
    g_sound.seVolumeStep = 1;
    // Loaded once per run; a second call (tests) replaces the handles.
    for (int& handle : g_sound.seHandle) {
        if (handle >= 0) plat::DeleteSoundMem(handle);
        handle = -1;
    }
    for (int id = 0; id < kSeLoaded; ++id)
        g_sound.seHandle[id] = plat::LoadSoundMem(kSeFiles[id].file, 3, -1);
}

}  // namespace vm
