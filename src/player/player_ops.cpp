/*
 * Sets up the two player records and advances them each frame. InitPlayer and ClearPlayer build
 * fresh records for a new game, while EnterStage and PlaceForBoss move a record into the entering
 * state for a stage or boss start. StepPlayerMotion runs every frame in a fixed order: movement,
 * hit box shift, formation switch, hit test, then the life-state timers. lifeState 1 steers, 2 is
 * dying, 3 is entering and 0 is out of play, with stateFrame as the shared clock. A separate
 * position history keeps the player's recent trail.
 */
#include "player/player_ops.h"

#include <cmath>

#include "core/slots.h"
#include "core/world.h"
#include "bullet/effect.h"
#include "input/input.h"
#include "player/first_character.h"
#include "player/hits.h"

namespace vm {

namespace {

constexpr double kStartSpeed = 4.0;
constexpr double kHitSize = 10;
// Dying lasts 30 frames and entering 240. The first 60 frames of entering are automatic flight at
// 3 pixels per frame.
constexpr int kDyingFrames = 30;
constexpr int kEnteringFrames = 240;
constexpr int kAutoFlightFrames = 60;
constexpr int kExtraStage = 6;

bool InBounds(double x, double y) {
    return x >= kPlayerMinX && x <= kPlayerMaxX && y >= kPlayerMinY && y <= kPlayerMaxY;
}

bool Held(int pad, int button) {
    return CheckStatePad(pad, button) > 0;
}

// The aura that circles a player from the start of a game (kinds 6 and 7).
void SpawnAura(const PlayerRecord& record, int kind, int frame) {
    SpawnEffect(AdditiveEffect(kind, 4, frame, -1, 120, 0.8, record.x, record.y));
}

}  // namespace

void RecomputeHitBox(PlayerRecord& r) {
    CentreBox(r.x, r.y, r.hitWidth, r.hitHeight, r.hitX1, r.hitY1, r.hitX2, r.hitY2);
}

// The hit box is recomputed at the end because StepPlayerMotion only shifts it by each frame's
// displacement afterwards.
void InitPlayer(PlayerRecord& r, int padIndex, double startY) {
    // Nothing of an earlier game survives: shots, options, blink and motion
    // start afresh.
    r = PlayerRecord{};
    r.x = 100;
    r.y = startY;
    r.lifeState = 1;
    r.stateFrame = 1;
    r.poseSheet = 0;
    r.power = 0;
    r.lives = 3;
    r.charge = 0;
    r.animFrame = 0;
    r.formation = 1;
    r.continues = 3;
    r.padIndex = padIndex;
    r.scale = 1.0;
    r.angle = 0;
    r.speed = kStartSpeed;
    r.hitWidth = kHitSize;
    r.hitHeight = kHitSize;
    RecomputeHitBox(r);
}

void ClearPlayer(PlayerRecord& r) {
    // lifeState stays 0, so the record is out of play. padIndex 1 makes PadOf read pad 1.
    r = PlayerRecord{};
    r.padIndex = 1;
    r.hitWidth = kHitSize;
    r.hitHeight = kHitSize;
    RecomputeHitBox(r);
}

void EnterStage(PlayerRecord& r, double startY) {
    r.x = -100;
    r.y = startY;
    // Coming from dying at x = -100 with no motion, entering frame 1 moves 0 and sets moveX to 3.
    // Frames 2 to 60 then move 3 each, so x reaches -100 + 177 = 77 before steering begins.
    r.lifeState = 3;
    r.stateFrame = 1;
    r.animFrame = 0;
    r.charge = 0;
    r.angle = 0;
    RecomputeHitBox(r);
    if (g_game.stageIndex == kExtraStage) r.continues = 0;
}

void PlaceForBoss(PlayerRecord& r) {
    if (r.lifeState <= 0) return;
    r.x = 320;
    r.y = 200;
    r.lifeState = 3;
    // A stateFrame of 60 skips the automatic flight. Steering starts once the count passes 60, and
    // entering lasts another 180 frames until 240.
    r.stateFrame = 60;
    RecomputeHitBox(r);
}

void MovePlayer(PlayerRecord& r) {
    const int pad = PadOf(r);
    const ButtonMap& map = g_buttonMap[pad];
    const bool left = Held(pad, map.left);
    const bool up = Held(pad, map.up);
    const bool right = Held(pad, map.right);
    const bool down = Held(pad, map.down);

    // Cycles 0..3, changing every 5 frames: stateFrame 37 gives 17 / 5 = 3. Up adds 4 and down
    // adds 8, and up wins when both are held.
    r.animFrame = (r.stateFrame % 20) / 5;

    // Outside steering the stored motion is applied as is. That motion is 0 while dying and 3
    // during the automatic flight.
    const bool steering = r.lifeState == 1 || (r.lifeState == 3 && r.stateFrame > kAutoFlightFrames);
    if (!steering) {
        r.x += r.moveX;
        r.y += r.moveY;
        return;
    }
    if (up) {
        r.animFrame += 4;
    } else if (down) {
        r.animFrame += 8;
    }

    // Diagonals share the speed: at speed 4 each axis steps 4 / 1.414 ≈ 2.83. Left and right held
    // together cancel when both steps fit.
    const double d = (left || right) && (up || down) ? std::sqrt(2.0) : 1.0;
    const double step = r.speed / d;
    const double startX = r.x;
    const double startY = r.y;
    // Each direction is tried on its own, so a player against a wall still
    // slides along it.
    if (left && InBounds(r.x - step, r.y)) r.x -= step;
    if (right && InBounds(r.x + step, r.y)) r.x += step;
    if (down && InBounds(r.x, r.y + step)) r.y += step;
    if (up && InBounds(r.x, r.y - step)) r.y -= step;
    // The displacement actually made is kept, so StepPlayerMotion can shift the hit box by it.
    r.moveX = r.x - startX;
    r.moveY = r.y - startY;
}

void SwitchFormationOnSkip(PlayerRecord& r) {
    const int pad = PadOf(r);
    // A count of 1 is only the first frame of a press, so holding the button switches once.
    // Formations cycle 0, 1, 2.
    if (CheckStatePad(pad, g_buttonMap[pad].skip) != 1) return;
    r.formation = (r.formation + 1) % 3;
    for (PlayerOption& o : r.options) o.moveFrame = 0;
}

void StepLifeState(PlayerRecord& r) {
    // Each transition returns before the increment, so the new state begins its count at 1.
    if (r.lifeState == 2 && r.stateFrame >= kDyingFrames) {
        r.lifeState = 3;
        r.stateFrame = 1;
        return;
    }
    if (r.lifeState == 3 && r.stateFrame >= kEnteringFrames) {
        r.lifeState = 1;
        r.blinkCount = 0;
        return;
    }
    if (r.lifeState == 2 && r.stateFrame >= 0 && r.stateFrame < kDyingFrames) {
        if (r.stateFrame == 0) {
            // Power drops by 10 but never below 0: 25 becomes 15, and 7 becomes 0.
            r.power = r.power >= 10 ? r.power - 10 : 0;
            r.lives -= 1;
            r.speed = kStartSpeed;
        }
        // Parked off the left edge; no displacement is carried into the
        // re-entry, so it starts exactly at (-100, 240).
        r.x = -100;
        r.y = 240;
        r.moveX = 0;
        r.moveY = 0;
        RecomputeHitBox(r);
    } else if (r.lifeState == 3 && r.stateFrame >= 0 && r.stateFrame < kEnteringFrames) {
        if (r.stateFrame < kAutoFlightFrames) {
            r.moveX = 3;
            r.moveY = 0;
        }
        // blinkCount rises through entering and is reset when play resumes.
        r.blinkCount += 1;
    }
    r.stateFrame += 1;
}

void StepPlayerMotion(PlayerRecord& r) {
    MovePlayer(r);
    // A record out of play keeps its hit box where it is.
    if (r.lifeState > 0) {
        r.hitX1 += r.moveX;
        r.hitY1 += r.moveY;
        r.hitX2 += r.moveX;
        r.hitY2 += r.moveY;
    }
    SwitchFormationOnSkip(r);
    PlayerHitTest(r);
    StepLifeState(r);
}

void RecordHistory(const PlayerRecord& r, PositionHistory& h) {
    const double dx = r.x - h.x[0];
    const double dy = r.y - h.y[0];
    // Compares squared distance against 0.01, which is 0.1 pixel. A move of (0.05, 0.05) gives
    // 0.005 and adds no point.
    if (dx * dx + dy * dy <= 0.01) return;
    // Shifts every point one place older, dropping the oldest.
    for (int i = kHistoryPoints - 1; i > 0; --i) {
        h.x[i] = h.x[i - 1];
        h.y[i] = h.y[i - 1];
    }
    h.x[0] = r.x;
    h.y[0] = r.y;
}

void FillHistory(const PlayerRecord& r, PositionHistory& h) {
    for (int i = 0; i < kHistoryPoints; ++i) {
        h.x[i] = r.x;
        h.y[i] = r.y;
    }
}

void ResetPlayersForNewGame() {
    InitPlayer(g_players[0], 0, 150);
    SpawnAura(g_players[0], fx::FirstPlayerRing, 0);
    if (g_game.playerCount == 2) {
        InitPlayer(g_players[1], 1, 330);
        SpawnAura(g_players[1], fx::SecondPlayerRing, 5);
    } else {
        ClearPlayer(g_players[1]);
    }
    // Both histories are filled, the cleared 2P record's included, so no trail starts from stale
    // points.
    FillHistory(g_players[0], g_history[0]);
    FillHistory(g_players[1], g_history[1]);
    PlaceCompanion();
}

int CountActive(const PlayerShot* shots, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += shots[i].active > 0 ? 1 : 0;
    return count;
}

int CountActiveOptions(const PlayerRecord& r) {
    int count = 0;
    for (const PlayerOption& o : r.options) count += o.active > 0 ? 1 : 0;
    return count;
}

}  // namespace vm
