// Builders for the game records that tests put on the field by hand: a
// player shot, a boss, an enemy and a player. A builder names the fields a
// test cares about, in a chain:
//
//     g_players[0].shots[0] = Shot(300, 240).Box(16, 16).Damage(10);
//     BossRecord& boss = Boss(0).At(300, 240).Box(40, 40).Hp(1000);
//
// A shot is small and is built as a value: every field it does not name is
// zero. Bosses, enemies and players live in the world (a boss record holds
// four shooters of 1000 bullets) and are set in place: what the builder does
// not name keeps its value, shooters and shots included.
//
// Boxes are set from the centre and the size, or from the corners
// (Spanning) where a test works with exact edges: a box given by its
// corners is stored as given, never recomputed from a centre.
#pragma once

#include "boss/boss.h"
#include "core/world.h"
#include "enemy/enemy.h"
#include "player/player.h"

namespace vm::testing {

// What every builder shares: the record being built, which the builder
// stands for wherever a reference to that record is wanted. `Builder` is the
// builder itself, which each setter returns for the next. A builder lives
// for the one expression that builds, so it is never copied.
template <typename Builder, typename Record>
class RecordBuilder {
   public:
    RecordBuilder(const RecordBuilder&) = delete;
    RecordBuilder& operator=(const RecordBuilder&) = delete;

    operator Record&() const { return record_; }

   protected:
    explicit RecordBuilder(Record& record) : record_(record) {}

    Builder& Self() { return static_cast<Builder&>(*this); }
    template <typename Field, typename Value>
    Builder& Set(Field Record::*field, Value value) {
        record_.*field = value;
        return Self();
    }

    Record& record_;
};

// The setters shared by the builders of records with a centre, a motion and
// a hit box (boxX1..boxY2 with its width and height).
template <typename Builder, typename Record>
class PlacedRecordBuilder : public RecordBuilder<Builder, Record> {
   public:
    Builder& At(double x, double y) {
        this->record_.x = x;
        this->record_.y = y;
        return this->Self();
    }
    // A w x h hit box centred on the record.
    Builder& Box(double w, double h) {
        Record& r = this->record_;
        r.width = w;
        r.height = h;
        r.boxX1 = r.x - w / 2;
        r.boxY1 = r.y - h / 2;
        r.boxX2 = r.x + w / 2;
        r.boxY2 = r.y + h / 2;
        return this->Self();
    }
    // The hit box from (x1, y1) to (x2, y2) as given, with its centre and size.
    Builder& Spanning(double x1, double y1, double x2, double y2) {
        Record& r = this->record_;
        r.boxX1 = x1;
        r.boxY1 = y1;
        r.boxX2 = x2;
        r.boxY2 = y2;
        r.x = (x1 + x2) / 2;
        r.y = (y1 + y2) / 2;
        r.width = x2 - x1;
        r.height = y2 - y1;
        return this->Self();
    }
    // The straight part of the motion.
    Builder& Moving(double vx, double vy) {
        this->record_.vx = vx;
        this->record_.vy = vy;
        return this->Self();
    }
    // The polar part of the motion.
    Builder& Polar(double speed, double heading) {
        this->record_.polarSpeed = speed;
        this->record_.heading = heading;
        return this->Self();
    }

   protected:
    using RecordBuilder<Builder, Record>::RecordBuilder;
};

// ---- player shots -----------------------------------------------------------------

// A player shot in flight, built in the builder itself: centred at (x, y),
// or placed later by Spanning.
class Shot : public PlacedRecordBuilder<Shot, PlayerShot> {
   public:
    Shot() : PlacedRecordBuilder(shot_) { record_.active = 1; }
    Shot(double x, double y) : Shot() { At(x, y); }

    Shot& Damage(int damage) { return Set(&PlayerShot::damage, damage); }
    // The second character's anchor (1) or a plain shot (0).
    Shot& Anchored(int anchored = 1) { return Set(&PlayerShot::anchored, anchored); }
    Shot& Blend(int kind, int param) {
        record_.blendKind = kind;
        record_.blendParam = param;
        return *this;
    }
    Shot& Image(int index) { return Set(&PlayerShot::imageIndex, index); }

   private:
    PlayerShot shot_{};
};

// ---- bosses -----------------------------------------------------------------------

// Boss `index` fighting, in place in g_bosses. The size of its box is also
// its margin at the field's edges.
class Boss : public PlacedRecordBuilder<Boss, BossRecord> {
   public:
    explicit Boss(int index) : PlacedRecordBuilder(g_bosses[index]) {
        record_.state = kBossFighting;
        record_.slot = index;
    }

    Boss& Hp(int hp) { return Set(&BossRecord::hp, hp); }
    Boss& TouchKills(int touchKills) { return Set(&BossRecord::touchKills, touchKills); }
    // Drawn at scale 1 with the given brightness; full, as the stage set-up
    // leaves it, by default.
    Boss& Shown(int brightness = 255) {
        record_.brightness = brightness;
        record_.drawScale = 1;
        return *this;
    }
    // Shows bossSprite[graphic][animFrame].
    Boss& Sprite(int graphic, int animFrame) {
        record_.graphic = graphic;
        record_.animFrame = animFrame;
        return *this;
    }
    // Drawn mirrored left to right.
    Boss& Mirrored() { return Set(&BossRecord::mirrored, 1); }
};

// ---- enemies ----------------------------------------------------------------------

// The enemy of `slot` alive, in place in g_enemies.
class Enemy : public PlacedRecordBuilder<Enemy, EnemyRecord> {
   public:
    explicit Enemy(int slot) : PlacedRecordBuilder(g_enemies[slot]) {
        record_.alive = 1;
        record_.slot = slot;
    }

    Enemy& Hp(int hitPoints) { return Set(&EnemyRecord::hitPoints, hitPoints); }
};

// ---- players ----------------------------------------------------------------------

// A player record, or g_players[index], in place.
class Player : public RecordBuilder<Player, PlayerRecord> {
   public:
    explicit Player(PlayerRecord& player) : RecordBuilder(player) {}
    explicit Player(int index) : Player(g_players[index]) {}

    // Playing and open to hits: past its first frame, not blinking, not
    // steering anywhere.
    Player& Vulnerable() {
        record_.lifeState = 1;
        record_.stateFrame = 5;
        record_.blinkCount = 0;
        record_.moveX = record_.moveY = 0;
        return *this;
    }
    // The frame of the hit that took the last life: the life-state step has
    // just counted the lives below 0.
    Player& LastLifeJustLost() {
        record_.lifeState = 2;
        record_.stateFrame = 1;
        record_.lives = -1;
        return *this;
    }
    // Moves the player to (x, y), its hit box (of the record's hit size) with it.
    Player& At(double x, double y) {
        record_.x = x;
        record_.y = y;
        record_.hitX1 = x - record_.hitWidth / 2;
        record_.hitY1 = y - record_.hitHeight / 2;
        record_.hitX2 = x + record_.hitWidth / 2;
        record_.hitY2 = y + record_.hitHeight / 2;
        return *this;
    }
    Player& Lives(int lives) { return Set(&PlayerRecord::lives, lives); }
    Player& Continues(int continues) { return Set(&PlayerRecord::continues, continues); }
};

}  // namespace vm::testing
