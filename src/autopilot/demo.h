// The menu's demo: after a while without input on the main menu, a stage the
// player has reached plays by itself under the autopilot until any key or
// button is pressed.
//
// The menu counts its idle frames and starts the demo game; the frame loop's
// hooks (see autopilot/autopilot.h) let the bot steer it, watch for a
// player's key or button and take the game back to the menu when it leaves
// the stage.
#pragma once

namespace vm {

// Frames without any input on the waiting menu before the demo starts (30 s).
constexpr int kDemoIdleFrames = 1800;

// True while the demo game is playing (it writes no records and is not kept
// as a replay).
bool DemoRunning();

// Called by the menu every frame, after its own step: counts the frames in
// a row the menu has waited for input (phase 1) with no key or pad input
// held at all, and starts the demo game once they reach kDemoIdleFrames.
void WatchMenuIdle();

// The stage the next demo plays: stage 0 until the records show a finished
// game, then stages 0 to 5 in turn.
int NextDemoStage();

// Starts the demo game at NextDemoStage(), one player, past the first story.
void StartDemo();

// Ends the demo game and lands on the menu, which fades in anew. Nothing of
// the demo game is kept.
void EndDemo();

// Frame loop side. DemoPlayerInput, before the bot writes this frame's keys:
// true when a key went down since DemoMarkBotKeys (the bot presses none in
// between) or a pad reads any input (the bot uses no pad).
bool DemoPlayerInput();
// After the bot wrote this frame's keys.
void DemoMarkBotKeys();
// True while the demo game is in a scene it plays in (the stage load and
// the stage); anything else (the story before the bosses, a continue
// question, the game over) ends it.
bool DemoSceneGoesOn();
// Draws the demo caption over the playfield just drawn.
void DrawDemoCaption();

// Forgets the demo's state (tests).
void ResetDemo();

}  // namespace vm
