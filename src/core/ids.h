// The game's numbered ids by name: sound effects, effect kinds, emitter kinds
// and boss attacks. The values are the numbers the data and the tables use
// (the sound table in assets/sound.cpp, the effect-kind routines in
// bullet/effect_kinds.cpp, the emitter table in bullet/emitter.cpp, the attack
// table in boss/attack.cpp), so they must not be renumbered.
#pragma once

namespace vm {

// Sound effects: the slot of each file in the sound table. The boss attacks'
// sounds are named after their files ("dat/se/b2nss.wav" is BossB2nss), as
// several attacks share one.
namespace se {
enum Id : int {
    Shot = 0,               // normal shots of both players
    ChargedShot = 1,        // the first character's charged shot
    PlayerDeath = 2,        // a player loses a life
    ExtraLife = 3,          // an extra-life item is picked up
    OptionGained = 4,       // a player gains an option
    FirstCharging = 5,      // the first character charging
    EnemyDeath = 6,         // an enemy dies, a terrain block is destroyed
    PowerItem = 7,          // a power item is picked up
    SpeedItem = 8,          // a speed item is picked up (never restarted while sounding)
    Decide = 9,             // a menu or configuration choice is confirmed
    BossB1s = 10,
    BossDeath = 11,         // a boss dies
    EnemyDeathSecond = 12,  // a second handle of EnemyDeath's file; nothing requests it
    BossB2nss = 13,
    SecondCharging = 14,    // the second character charging
    AnchorsThrown = 15,     // the second character's charged attack
    Hit = 16,               // a boss or an enemy is hit
    BlockBreak = 17,        // a terrain block is destroyed
    Cursor = 18,            // a menu cursor moves
    BlockHit = 19,          // a shot hits a terrain block
    PageTurn = 20,          // a story page is turned
    OptionLost = 21,        // a player loses an option
    BossB3nnl = 22,
    PillarMoves = 23,       // a terrain pillar starts moving
    PillarLands = 24,       // a terrain pillar lands
    BossB1ks = 25,
    BossB1yl = 26,
    BossB2nsl = 27,
    BossB3nns1 = 28,
    BossB3nns2 = 29,
    BossB4nhu = 30,
    BossB4nhl1 = 31,
    BossB4nhl2 = 32,
    BossB5hsb = 33,
    BossB5hsh = 34,
    BossB5hsk = 35,
    BossB5hss1 = 36,        // 36..39: BossB5hss1..BossB5hss4, one chosen at random
    BossB6mm = 40,
    Gather = 41,            // the gathering cue (emitter kind 8)
    BossB6mrs = 42,
    BossB6rt = 43,
    BossB7kh = 44,
    BossB7ks = 45,
    BossB6rml = 46,
};
}  // namespace se

// Effect kinds: the index of each kind's routine in the effect-kind table.
namespace fx {
enum Kind : int {
    EnemyExplosion = 0,
    ExplosionRing = 1,
    BulletFlash = 2,
    BossAura = 3,
    EnemyAura = 4,
    PlayerDeath = 5,
    FirstPlayerRing = 6,
    SecondPlayerRing = 7,
    FirstCharge = 8,
    SecondCharge = 9,
    ExplosionSpark = 10,
    BulletTrail = 11,
    SecondFade = 12,
    VerticalLaserWarning = 13,
    LaserFlash = 14,
    LongVerticalBeam = 15,
    HorizontalLaserWarning = 16,
    HorizontalBeam = 17,
    LongBeamHead = 18,
    ScreenFlash = 19,
    ChargeParticle = 20,
    SideBeamGlow = 21,
    ShortVerticalLaserWarning = 22,
    ShortLaserFlash = 23,
    ShortVerticalBeam = 24,
    ShortBeamHead = 25,
    SecondChargeSpin = 26,
    ExplosionBloom = 27,
    GatheringRing = 28,
    GatheringGlow = 29,
    HitSpark = 30,
    LifeSparkle = 31,
    DustPuff = 32,
    Debris = 33,
};
}  // namespace fx

// Emitter kinds: the index of each kind in the emitter table. Kind 1 has no
// sequence.
enum EmitterKindId : int {
    kEmitterBossExplosion = 0,
    kEmitterSideLaserLeft = 2,
    kEmitterSideLaserRight = 3,
    kEmitterLongLaserDown = 4,
    kEmitterLongLaserUp = 5,
    kEmitterShortLaserDown = 6,
    kEmitterShortLaserUp = 7,
    kEmitterGather = 8,
    kEmitterLifeSparkle = 9,
};

// Boss attacks: the pattern numbers the behaviour scripts start, the index of
// each attack's routine in the attack table. 30 is started by no script.
namespace attack {
enum Id : int {
    SidewaysRowsA = 0,
    SidewaysRowsB = 1,
    TorchesUp = 2,
    TorchesDown = 3,
    AimedShots = 4,
    SpiralRings = 5,
    TrailShots = 6,
    BigFan = 7,
    BeamsDown = 8,
    BeamsUp = 9,
    HeadingStream = 10,
    HeadingSpray = 11,
    FollowRing = 12,
    FallingBurstsDown = 13,
    FallingBurstsUp = 14,
    GreatBeam = 15,
    ShotsUp = 16,
    CurvingPairs = 17,
    BouncingOrbs = 18,
    SideBeamLeft = 19,
    ShortFan = 20,
    EightWay = 21,
    BouncingHeadsDown = 22,
    BouncingHeadsUp = 23,
    ShortBeamDown = 24,
    ShortBeamUp = 25,
    HalfRingFans = 26,
    Saucers = 27,
    Wheel = 28,
    SideBeamRight = 29,
    Unused = 30,
    DoubleRing = 31,
    HomingStars = 32,
    Fountain = 33,
};
}  // namespace attack

}  // namespace vm
