#include "replay/session.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "core/online.h"
#include "core/machine.h"
#include "core/world.h"
#include "assets/sound.h"
#include "autopilot/demo.h"
#include "boss/boss.h"
#include "input/input.h"
#include "platform/platform.h"
#include "practice/practice.h"
#include "replay/state_hash.h"
#include "replay/storage.h"
#include "replay/theatre.h"
#include "screens/front.h"
#include "screens/replay_screen.h"
#include "stage/terrain.h"

namespace vm::replay {

namespace {

constexpr int kPadMask = 0xffff;
constexpr int kFastForwardSteps = 4;

enum class Mode { Off, Recording, Handed, WaitingForTitle, Playing };

class Session final : public InputTap {
   public:
    Mode mode = Mode::Off;
    bool menuRecording = false;
    bool fromList = false;        // window playback chosen in the replay list
    bool onlineFromList = false;  // ... of an online game, which starts with a program's start
    bool startsNextStep = false;  // chosen during this step: the game starts with the next
    bool stopAtEnd = false;
    bool over = false;  // the replay's frames are used up
    bool takenOver = false;     // the live input plays on after the replay's frames
    bool mapsBackAtEnd = false;  // taken over from the list: the player's own maps come back after
    size_t originalLength = 0;  // the taken-over replay's frame count
    int mismatchFrame = 0;
    ReplayData data;
    size_t frame = 0;  // replay frames done
    InputWord current = 0;
    // Window playback: the player's own button maps, machine values and live keys.
    ButtonMap liveMaps[2] = {};
    MachineStart liveMachine;
    bool liveSkip = false;
    int livePads[2] = {0, 0};
    bool livePause = false;
    bool livePauseBefore = true;  // a held key must be let go before it leaves
    int sceneBefore = 0;          // recording: the scene the previous frame ended in

    void Keyboard(char (&keys)[256]) override {
        if (mode == Mode::Off || mode == Mode::Handed) return;
        if (mode == Mode::Recording) {
            current = 0;
            for (int i = 0; i < kRecordedKeyCount; ++i) {
                if (keys[kRecordedKeys[i]] != 0) current |= InputWord{1} << i;
            }
            return;
        }
        if (mode == Mode::Playing && fromList) {
            liveSkip = keys[plat::KEY_INPUT_LSHIFT] != 0;
            livePause = keys[plat::KEY_INPUT_ESCAPE] != 0;
        }
        const InputWord word = PlayedWord();
        std::fill(std::begin(keys), std::end(keys), 0);
        for (int i = 0; i < kRecordedKeyCount; ++i) {
            if (word & (InputWord{1} << i)) keys[kRecordedKeys[i]] = 1;
        }
    }

    int Pad(int pad, int state) override {
        if (mode == Mode::Off || mode == Mode::Handed) return state;
        if (mode == Mode::Recording) {
            current |= static_cast<InputWord>(state & kPadMask) << kPadShift[pad & 1];
            return state;
        }
        livePads[pad & 1] = state;
        if (mode == Mode::Playing && fromList) {
            const ButtonMap& map = liveMaps[pad & 1];
            auto held = [&](int button) {
                return button >= 0 && button < 16 && (state & (1 << button)) != 0;
            };
            liveSkip = liveSkip || held(map.skip);
            livePause = livePause || held(map.pause);
        }
        return static_cast<int>((PlayedWord() >> kPadShift[pad & 1]) & kPadMask);
    }

    // Bits 50..57 hold a frame's typed character when kTypedBit is set (the
    // lobby types; its frames have no key pressed for the key screen), else
    // the key that went down.
    char Typed(char typed) override {
        if (mode == Mode::Recording) {
            if (typed != 0) {
                current &= ~(InputWord{0xff} << kPressedKeyShift);
                current |= static_cast<InputWord>(static_cast<uint8_t>(typed)) << kPressedKeyShift;
                current |= InputWord{1} << kTypedBit;
            }
            return typed;
        }
        if (mode == Mode::Off || mode == Mode::Handed || data.format < 3) return typed;
        const InputWord word = PlayedWord();
        if ((word >> kTypedBit & 1) == 0) return 0;
        return static_cast<char>((word >> kPressedKeyShift) & 0xff);
    }

