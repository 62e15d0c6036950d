#include "player/character.h"

#include "assets/sound.h"
#include "platform/platform.h"
#include "player/first_character.h"
#include "player/player_ops.h"
#include "player/second_character.h"
#include "player/shot_util.h"

namespace vm {

namespace {

// Charge at which the charging sound starts.
constexpr int kChargeSoundAt = 20;

}  // namespace

const Character kCharacters[2] = {
    {se::FirstCharging, ChargeCompanion, ReleaseCompanion, MoveMainShots, MoveChargedShot, UpdateCompanion},
    {se::SecondCharging, SpawnAnchorChargeParticles, ReleaseAnchors, MoveAnchorShots, UpdateAnchors, nullptr},
};

// The record's player slot, kept in padIndex, decides its character (and,
// separately, which pad steers it: PadOf).
int CharacterOf(const PlayerRecord& record) { return record.padIndex == 1 ? 1 : 0; }

void UpdateCharge(PlayerRecord& r) {
    if (r.lifeState <= 0) return;
    const Character& c = kCharacters[CharacterOf(r)];
    if (ShotCounter(r) > 0) {
        if (r.chargedShot.active == 0) r.charge += 1;
        if (r.charge == kChargeSoundAt) RequestSe(c.chargingSound);
        if (r.charge >= kMinCharge) c.whileCharging(r);
        return;
    }
    // Up (or a broken mapping, which counts as not pressed): every such frame
    // silences the charging sound; a small charge is kept for the next press.
    plat::StopSoundMem(g_sound.seHandle[c.chargingSound]);
    if (r.charge < kMinCharge) return;
    const bool full = r.charge >= kFullCharge;
    r.charge = 0;
    c.release(r, full);
}

void StepPlayer(int index) {
    PlayerRecord& p = g_players[index];
    PositionHistory& h = g_history[index];
    const Character& c = kCharacters[index];
    StepPlayerMotion(p);
    if (p.lifeState > 0 && ShotCounter(p) == 1) FireMainShot(p);
    c.moveShots(p);
    UpdateCharge(p);
    c.stepChargedAttack(p);
    // The charged attack's box moves with it (the anchor point's velocity is 0).
    if (p.chargedShot.active > 0) MoveBox(p.chargedShot);
    UpdateOptions(p);
    RunFormation(p, h);
    RecordHistory(p, h);
    FireOptionShots(p);
    MoveOptionShots(p);
    if (c.afterStep != nullptr) c.afterStep();
}

}  // namespace vm
