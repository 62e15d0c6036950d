// The scene state machine: one handler per scene number, then the frame
// epilogue (requested sound effects, music control).
#pragma once

namespace vm {

using SceneHandler = void (*)();

// Runs one frame of the current scene and the epilogue.
void StepScene();
// The handler of a scene number, or null for a scene without one.
SceneHandler SceneHandlerFor(int scene);

// Handlers defined in this folder; the return to the title and the start of
// a new game are in screens/front.h.
void LoadAll();
// What the load leaves in the world besides the pictures and sounds: no
// story, the buttons from the settings, the title next. The window comes back here
// after an online game.
void SettleLoadedWorld();
void StageAdvance();
void ExitScene();

}  // namespace vm
