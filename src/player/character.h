// The frame step the two characters share, and the table of what sets them
// apart: the first character charges a shot its companion fires; the second
// throws anchors that fly out and come back. Options, formations, option
// shots and the position history are the same for both (first_character.h).
#pragma once

#include "bullet/effect.h"
#include "player/player.h"

namespace vm {

// What differs between the characters in the shared step.
struct Character {
    int chargingSound;  // starts at kChargeSoundAt, silenced on every released frame
    // Each held frame from a charge of kMinCharge on (particles, and the
    // first character's companion pose).
    void (*whileCharging)(PlayerRecord& record);
    // A charge of at least kMinCharge let go; `full` when it had reached
    // kFullCharge. The charge is already 0.
    void (*release)(PlayerRecord& record, bool full);
    // The main shots and their boxes, one frame.
    void (*moveShots)(PlayerRecord& record);
    // The charged attack's own step (the companion's shot, or the anchors).
    void (*stepChargedAttack)(PlayerRecord& record);
    // After the rest of the step, or null (the first character's companion).
    void (*afterStep)();
};

// By character: 0 the first (the 1P record), 1 the second (the 2P record).
extern const Character kCharacters[2];

// The character a record plays: the 1P record's is the first, the 2P
// record's the second.
int CharacterOf(const PlayerRecord& record);

// The fields both characters' charge particles share: an additive effect
// whose `work` holds 5.
inline Effect ChargeParticle(int kind, int imageGroup, int frame, int lifetime, int blendParam, double scale) {
    Effect e = AdditiveEffect(kind, imageGroup, frame, lifetime, blendParam, scale);
    e.work = 5.0;
    return e;
}

// Charge while the shot button is held, release on letting go.
void UpdateCharge(PlayerRecord& record);

// The whole part of a stage or boss frame of player `index` (0 or 1), in its
// fixed order.
void StepPlayer(int index);

}  // namespace vm
