/*
 * Runs the first character's main volley, charge display, companion and charged shot, and the
 * option rules both characters use: options appearing with power, three formation handlers that
 * glide options to target points, and option shots. StepPlayer calls these in a fixed order each
 * frame, so the history read by RunFormation does not yet hold this frame's position. The
 * companion is global state tied to the 1P record: ReleaseCompanion puts it in mode 2 at frame 0,
 * and UpdateCompanion later launches the charged shot from that frame count. Each option carries
 * its glide state (moveFrame, stepX, stepY) from one frame to the next.
 */
#include "player/first_character.h"

#include <cmath>

#include "assets/assets.h"
#include "assets/sound.h"
#include "bullet/effect.h"
#include "core/random_draws.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/character.h"
#include "player/player_ops.h"
#include "player/shot_util.h"

namespace vm {


namespace {

// Companion frame at which the charged shot leaves, and at which the attack
// pose ends.
constexpr int kCompanionFireFrame = 4;
// A release and the UpdateCompanion call that follows it in the same frame bring the frame to 1,
// so the shot leaves on the fourth call, three frames after release.
constexpr int kCompanionAttackEnd = 20;

// What differs between the two characters in the shared option rules,
// indexed by the record's character (0 first, 1 second).
struct OptionRules {
    // Example: the first character's options in the front formation (1) fire shots of 10.
    int shotDamage[3];  // by formation
    // Only the first character plays the "option lost" sound.
    bool lossSound;     // "option lost" sound when power drops below a threshold
};
constexpr OptionRules kOptionRules[2] = {
    {{3, 10, 3}, true},
    {{5, 8, 5}, false},
};

// Option-shot velocities by formation: [formation][options 1-2 or option 3][shot].
struct Velocity {
    double vx, vy;
};
// Example: in the front formation (1), options 1 and 2 fire right at (10, ±8), and option 3 fires
// left at (-10, ±8).
constexpr Velocity kOptionShotVelocity[3][2][2] = {
    {{{0, -10}, {0, 10}}, {{0, -10}, {0, 10}}},
    {{{10, -8}, {10, 8}}, {{-10, -8}, {-10, 8}}},
    {{{-10, 0}, {-10, 0}}, {{-10, 0}, {-10, 0}}},
};

// Places one main shot of the volley; false when every slot is in flight.
bool PlaceMainShot(PlayerRecord& r, int damage, double y) {
    const int slot = FindFreeSlot(r.shots, kMainShots);
    if (slot < 0) return false;
    PlayerShot& s = r.shots[slot];
    // Resetting the whole record clears the age and any other field left over from the slot's last
    // shot.
    s = PlayerShot{};
    s.active = 1;
    s.damage = damage;
    s.imageIndex = 0;
    s.blendKind = 2;
    s.blendParam = 255;
    s.scale = 1.0;
    s.x = r.x;
    s.y = y;
    s.vx = 12;
    s.vy = 0;
    s.width = 32;
    s.height = 16;
    CentreBoxOn(s);
    return true;
}

// Two particles that spiral in on the companion point.
void SpawnChargeParticles(const PlayerRecord& r) {
    const double cx = r.x - 50;
    const double cy = r.y - 20;
    const Effect particle = ChargeParticle(fx::FirstCharge, 15, 1, 67, 0, 1.8);
    for (int i = 0; i < 2; ++i) {
        // A null result stops the loop, so the second particle is not attempted.
        const Effect* e = SpawnEffect(particle, [&](Effect& e) {
            const double a = DrawHeading();
            e.heading = a;
            e.angle = a;
            // The particle starts 90 pixels out on the side opposite its heading.
            e.x = cx - 90 * std::cos(a);
            e.y = cy - 90 * std::sin(a);
            e.owner = plat::GetRand(1);
        });
        if (e == nullptr) return;
    }
}

// The companion flickers into view as the charge grows and stays at full charge.
void ShowCompanionByCharge(int charge) {
    // From 5 to 39 the companion shows when charge % 10 is 6 to 9. From 40 to 79 it shows one
    // frame in four. At exactly 80 it turns on, and higher charges leave the mode as it is, so it
    // stays shown.
    if (charge >= kMinCharge && charge <= 39) {
        g_companion.mode = charge % 10 > 5 ? 1 : 0;
    } else if (charge >= 40 && charge < kFullCharge) {
        g_companion.mode = charge % 4 == 3 ? 1 : 0;
    } else if (charge == kFullCharge) {
        g_companion.mode = 1;
    }
}

void GlideOptions(PlayerRecord& r, const double (&tx)[kOptions], const double (&ty)[kOptions]) {
    for (int k = 0; k < kOptions; ++k) {
        PlayerOption& o = r.options[k];
        if (o.active == 0) continue;
        // On frame 0 the step is set to a thirtieth of the gap, so a gap of 60 pixels closes 2
        // pixels a frame. From frame 30 on, or at a negative frame, the option snaps to its
        // target.
        if (o.moveFrame >= 0 && o.moveFrame < kGlideFrames) {
            if (o.moveFrame == 0) {
                o.stepX = (tx[k] - o.x) / kGlideFrames;
                o.stepY = (ty[k] - o.y) / kGlideFrames;
            }
            // The player's own motion is added so that the glide keeps up.
            o.x += o.stepX + r.moveX;
            o.y += o.stepY + r.moveY;
        } else {
            o.x = tx[k];
            o.y = ty[k];
        }
        o.moveFrame += 1;
    }
}

// History entry `distance / speed` pixels of path behind the player, kept
// inside the history for any speed.
int TrailIndex(double distance, double speed) {
    // Example: a distance of 120 at speed 4 gives entry 30. A speed of 0 gives infinity, and a
    // negative speed gives a negative quotient, so both fall to the last entry.
    const double q = distance / speed;
    return q >= 0 && q < kHistoryPoints ? static_cast<int>(q) : kHistoryPoints - 1;
}

using FormationHandler = void (*)(PlayerRecord&, const PositionHistory&);
// The order matches the formation numbers: 0 trail, 1 front, 2 back.
constexpr FormationHandler kFormations[] = {FormationTrail, FormationFront, FormationBack};
static_assert(sizeof kFormations / sizeof kFormations[0] == 3);

}  // namespace

void PlaceCompanion() {
    const PlayerRecord& p = g_players[0];
    g_companion.active = 1;
    g_companion.frame = 0;
    g_companion.animFrame = 0;
    g_companion.mode = 0;
    g_companion.scale = 1;
    g_companion.alpha = 200;
    g_companion.x = p.x - 50;
    g_companion.y = p.y - 20;
    g_companion.angle = 0;
}

void FireMainShot(PlayerRecord& r) {
    // The sound depends only on the first shot's placement, so a volley whose upper shot finds no
    // slot stays silent.
    if (r.power < 10) {
        if (PlaceMainShot(r, 10, r.y)) RequestSe(se::Shot);
        return;
    }
    const bool first = PlaceMainShot(r, 8, r.y - 20);
    PlaceMainShot(r, 8, r.y + 20);
    if (first) RequestSe(se::Shot);
}

void MoveMainShots(PlayerRecord& r) {
    for (PlayerShot& s : r.shots) {
        // Only shots in state 1 fly, but every shot above 0 has its box moved.
        if (s.active != 1) continue;
        s.age += 1;
        s.x += s.vx;
        s.y += s.vy;
        if (OutsideShotField(s)) s.active = 0;
    }
    for (PlayerShot& s : r.shots) {
        if (s.active > 0) MoveBox(s);
    }
}

void ChargeCompanion(PlayerRecord& r) {
    SpawnChargeParticles(r);
    ShowCompanionByCharge(r.charge);
}

void ReleaseCompanion(PlayerRecord&, bool full) {
    // Mode 0 is not drawn, so a partial release hides the companion.
    g_companion.mode = full ? 2 : 0;
    g_companion.frame = 0;
}

void FireChargedShot(PlayerRecord& r) {
    PlayerShot& s = r.chargedShot;
    s = PlayerShot{};
    s.active = 1;
    s.damage = 100;
    s.imageIndex = 0;
    s.blendKind = 2;
    s.blendParam = 255;
    s.scale = 1.0;
    s.angle = 0;
    s.x = r.x;
    s.y = r.y;
    s.vx = 30;
    s.vy = 0;
    s.width = 200;
    s.height = 200;
    CentreBoxOn(s);
    RequestSe(se::ChargedShot);
}

void MoveChargedShot(PlayerRecord& r) {
    PlayerShot& s = r.chargedShot;
    if (s.active != 1) return;
    s.age += 1;
    s.x += s.vx;
    s.y += s.vy;
    // Cycles images 0 to 3, changing every 5 frames.
    s.imageIndex = (s.age % 20) / 5;
    if (s.x > 740 || s.x < -100 || s.y > 580 || s.y < -100) s.active = 0;
}

void UpdateOptions(PlayerRecord& r) {
    const int character = CharacterOf(r);
    for (int k = 0; k < kOptions; ++k) {
        PlayerOption& o = r.options[k];
        // Each option is tested on its own. Example: at power 35, options 1 and 2 are on and
        // option 3 is off.
        if (o.active == 0 && r.power >= kOptionPower[k]) {
            o.active = 1;
            o.moveFrame = 0;
            o.image = g_assets.optionImage[character];
            o.scale = 1.0;
            o.angle = 0;
            o.x = r.x;
            o.y = r.y;
            RequestSe(se::OptionGained);
        } else if (o.active != 0 && r.power < kOptionPower[k]) {
            o.active = 0;
            if (kOptionRules[character].lossSound) RequestSe(se::OptionLost);
        }
    }
}

void FormationTrail(PlayerRecord& r, const PositionHistory& h) {
    double tx[kOptions], ty[kOptions];
    const double distance[kOptions] = {60, 120, 180};
    for (int k = 0; k < kOptions; ++k) {
        const int i = TrailIndex(distance[k], r.speed);
        tx[k] = h.x[i];
        ty[k] = h.y[i];
    }
    GlideOptions(r, tx, ty);
}

void FormationFront(PlayerRecord& r, const PositionHistory&) {
    const double tx[kOptions] = {r.x + 50, r.x + 50, r.x - 50};
    const double ty[kOptions] = {r.y - 50, r.y + 50, r.y};
    GlideOptions(r, tx, ty);
}

void FormationBack(PlayerRecord& r, const PositionHistory&) {
    const double tx[kOptions] = {r.x - 50, r.x - 30, r.x - 30};
    const double ty[kOptions] = {r.y, r.y - 50, r.y + 50};
    GlideOptions(r, tx, ty);
}

void RunFormation(PlayerRecord& r, PositionHistory& h) {
    // With an out-of-range formation the options stay where they are.
    if (r.formation < 0 || r.formation >= 3) return;
    kFormations[r.formation](r, h);
}

void FireOptionShots(PlayerRecord& r) {
    // This is the same press condition under which StepPlayer fires the main volley.
    if (ShotCounter(r) != 1) return;
    if (r.formation < 0 || r.formation >= 3) return;
    const int character = CharacterOf(r);
    const int damage = kOptionRules[character].shotDamage[r.formation];
    const int image = g_assets.optionShotImage[character];
    for (int k = 0; k < kOptions; ++k) {
        const PlayerOption& o = r.options[k];
        if (o.active == 0) continue;
        // When the bank is full the function returns, so the options after this one fire nothing
        // this frame.
        for (const Velocity& v : kOptionShotVelocity[r.formation][k < 2 ? 0 : 1]) {
            const int slot = FindFreeSlot(r.optionShots, kOptionShots);
            if (slot < 0) return;
            PlayerShot& s = r.optionShots[slot];
            s = PlayerShot{};
            s.active = 1;
            s.damage = damage;
            s.imageIndex = image;
            s.blendKind = 0;
            s.blendParam = 255;
            s.scale = 1.0;
            s.angle = 0;
            s.x = o.x;
            s.y = o.y;
            s.vx = v.vx;
            s.vy = v.vy;
            s.width = 30;
            s.height = 30;
            CentreBoxOn(s);
        }
    }
}

void MoveOptionShots(PlayerRecord& r) {
    for (PlayerShot& s : r.optionShots) {
        if (s.active == 0) continue;
        s.age += 1;
        s.x += s.vx;
        s.y += s.vy;
        if (OutsideShotField(s)) s.active = 0;
    }
    for (PlayerShot& s : r.optionShots) {
        if (s.active != 0) MoveBox(s);
    }
}

void UpdateCompanion() {
    CompanionRecord& c = g_companion;
    if (c.active != 1) return;
    // The companion always follows the 1P record, whichever record released the charge.
    PlayerRecord& p = g_players[0];
    c.frame += 1;
    c.x = p.x - 50;
    c.y = p.y - 20;
    if (c.mode == 2) {
        if (c.frame == kCompanionFireFrame) FireChargedShot(p);
        if (c.frame == kCompanionAttackEnd) c.mode = 0;
    }
    c.animFrame = (c.frame % 20) / 5;
}

}  // namespace vm
