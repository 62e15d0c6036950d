// Sound-effect requests and the music control.
#pragma once

#include "core/ids.h"
#include "core/world.h"

namespace vm {

constexpr int kSeSlots = 128;
constexpr int kSeLoaded = 47;

struct SeRequest {
    int play;
    int playType;
    int unused;
};

struct SoundTable {
    // Ids without a file (47..127, or a file that failed to load) hold -1,
    // so playing or stopping them does nothing.
    int seHandle[kSeSlots];
    SeRequest seRequest[kSeSlots];
    int seVolumeStep;
    int bgmVolumeStep;
    int bgmHandle;  // -1 when no piece is loaded
    // Name and number of the piece in bgmHandle ("" when none), for the harness.
    char bgmName[16];
    int bgmNumber;
    // Ids started or restarted by the last PlayRequestedSe(), for the harness.
    int lastPlayed[kSeSlots];
    int lastPlayedCount;
};

extern SoundTable g_sound;
// The music control's step (what the scenes ask to play) belongs to the game.
inline int& g_musicState = g_world.records.musicState;

// Zeroes the table and marks every handle -1: no sound effect and no music
// loaded (program start, and tests). Touches no kit handle.
void ResetSound();

// Kit volume for a step 0..4 and a base volume.
int VolumeFor(int step, int baseVolume);
int SeBaseVolume(int id);

inline void RequestSe(int id) {
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(kSeSlots)) return;
    g_sound.seRequest[id].play = 1;
    g_sound.seRequest[id].playType = 1;
}
void ClearSeRequests();
void PlayRequestedSe();
// The music control for the scene the frame's handler left (g_game.scene)
// and the current stage index.
void UpdateMusic();
void UpdateMusic(int scene, int stageIndex);
void StopAllSe();
void ApplySeVolume();
void LoadSoundEffects();
void LoadMusic(const char* name, int number);
// Applies bgmVolumeStep to the current piece.
void ApplyBgmVolume();

}  // namespace vm
