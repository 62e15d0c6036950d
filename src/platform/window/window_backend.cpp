// The window backend: an SDL window with an accelerated renderer when there
// is one (software otherwise), no vsync (the game paces its own frames),
// keyboard and hot-plugged game controllers, SDL_mixer sound, and real
// message boxes.
#include "platform/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/window/mixer_sound.h"

namespace plat {
namespace detail {
namespace {

constexpr int kAtlasPage = 4096;

int RealClock() {
    return static_cast<int>(SDL_GetTicks());
}

int ShowBox(SDL_Window* parent, const char* text, const char* caption, int type) {
    const bool yesNo = (type & 0x0F) == MB_YESNO;
    const SDL_MessageBoxButtonData yesNoButtons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
    };
    const SDL_MessageBoxButtonData okButton[1] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,      parent, caption, text, yesNo ? 2 : 1,
                                  yesNo ? yesNoButtons : okButton, nullptr};
    int answer = -1;
    // No display, or the box was closed without a choice: the safe answer.
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) return DefaultAnswer(type);
    return answer;
}

int ShowBoxWithoutWindow(const char* text, const char* caption, int type) {
    return ShowBox(nullptr, text, caption, type);
}

class WindowBackend : public BackendImpl {
   public:
    int Start(const InitOptions& options) override {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            std::fprintf(stderr, "kit: cannot start video: %s\n", SDL_GetError());
            return -1;
        }
        videoUp_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsUp_ = true;

        const int scale = std::clamp(options.scale, 1, 8);
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kScreenW * scale, kScreenH * scale, flags);
        if (!window_) {
            std::fprintf(stderr, "kit: cannot open the window: %s\n", SDL_GetError());
            Stop();
            return -1;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "kit: cannot create a renderer: %s\n", SDL_GetError());
            Stop();
            return -1;
        }
        // The game draws 640x480; the window shows it scaled and letterboxed.
        SDL_RenderSetLogicalSize(renderer_, kScreenW, kScreenH);
        SDL_RendererInfo info{};
        int page = kAtlasPage;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            if (info.max_texture_width > 0) page = std::min(page, info.max_texture_width);
            if (info.max_texture_height > 0) page = std::min(page, info.max_texture_height);
        }
        AttachRenderer(renderer_, page, true);
        SDL_ShowCursor(options.fullscreen ? SDL_DISABLE : SDL_ENABLE);

        sound_ = OpenMixerDevice();
        if (!sound_) sound_ = std::make_unique<VirtualSoundDevice>(&RealClock);
        return 0;
    }

    void Stop() override {
        DetachRenderer();
        for (SDL_GameController*& pad : pads_) {
            if (pad) SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        sound_.reset();
        CloseMixerDevice();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        padsUp_ = videoUp_ = false;
    }

    bool Headless() const override { return false; }

    int ProcessMessage() override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_KEYDOWN:
                    KeyDown(ev.key);
                    break;
                case SDL_KEYUP:
                    KeyUp(ev.key);
                    break;
                case SDL_WINDOWEVENT:
                    // Keys released while another window had focus never report it.
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) g_keys.fill(0);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    AddPad(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    RemovePad(ev.cdevice.which);
                    break;
                default:
                    break;
            }
        }
        return quit_ ? -1 : 0;
    }

    int Present() override { return PresentOffscreen(); }
    int Now() override { return RealClock(); }
    void Sleep(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

    int ShowMessageBox(const char* text, const char* caption, int type) override {
        return ShowBox(window_, text, caption, type);
    }

    int PadState(int pad) override {
        if (pad < 0 || pad > 1 || !pads_[pad]) return 0;
        SDL_GameController* c = pads_[pad];
        PadSample s;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            s.button[b] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
        }
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            s.axis[a] = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
        }
        return PadBits(s);
    }

    int PadCount() override { return (pads_[0] != nullptr) + (pads_[1] != nullptr); }

    SoundDevice& Sound() override { return *sound_; }

   private:
    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    }

    void KeyDown(const SDL_KeyboardEvent& k) {
        if (k.repeat) return;
        const SDL_Scancode sc = k.keysym.scancode;
        const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        // The full-screen keys belong to the window, not to the game.
        if (sc == SDL_SCANCODE_F11 || (enter && (k.keysym.mod & KMOD_ALT))) {
            swallowed_[sc] = true;
            ToggleFullscreen();
            return;
        }
        if (int code = ScanCodeFor(sc)) g_keys[code] = 1;
    }

    void KeyUp(const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        if (sc >= 0 && sc < SDL_NUM_SCANCODES && swallowed_[sc]) {
            swallowed_[sc] = false;
            return;
        }
        if (int code = ScanCodeFor(sc)) g_keys[code] = 0;
    }

    // The first controller connected is pad 0, the next pad 1; a pad keeps
    // its number while it stays connected, and a new one takes the lowest
    // free number.
    void AddPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (SDL_GameController* p : pads_) {
            if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;
        }
        for (SDL_GameController*& p : pads_) {
            if (!p) {
                p = SDL_GameControllerOpen(deviceIndex);
                return;
            }
        }
    }

    void RemovePad(SDL_JoystickID id) {
        for (SDL_GameController*& p : pads_) {
            if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
                SDL_GameControllerClose(p);
                p = nullptr;
            }
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SoundDevice> sound_;
    std::array<SDL_GameController*, 2> pads_{};
    std::array<bool, SDL_NUM_SCANCODES> swallowed_{};
    bool quit_ = false;
    bool videoUp_ = false;
    bool padsUp_ = false;
};

BackendImpl* MakeWindowBackend() {
    return new WindowBackend();
}

}  // namespace
}  // namespace detail

void RegisterWindowBackend() {
    detail::g_makeWindowBackend = &detail::MakeWindowBackend;
    detail::g_windowMessageBox = &detail::ShowBoxWithoutWindow;
}

}  // namespace plat
