#include "platform/window/virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace plat::virtualpad {
namespace {

struct Pad {
    SDL_Joystick* joystick = nullptr;  // our own hold on it, for setting its inputs
    SDL_JoystickID id = -1;
    std::deque<std::pair<int, bool>> queued;  // button, down
};

// Handles index this table; a pad pulled out leaves an empty place, so a
// handle is never reused.
std::vector<std::unique_ptr<Pad>> g_pads;

Pad* Find(int handle) {
    if (handle < 0 || handle >= static_cast<int>(g_pads.size())) return nullptr;
    return g_pads[handle].get();
}

// SDL calls this at every event pump, before it reads the pad's inputs.
void SDLCALL ApplyQueued(void* userdata) {
    Pad* pad = static_cast<Pad*>(userdata);
    if (pad->queued.empty() || !pad->joystick) return;
    const auto [button, down] = pad->queued.front();
    pad->queued.pop_front();
    SDL_JoystickSetVirtualButton(pad->joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

int DeviceIndexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    }
    return -1;
}

}  // namespace

int Plug() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return -1;
    auto pad = std::make_unique<Pad>();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Every button and axis of a game controller, in SDL's order, so that
    // SDL maps them one to one.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    desc.userdata = pad.get();
    desc.Update = &ApplyQueued;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    pad->joystick = SDL_JoystickOpen(index);
    if (!pad->joystick) {
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    pad->id = SDL_JoystickInstanceID(pad->joystick);
    g_pads.push_back(std::move(pad));
    return static_cast<int>(g_pads.size()) - 1;
}

bool Unplug(int handle) {
    Pad* pad = Find(handle);
    if (!pad) return false;
    SDL_JoystickClose(pad->joystick);
    const int index = DeviceIndexOf(pad->id);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    g_pads[handle].reset();
    return true;
}

void UnplugAll() {
    for (int h = 0; h < static_cast<int>(g_pads.size()); ++h) Unplug(h);
}

bool SetButton(int handle, int button, bool down) {
    Pad* pad = Find(handle);
    return pad && SDL_JoystickSetVirtualButton(pad->joystick, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SetAxis(int handle, int axis, int value) {
    Pad* pad = Find(handle);
    return pad && SDL_JoystickSetVirtualAxis(pad->joystick, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767))) == 0;
}

bool QueueButton(int handle, int button, bool down) {
    Pad* pad = Find(handle);
    if (!pad) return false;
    pad->queued.emplace_back(button, down);
    return true;
}

}  // namespace plat::virtualpad