    void Device(DeviceInput& device) override {
        if (mode == Mode::Off || mode == Mode::Handed) return;
        if (mode == Mode::Recording) {
            if ((current >> kTypedBit & 1) == 0) {
                current |= static_cast<InputWord>(device.pressedKey & 0xff) << kPressedKeyShift;
            }
            if (device.anyKeyHeld) current |= InputWord{1} << kAnyKeyHeldBit;
            if (device.padConnected) current |= InputWord{1} << kPadConnectedBit;
            return;
        }
        // A replay of the older format holds no devices: they are read as they were.
        if (data.format < 3) return;
        const InputWord word = PlayedWord();
        device.pressedKey = (word >> kTypedBit & 1) != 0 ? 0 : static_cast<int>((word >> kPressedKeyShift) & 0xff);
        device.anyKeyHeld = (word >> kAnyKeyHeldBit & 1) != 0;
        device.padConnected = (word >> kPadConnectedBit & 1) != 0;
    }

    // The input of the frame being played; nothing before the start and after the end.
    InputWord PlayedWord() const {
        if (mode != Mode::Playing || frame >= data.frames.size()) return 0;
        return data.frames[frame];
    }
};

Session g_session;

Start CaptureMenuStart() {
    Start s;
    s.kind = StartKind::Menu;
    if (PracticeGameRunning()) {
        s.practice = CodeOf(g_practice.kind);
        s.practiceStage = g_practice.stageIndex;
        s.practicePlayers = g_practice.players;
        s.practicePower = g_practice.power;
        s.practiceLives = g_practice.lives;
    }
    s.randState = plat::GetRandState();
    s.stageIndex = g_game.stageIndex;
    s.playerCount = g_game.playerCount;
    s.extraUnlocked = g_game.extraUnlocked;
    std::copy(std::begin(g_game.clearFlags), std::end(g_game.clearFlags), std::begin(s.clearFlags));
    s.stageFrame = g_game.stageFrame;
    s.stageLength = g_game.stageLength;
    s.stageBrightness = g_game.stageBrightness;
    s.frameClock = g_game.frameClock;
    s.musicState = g_musicState;
    s.sharedVariant = g_sharedVariant;
    s.hasMachine = true;
    s.machine = g_machine;
    std::copy(std::begin(g_items), std::end(g_items), std::begin(s.items));
    s.scroll[0] = g_scroll.scrollX;
    s.scroll[1] = g_scroll.scrollY;
    s.scroll[2] = g_scroll.scrollVX;
    s.scroll[3] = g_scroll.scrollVY;
    s.buttonMaps[0] = g_buttonMap[0];
    s.buttonMaps[1] = g_buttonMap[1];
    for (int i = 0; i < kRecordedKeyCount; ++i) {
        s.keyCounters[i] = static_cast<uint32_t>(std::max(0, g_input.keyCounter[kRecordedKeys[i]]));
    }
    for (int pad = 0; pad < 2; ++pad) {
        for (int b = 0; b < 16; ++b)
            s.padCounters[pad][b] = static_cast<uint32_t>(std::max(0, g_input.padCounter[pad][b]));
    }
    return s;
}

// Puts the game where the recorded game started: the next step runs its start.
void ApplyMenuStart(const Start& s) {
    g_game.stageIndex = s.stageIndex;
    g_game.playerCount = s.playerCount;
    const int liveFlags[3] = {g_game.clearFlags[0], g_game.clearFlags[1], g_game.clearFlags[2]};
    const int liveExtra = g_game.extraUnlocked;
    g_game.extraUnlocked = s.extraUnlocked;
    std::copy(std::begin(s.clearFlags), std::end(s.clearFlags), std::begin(g_game.clearFlags));
    g_game.stageFrame = s.stageFrame;
    g_game.stageLength = s.stageLength;
    g_game.stageBrightness = s.stageBrightness;
    g_game.frameClock = s.frameClock;
    g_musicState = s.musicState;
    g_sharedVariant = s.sharedVariant;
    std::copy(std::begin(s.items), std::end(s.items), std::begin(g_items));
    g_scroll = ScrollState{s.scroll[0], s.scroll[1], s.scroll[2], s.scroll[3]};
    g_buttonMap[0] = s.buttonMaps[0];
    g_buttonMap[1] = s.buttonMaps[1];
    ResetInput();
    for (int i = 0; i < kRecordedKeyCount; ++i)
        g_input.keyCounter[kRecordedKeys[i]] = static_cast<int>(s.keyCounters[i]);
    for (int pad = 0; pad < 2; ++pad) {
        for (int b = 0; b < 16; ++b) g_input.padCounter[pad][b] = static_cast<int>(s.padCounters[pad][b]);
    }
    g_practice.kind = KindOf(s.practice);
    if (s.practice != PracticeCode::None) {
        // A practice game under way: the return to the title ends it and puts
        // back the record flags the player had.
        g_practice.stageIndex = s.practiceStage;
        g_practice.players = s.practicePlayers;
        g_practice.power = s.practicePower;
        g_practice.lives = s.practiceLives;
        g_practice.applied = true;
        g_practice.fromScreen = false;
        std::copy(std::begin(liveFlags), std::end(liveFlags), std::begin(g_practice.savedClearFlags));
        g_practice.savedExtraUnlocked = liveExtra;
        ResetPracticeBossJump();
    }
    plat::SetRandState(s.randState);
    g_game.scene = SCENE_START_GAME;
}

// Window playback over: the game goes back to the state of the title and
// the replay list shows again.
void EndListPlayback(const std::string& message) {
    // This machine's own game again after an online game's replay.
    SetOnlineGame(false);
    g_buttonMap[0] = g_session.liveMaps[0];
    g_buttonMap[1] = g_session.liveMaps[1];
    g_machine = g_session.liveMachine;
    g_session.mode = Mode::Off;
    g_session.fromList = false;
    g_session.mismatchFrame = 0;  // shown on screen; the program goes on
    g_session.data = ReplayData{};
    StopAllSe();
    ResetToTitle();
    ResetInput();
    ReturnToReplayList(message);
}

void EndMenuRecording(GameEnd end) {
    ReplayData finished = std::move(g_session.data);
    g_session.data = ReplayData{};
    g_session.mode = Mode::Off;
    g_session.takenOver = false;
    if (g_session.mapsBackAtEnd) {
        g_buttonMap[0] = g_session.liveMaps[0];
        g_buttonMap[1] = g_session.liveMaps[1];
        g_session.mapsBackAtEnd = false;
    }
    finished.date = static_cast<int64_t>(std::time(nullptr));
    if (!KeepAsLast(finished)) {
        std::fprintf(stderr, "valtmire: the replay of this game could not be kept in the data folder\n");
    }
    AskToKeepReplay(std::move(finished), end);
}

void RecordStep() {
    ReplayData& d = g_session.data;
    d.frames.push_back(g_session.current);
    d.stageReached = std::max(d.stageReached, std::clamp(g_game.stageIndex, 0, 6));
    const uint64_t checksum = StateChecksum();
    if (d.frames.size() % kChecksumInterval == 0) d.checksums.push_back(checksum);
    d.hasEndChecksum = true;
    d.endChecksum = checksum;
    if (g_session.takenOver && d.frames.size() >= g_session.originalLength) g_session.over = true;
    // A game the players lost (the game-over screen, or the continue
    // declined) ends in the game-over picture before the question. A
    // taken-over game is kept when the window's menu recording would keep it.
    const int before = g_session.sceneBefore;
    g_session.sceneBefore = g_game.scene;
    const bool menuEnd = d.start.kind == StartKind::Menu && g_game.scene == SCENE_RESET_TO_TITLE;
    if (menuEnd && (!g_session.takenOver || g_session.menuRecording)) {
        const bool declined = before == SCENE_CONTINUE_STAGE || before == SCENE_CONTINUE_BOSS;
        EndMenuRecording(declined                     ? GameEnd::Declined
                         : before == SCENE_GAME_OVER ? GameEnd::GameOver
                                                     : GameEnd::Other);
    }
}

void PlayStep() {
    Session& s = g_session;
    if (s.frame >= s.data.frames.size()) {
        // Past the end of a run replay (a longer --frames): no input.
        s.over = true;
        return;
    }
    ++s.frame;
    const size_t n = s.frame / kChecksumInterval;
    const bool periodic = s.frame % kChecksumInterval == 0 && n <= s.data.checksums.size();
    const bool last = s.frame == s.data.frames.size() && s.data.hasEndChecksum;
    if ((periodic && s.data.checksums[n - 1] != StateChecksum()) ||
        (last && s.data.endChecksum != StateChecksum())) {
        s.mismatchFrame = static_cast<int>(s.frame);
        if (s.fromList) {
            char text[96];
            std::snprintf(text, sizeof text, kMismatchText.get(), s.mismatchFrame);
            EndListPlayback(text);
        }
        return;
    }
    if (s.frame >= s.data.frames.size()) s.over = true;
    // Frames the theatre runs quietly (a seek, the frames ahead) never leave the list's playback.
    if (!s.fromList || Resimulating()) return;
    const bool leave = s.livePause && !s.livePauseBefore;
    s.livePauseBefore = s.livePause;
    // An online game's first frame passes the return to the title; its end is its last frame.
    const bool backAtTitle = g_game.scene == SCENE_RESET_TO_TITLE && !s.onlineFromList;
    if (leave || s.over || backAtTitle) EndListPlayback("");
}

}  // namespace

PracticeCode CodeOf(PracticeKind kind) {
    switch (kind) {
        case PracticeKind::Stage:
            return PracticeCode::Stage;
        case PracticeKind::Boss:
            return PracticeCode::Boss;
        case PracticeKind::NewGame:
            return PracticeCode::NewGame;
        default:
            return PracticeCode::None;
    }
}

PracticeCode OnlineCodeOf(PracticeKind kind) {
    switch (kind) {
        case PracticeKind::Stage:
            return PracticeCode::OnlineStage;
        case PracticeKind::Boss:
            return PracticeCode::OnlineBoss;
        default:
            return PracticeCode::NewGame;
    }
}

PracticeKind KindOf(PracticeCode code) {
    switch (code) {
        case PracticeCode::Stage:
        case PracticeCode::OnlineStage:
            return PracticeKind::Stage;
        case PracticeCode::Boss:
        case PracticeCode::OnlineBoss:
            return PracticeKind::Boss;
        case PracticeCode::NewGame:
            return PracticeKind::NewGame;
        default:
            return PracticeKind::None;
    }
}

void EnableMenuRecording(bool on) {
    g_session.menuRecording = on;
    SetInputTap(&g_session);
}

namespace {

// A run's recording from its next frame, its input read by the tap
// (Recording) or handed over frame by frame (Handed).
void BeginRecordingRun(const Start& start, Mode mode) {
    Reset();
    g_session.mode = mode;
    g_session.data.gameVersion = GameVersion();
    g_session.data.start = start;
    g_session.data.start.kind = StartKind::Run;
    g_session.data.frames.reserve(1 << 16);
    SetInputTap(&g_session);
}

}  // namespace

void BeginRunRecording(const Start& start) {
    BeginRecordingRun(start, Mode::Recording);
}

void BeginHandedRecording(const Start& start) {
    BeginRecordingRun(start, Mode::Handed);
}

void RecordHandedFrame(InputWord word, int stageIndex, uint64_t checksum) {
    ReplayData& d = g_session.data;
    d.frames.push_back(word);
    d.stageReached = std::max(d.stageReached, std::clamp(stageIndex, 0, 6));
    if (d.frames.size() % kChecksumInterval == 0) d.checksums.push_back(checksum);
    d.hasEndChecksum = true;
    d.endChecksum = checksum;
}

void NoteExit() {
    Session& s = g_session;
    // A game that ends before its replay's last frame did not play the
    // recorded game: the recording went on from here.
    if (s.mode == Mode::Playing && !s.over && s.mismatchFrame == 0 && s.frame < s.data.frames.size()) {
        s.mismatchFrame = static_cast<int>(s.frame) + 1;
    }
}

ReplayData TakeHandedRecording() {
    ReplayData data = std::move(g_session.data);
    g_session.data = ReplayData{};
    if (g_session.mode == Mode::Handed) g_session.mode = Mode::Off;
    if (g_session.menuRecording) SetInputTap(&g_session);
    return data;
}

const ReplayData& Recorded() {
    return g_session.data;
}

void BeginPlayback(ReplayData data, bool stopAtEnd) {
    const bool menu = data.start.kind == StartKind::Menu;
    Reset();
    TheTheatre().Reset();
    g_session.data = std::move(data);
    g_session.stopAtEnd = stopAtEnd;
    g_session.mode = menu ? Mode::WaitingForTitle : Mode::Playing;
    SetInputTap(&g_session);
}

bool BeginPlaybackFromList(ReplayData data) {
    const bool online = data.start.kind == StartKind::Run && IsOnlineCode(data.start.practice);
    if (data.start.kind != StartKind::Menu && !online) return false;
    Session& s = g_session;
    s.liveMaps[0] = g_buttonMap[0];
    s.liveMaps[1] = g_buttonMap[1];
    s.liveMachine = g_machine;
    if (data.start.hasMachine) g_machine = data.start.machine;
    if (online) {
        // An online game starts from the world of a program's start, as it did
        // on both machines: its first frame loads.
        const Start& start = data.start;
        ResetWorld();
        ResetInput();
        SetOnlineGame(true);
        plat::SRand(start.seed);
        g_practice.kind = KindOf(start.practice);
        g_practice.stageIndex = start.practiceStage;
        g_practice.players = start.practicePlayers;
        g_practice.power = start.practicePower;
        g_practice.lives = start.practiceLives;
    } else {
        // The state at the menu, whatever the screens before the list left.
        ResetToTitle();
    }
    TheTheatre().Reset();
    s.data = std::move(data);
    s.mode = Mode::Playing;
    s.fromList = true;
    s.onlineFromList = online;
    s.stopAtEnd = false;
    s.over = false;
    s.frame = 0;
    s.mismatchFrame = 0;
    s.liveSkip = false;
    s.livePause = false;
    s.livePauseBefore = true;
    s.startsNextStep = true;
    if (!online) ApplyMenuStart(s.data.start);
    SetInputTap(&g_session);
    return true;
}

bool PlayingBack() {
    return g_session.mode == Mode::Playing || g_session.mode == Mode::WaitingForTitle || g_session.takenOver;
}

PlaybackMark CurrentPlaybackMark() {
    const Session& s = g_session;
    PlaybackMark m;
    m.started = s.mode == Mode::Playing;
    m.startsNextStep = s.startsNextStep;
    m.over = s.over;
    m.frame = static_cast<uint32_t>(s.frame);
    return m;
}

void RestorePlaybackMark(const PlaybackMark& mark) {
    Session& s = g_session;
    if (s.mode != Mode::Playing && s.mode != Mode::WaitingForTitle) return;
    s.mode = mark.started ? Mode::Playing : Mode::WaitingForTitle;
    s.startsNextStep = mark.startsNextStep;
    s.over = mark.over;
    s.frame = std::min<size_t>(mark.frame, s.data.frames.size());
}

int ShownReplayFrame() {
    const Session& s = g_session;
    if (s.mode != Mode::Playing && s.mode != Mode::WaitingForTitle) return -1;
    return static_cast<int>(s.frame);
}

int PlaybackLength() {
    return static_cast<int>(g_session.data.frames.size());
}

bool PlaybackStarted() {
    return g_session.mode == Mode::Playing;
}

void TakeOver() {
    Session& s = g_session;
    if (s.mode != Mode::Playing) return;
    s.originalLength = s.data.frames.size();
    s.data.frames.resize(s.frame);
    s.data.checksums.resize(std::min(s.data.checksums.size(), s.frame / kChecksumInterval));
    s.data.frames.reserve(std::max<size_t>(s.originalLength, 1 << 16));
    s.mode = Mode::Recording;
    s.takenOver = true;
    // The game goes on with the replay's button maps (its recording plays
    // back with them); the player's own come back once it ends.
    s.mapsBackAtEnd = s.fromList;
    s.fromList = false;
    s.over = false;
    s.mismatchFrame = 0;
    s.current = 0;
}

bool TakenOver() {
    return g_session.takenOver;
}

int LivePadState(int pad) {
    return g_session.livePads[pad & 1];
}

const ButtonMap& LiveButtonMap(int pad) {
    return g_session.liveMaps[pad & 1];
}

bool Recording() {
    return g_session.mode == Mode::Recording;
}

void BeforeStep() {
    Session& s = g_session;
    if (s.mode == Mode::Off && s.menuRecording && g_game.scene == SCENE_START_GAME && !DemoRunning()) {
        s.data = ReplayData{};
        s.data.gameVersion = GameVersion();
        s.data.start = CaptureMenuStart();
        s.data.stageReached = std::clamp(g_game.stageIndex, 0, 6);
        s.data.frames.reserve(1 << 16);
        s.mode = Mode::Recording;
    }
    // A menu replay starts its game at the title, before the frame's input
    // is read: the start is part of the frame a rollback saves.
    if (s.mode == Mode::WaitingForTitle && g_game.scene == SCENE_TITLE) {
        s.mode = Mode::Playing;
        ApplyMenuStart(s.data.start);
    }
    s.current = 0;
}

void AfterStep() {
    switch (g_session.mode) {
        case Mode::Recording:
            RecordStep();
            break;
        case Mode::WaitingForTitle:
            break;
        case Mode::Playing:
            if (g_session.startsNextStep) {
                g_session.startsNextStep = false;
                break;
            }
            PlayStep();
            break;
        case Mode::Off:
        case Mode::Handed:
            break;
    }
}

int StepsThisPass() {
    const Session& s = g_session;
    return s.mode == Mode::Playing && s.fromList && s.liveSkip ? kFastForwardSteps : 1;
}

bool WatchingFromList() {
    return g_session.mode == Mode::Playing && g_session.fromList;
}

bool StopLoop() {
    return g_session.mismatchFrame > 0 || (g_session.stopAtEnd && g_session.over);
}

int MismatchFrame() {
    return g_session.mismatchFrame;
}

void Reset() {
    const bool menuRecording = g_session.menuRecording;
    g_session.mode = Mode::Off;
    g_session.data = ReplayData{};
    g_session.frame = 0;
    g_session.current = 0;
    g_session.over = false;
    g_session.stopAtEnd = false;
    g_session.fromList = false;
    g_session.onlineFromList = false;
    g_session.startsNextStep = false;
    g_session.mismatchFrame = 0;
    g_session.takenOver = false;
    g_session.mapsBackAtEnd = false;
    g_session.originalLength = 0;
    g_session.menuRecording = menuRecording;
    SetInputTap(nullptr);
}

}  // namespace vm::replay
