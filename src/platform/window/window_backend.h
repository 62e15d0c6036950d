// The window backend: a real SDL window, SDL_mixer audio, the keyboard and
// game controllers. The program's main registers it before DxLib_Init;
// programs that only run headless (the tests) never link it.
#pragma once

namespace plat {

// Makes DxLib_Init with Backend::Window start the window backend.
void RegisterWindowBackend();

}  // namespace plat
