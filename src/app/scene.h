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
void StageAdvance();
void ExitScene();

}  // namespace vm
