// The world: every value that decides the next frame, held in one record.
//
// Subsystems keep their own names for their records (g_players, g_bosses,
// ...): each is a reference bound to its field of g_world, declared in the
// subsystem's header. Nothing else of the game's state lives anywhere else,
// so saving, restoring, resetting and hashing g_world covers all of it.
//
// What is not simulation stays outside: loaded pictures and sounds, the
// window, the pacer, the settings and record files' folders, the autopilot's
// buffers, the replay being recorded or played, the screenshot of a paused
// frame, the rapid fire's hold (the input device's state, seen by the game
// only as shot presses).
//
// The world is one trivially copyable value. Its records part is copied
// whole; the terrain grid and the turret banks are copied only as far as a
// stage has filled them (every row and bank past that is zero), because the
// grid has room for maps far larger than the stages'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/boss_records.h"
#include "core/bullet_records.h"
#include "core/enemy_records.h"
#include "core/game_state.h"
#include "core/input_records.h"
#include "core/player_records.h"
#include "core/screen_records.h"
#include "core/stage_records.h"
#include "core/story_records.h"

namespace vm {

// The seed the game's random numbers start from when none is given.
constexpr uint64_t kDefaultRandSeed = 1;

// The screens' cursors, fades and timers.
struct ScreenStates {
    TitleScreen title;
    MenuScreen menu;
    PauseMenu stagePause;
    PauseMenu bossPause;
    ContinueScreen continueScreen;
    GameOverScreen gameOver;
    ResultScreen result;
    Gallery gallery;
    ExtrasMenu extrasMenu;
    PracticeScreen practiceScreen;
    ConfigScreen configScreen = kDefaultConfigScreen;
    AssistScreen assistScreen;
    LobbyScreen lobby;
    KeysScreen keysScreen;
};

// Every fixed-size record of the game.
struct WorldRecords {
    GameState game;
    Practice practice;
    StageLoopState stageLoop;
    DemoState demo;
    uint64_t randState = kDefaultRandSeed;  // the game's random numbers (GetRand)
    int musicState = 0;                     // the music control's step: what is asked to play
    // Frames the sound that is never restarted still sounds. An online game
    // asks this instead of the sound device, whose state a rollback cannot undo.
    int noRestartSeFrames = 0;
    InputState input = {};
    ButtonMap buttonMaps[2] = {kDefaultButtonMap, kDefaultButtonMap};
    PlayerRecord players[2] = {};
    PositionHistory history[2] = {};
    CompanionRecord companion = {};
    EnemyScriptEntry enemyScript[kEnemyScriptEntries] = {};
    EnemyRecord enemies[kEnemySlots] = {};
    Effect effects[kEffectSlots] = {};
    ShakeState shake = {};
    Item items[kItemSlots] = {};
    Emitter emitters[kEmitterSlots] = {};
    BossRecord bosses[kBosses] = {};
    int sharedVariant = 0;  // the choice both bosses of stages 4 and 5 follow; kept between battles
    StageEvent stageEvents[kStageEvents] = {};
    ScrollState scroll = {};
    int turretBanksInUse = 0;
    StoryScript storyScript = {};
    StoryPlayer storyPlayer = {};
    ScreenStates screens;
};

struct World {
    WorldRecords records;
    BlockMap blockMap;                   // cells past blockMap.rowsWritten rows are zero
    TurretBank turretBanks[kMapCells];  // banks past records.turretBanksInUse are zero
};

static_assert(std::is_trivially_copyable_v<World>, "the world is saved and restored by copying its bytes");

extern World g_world;

// The records that have no subsystem of their own.
inline GameState& g_game = g_world.records.game;
inline Practice& g_practice = g_world.records.practice;

// A saved world: the bytes of every part in use, in a buffer that keeps its
// room, so that saving into the same snapshot again allocates nothing once
// the buffer has grown to the largest world it held.
class WorldSnapshot {
   public:
    const unsigned char* Data() const { return bytes_; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // Room for n bytes; keeps the old room when it is large enough.
    unsigned char* Reserve(size_t n);
    void SetSize(size_t n) { size_ = n; }
    // Replaces the contents with a copy of these bytes.
    void Assign(const unsigned char* data, size_t n);

    WorldSnapshot() = default;
    WorldSnapshot(const WorldSnapshot& other) { *this = other; }
    WorldSnapshot& operator=(const WorldSnapshot& other);
    ~WorldSnapshot();

   private:
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The parts of the world, in the order they are saved. A part is a run of
// elements that starts at `start`; `inUse` (when set) gives how many of them
// hold anything, the rest being zero.
struct WorldPart {
    const char* name;
    unsigned char* (*start)(World& world);
    size_t elementSize;
    size_t maxCount;
    size_t (*inUse)(const World& world);
    // The terrain grid is rebuilt by every stage load and holds nothing a
    // game carries over from an earlier one: a replay's start leaves it out,
    // and so does the replay's checksum.
    bool rebuiltByStageLoad;
};
extern const WorldPart kWorldParts[];
extern const size_t kWorldPartCount;

// Copies the world into the snapshot, padding bytes and all: every record is
// cleared whole before it is filled, so equal values save equal bytes (the
// sync test would show a record that is not). `withTerrain` false
// saves the parts a stage load rebuilds as empty (a replay's start).
void SaveWorld(WorldSnapshot& out, bool withTerrain = true);
void SaveWorld(const World& world, WorldSnapshot& out, bool withTerrain = true);
// Puts a saved world back. Returns false (and changes nothing) for bytes
// that are not a saved world of this build.
bool RestoreWorld(const WorldSnapshot& in);
bool RestoreWorld(const unsigned char* data, size_t size);

// Every record as at program start: zeros, the default button maps, the
// default random seed, an empty terrain.
void ResetWorld();

// A 64-bit checksum of a saved world; `withTerrain` false leaves out the
// parts a stage load rebuilds.
uint64_t WorldChecksum(const WorldSnapshot& saved, bool withTerrain = true);
// The checksum of the live world (saved into a scratch snapshot).
uint64_t WorldChecksum(bool withTerrain = true);

// True while frames are being run again after a rollback: such frames play
// no sound, draw nothing and write no file (the first run did).
bool Resimulating();

// Marks the frames run while it lives as re-runs.
class ResimulationScope {
   public:
    ResimulationScope();
    ~ResimulationScope();
    ResimulationScope(const ResimulationScope&) = delete;
    ResimulationScope& operator=(const ResimulationScope&) = delete;

   private:
    bool before_;
};

}  // namespace vm
