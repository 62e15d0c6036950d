// Sound-effect requests and the music control.
#pragma once

namespace vm {

constexpr int kSeSlots = 128;
constexpr int kSeLoaded = 47;

struct SeRequest {
    int play;
    int playType;
    int unused;
};

struct SoundTable {
    int seHandle[kSeSlots];
    SeRequest seRequest[kSeSlots];
    int seVolumeStep;
    int bgmVolumeStep;
    int bgmHandle;
    int musicState;
    // Name and number of the piece in bgmHandle ("" when none), for the harness.
    char bgmName[16];
    int bgmNumber;
    // Ids started or restarted by the last PlayRequestedSe(), for the harness.
    int lastPlayed[kSeSlots];
    int lastPlayedCount;
};

extern SoundTable g_sound;

// Zeroes the table and marks no music loaded (program start, and tests).
void ResetSound();

// Kit volume for a step 0..4 and a base volume.
int VolumeFor(int step, int baseVolume);
int SeBaseVolume(int id);

inline void RequestSe(int id) {
    g_sound.seRequest[id].play = 1;
    g_sound.seRequest[id].playType = 1;
}
void ClearSeRequests();
void PlayRequestedSe();
void UpdateMusic();
void StopAllSe();
void ApplySeVolume();
void LoadSoundEffects();
void LoadMusic(const char* name, int number);
// Applies bgmVolumeStep to the current piece.
void ApplyBgmVolume();

}  // namespace vm
