// The music control: a small state machine that follows the scene and
// loads, starts and releases the music pieces.
#include <cstdio>
#include <cstring>

#include "core/world.h"
#include "assets/music_mark.h"
#include "assets/sound.h"
#include "platform/platform.h"

namespace vm {

namespace {

enum class MusicAction {
    Load,     // stop and release the current piece, load the next one
    Play,     // play the loaded piece looping from the start
    Release,  // stop and release the current piece
};

constexpr int kAnyState = -1;
constexpr int kByStage = -1;  // the piece number is the stage index

struct MusicRow {
    int state;
    int scene;
    MusicAction action;
    const char* piece;
    int number;
    int next;
};

// Looked up in order; the first row matching the state and the scene runs,
// so a frame makes at most one transition and the game-over row applies only
// when no other row did.
constexpr MusicRow kMusicRows[] = {
    {0, SCENE_TITLE, MusicAction::Load, "ttl", 0, 1},
    {1, SCENE_MENU, MusicAction::Play, nullptr, 0, 2},
    {2, SCENE_STORY_LOAD_1, MusicAction::Load, "adv", 0, 3},
    {2, SCENE_STORY_LOAD_4, MusicAction::Load, "end", 0, 18},
    {3, SCENE_STORY_1, MusicAction::Play, nullptr, 0, 4},
    {4, SCENE_STAGE_LOAD, MusicAction::Load, "stg", kByStage, 5},
    {5, SCENE_STAGE, MusicAction::Play, nullptr, 0, 8},
    {8, SCENE_BOSS_LOAD, MusicAction::Load, "boss", kByStage, 9},
    {9, SCENE_BOSS, MusicAction::Play, nullptr, 0, 2},
    {18, SCENE_STORY_4, MusicAction::Play, nullptr, 0, 0},
    {kAnyState, SCENE_GAME_OVER, MusicAction::Release, nullptr, 0, 0},
    // Back on the practice screen from a practice game: the menu's piece again.
    {0, SCENE_PRACTICE_MENU, MusicAction::Load, "ttl", 0, 1},
    {1, SCENE_PRACTICE_MENU, MusicAction::Play, nullptr, 0, 2},
};

constexpr int kLoopType = plat::DX_PLAYTYPE_LOOP;

MusicMark* g_followed = nullptr;

// What a row would have done to the sound device, done to the followed mark.
void FollowRow(const MusicRow& row, int stageIndex) {
    MusicMark& m = *g_followed;
    switch (row.action) {
        case MusicAction::Load:
            std::snprintf(m.name, sizeof m.name, "%s", row.piece);
            m.number = row.number == kByStage ? stageIndex : row.number;
            m.playing = false;
            m.playedFrames = 0;
            break;
        case MusicAction::Play:
            m.playing = m.name[0] != '\0';
            m.playedFrames = 0;
            break;
        case MusicAction::Release:
            m = MusicMark{};
            break;
    }
}

void ReleaseMusic() {
    if (g_sound.bgmHandle >= 0) {
        plat::StopSoundMem(g_sound.bgmHandle);
        plat::DeleteSoundMem(g_sound.bgmHandle);
    }
    g_sound.bgmHandle = -1;
    g_sound.bgmName[0] = '\0';
    g_sound.bgmNumber = 0;
}

}  // namespace

void LoadMusic(const char* name, int number) {
    // A replaced piece is released here, so no transition leaks its handle.
    ReleaseMusic();
    char file[64];
    std::snprintf(file, sizeof file, "dat/bgm/%s_%d.dat", name, number);
    g_sound.bgmHandle = plat::LoadSoundMem(file, 3, -1);
    if (g_sound.bgmHandle < 0) return;
    std::snprintf(g_sound.bgmName, sizeof g_sound.bgmName, "%s", name);
    g_sound.bgmNumber = number;
    ApplyBgmVolume();
}

void ApplyBgmVolume() {
    if (g_sound.bgmHandle >= 0)
        plat::ChangeVolumeSoundMem(VolumeFor(g_sound.bgmVolumeStep, 255), g_sound.bgmHandle);
}

void UpdateMusic(int scene, int stageIndex) {
    for (const MusicRow& row : kMusicRows) {
        if (row.scene != scene || (row.state != kAnyState && row.state != g_musicState)) continue;
        // A frame run again after a rollback only moves the step on: the
        // first run started the piece. It loaded it only if it took the same
        // way, so the piece this frame loads (or releases) is made sure of.
        if (Resimulating()) {
            // A seek follows the music on its mark instead of the device.
            if (g_followed) {
                FollowRow(row, stageIndex);
            } else {
                const int number = row.number == kByStage ? stageIndex : row.number;
                const bool other = row.piece != nullptr &&
                                   (std::strcmp(g_sound.bgmName, row.piece) != 0 || g_sound.bgmNumber != number);
                if (row.action == MusicAction::Load && other) LoadMusic(row.piece, number);
                if (row.action == MusicAction::Release) ReleaseMusic();
            }
            g_musicState = row.next;
            return;
        }
        switch (row.action) {
            case MusicAction::Load:
                LoadMusic(row.piece, row.number == kByStage ? stageIndex : row.number);
                if (g_sound.bgmHandle >= 0) plat::SetLoopPosSoundMem(0, g_sound.bgmHandle);
                break;
            case MusicAction::Play:
                if (g_sound.bgmHandle >= 0) plat::PlaySoundMem(g_sound.bgmHandle, kLoopType, 1);
                break;
            case MusicAction::Release:
                ReleaseMusic();
                break;
        }
        g_musicState = row.next;
        return;
    }
}

MusicMark CurrentMusicMark() {
    MusicMark m;
    if (g_sound.bgmHandle < 0) return m;
    std::snprintf(m.name, sizeof m.name, "%s", g_sound.bgmName);
    m.number = g_sound.bgmNumber;
    m.playing = plat::CheckSoundMem(g_sound.bgmHandle) == 1;
    return m;
}

void FollowMusic(MusicMark* mark) {
    g_followed = mark;
}

void AdvanceMusicMark(MusicMark& mark) {
    if (mark.playing) mark.playedFrames += 1;
}

void ApplyMusicMark(const MusicMark& mark) {
    const MusicMark now = CurrentMusicMark();
    const bool samePiece = std::strcmp(now.name, mark.name) == 0 && now.number == mark.number;
    if (mark.name[0] == '\0') {
        ReleaseMusic();
        return;
    }
    if (!samePiece) {
        LoadMusic(mark.name, mark.number);
        if (g_sound.bgmHandle >= 0) plat::SetLoopPosSoundMem(0, g_sound.bgmHandle);
    }
    if (g_sound.bgmHandle < 0) return;
    if (mark.playing) {
        if (!samePiece || !now.playing) plat::PlaySoundMem(g_sound.bgmHandle, kLoopType, 1);
        // Where the piece is at this frame: it loops from its start.
        const int length = plat::GetSoundLengthMs(g_sound.bgmHandle);
        const long long at = static_cast<long long>(mark.playedFrames) * 1000 / 60;
        if (length > 0) plat::SetSoundCurrentTime(static_cast<int>(at % length), g_sound.bgmHandle);
    }
    if (!mark.playing && now.playing && samePiece) plat::StopSoundMem(g_sound.bgmHandle);
}

void UpdateMusic() {
    UpdateMusic(g_game.scene, g_game.stageIndex);
}

}  // namespace vm
