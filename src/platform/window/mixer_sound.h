// Sound through SDL_mixer for the window backend.
#pragma once

#include <memory>

#include "platform/internal.h"

namespace plat::detail {

// Opens the audio device; nullptr when there is none (the caller then runs silent).
std::unique_ptr<SoundDevice> OpenMixerDevice();
void CloseMixerDevice();

}  // namespace plat::detail
