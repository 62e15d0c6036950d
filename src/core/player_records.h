#pragma once

namespace vm {

// The players and what they own on the playfield (operations: player/).
struct PlayerShot {
    int active;       // 0 free, 1 in flight
    int damage;
    int age;
    int spare;
    int imageIndex;
    int blendKind;    // 0 opaque, 1 additive, 2 alpha
    int blendParam;
    int anchored;
    double scale;
    double heading;
    double angle;
    double polarSpeed;
    double x, y;
    double vx, vy;
    double boxX1, boxY1, boxX2, boxY2;
    double width, height;
};

struct PlayerOption {
    int active;
    int moveFrame;
    int image;
    double scale;
    double angle;
    double x, y;
    double stepX, stepY;
};

constexpr int kMainShots = 16;
constexpr int kOptions = 3;
constexpr int kOptionShots = 30;
constexpr int kHistoryPoints = 100;

struct PlayerRecord {
    int lifeState;   // 0 out of play, 1 playing, 2 dying, 3 entering
    int stateFrame;
    int blinkCount;
    int poseSheet;
    int power;
    int lives;
    int charge;
    int animFrame;
    int formation;
    int continues;
    int padIndex;
    double scale;
    double angle;
    double speed;
    double hitX1, hitY1, hitX2, hitY2;
    double hitWidth, hitHeight;
    double x, y;
    double moveX, moveY;
    PlayerShot shots[kMainShots];
    PlayerShot chargedShot;
    PlayerOption options[kOptions];
    PlayerShot optionShots[kOptionShots];
};

// Last places a player has been, newest first.
struct PositionHistory {
    double x[kHistoryPoints];
    double y[kHistoryPoints];
};

// The first character's companion.
// The first character's companion, drawn beside the 1P record.
struct CompanionRecord {
    int active;     // 1 once placed; updated only while 1
    int frame;      // frames since the last release of a charge of 5 or more
    int animFrame;  // (frame mod 20) div 5
    int mode;       // 0 hidden, 1 shown, 2 attacking
    int scale;      // 1
    int alpha;      // alpha-blend strength for drawing, 200
    double x, y;    // always (player x - 50, player y - 20)
    double angle;   // 0
};

}  // namespace vm
