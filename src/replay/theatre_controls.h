// The theatre in the window: its keys (each rebindable beside the players'
// keys), the pad's controls, and the timeline bar and help line that show
// while the controls are in use.
#pragma once

#include "replay/theatre.h"

namespace vm::replay {

enum TheatreAction {
    kTheatrePause,
    kTheatreStepBack,
    kTheatreStepForward,
    kTheatreSlower,
    kTheatreFaster,
    kTheatreBack5,
    kTheatreForward5,
    kTheatreBack30,
    kTheatreForward30,
    kTheatrePrevMark,
    kTheatreNextMark,
    kTheatreTakeOver,
    kTheatreActionCount
};

// Scan codes of the actions' keys: at first, and as bound now.
int DefaultTheatreKey(int action);
int TheatreKey(int action);
void SetTheatreKey(int action, int key);
// What the action is called on the keys screen and the help line.
const char* TheatreActionName(int action);

// Frames a seek press moves.
constexpr int kShortSeek = 5 * 60;
constexpr int kLongSeek = 30 * 60;

// Once a pass before the theatre runs it (window): reads the theatre's keys
// and the pads' live state and sends the commands they ask for.
void ReadTheatreControls(Theatre& theatre);
// Sends one action's command, as a press does.
void ApplyTheatreAction(Theatre& theatre, int action);
// Draws the speed, and while the controls are in use (or paused) the
// timeline and the help line, over the frame just drawn.
void DrawTheatreOverlay(const Theatre& theatre);
// Passes the bar stays after the last press.
constexpr int kOverlayPasses = 180;
// Shows the bar now, as a press does (the harness's playback lines).
void ShowTheatreOverlay();

}  // namespace vm::replay
