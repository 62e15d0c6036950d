// The window backend: an SDL window with an accelerated renderer when there
// is one (software otherwise), no vsync (the game paces its own frames),
// keyboard and hot-plugged game controllers, SDL_mixer sound, and message
// boxes drawn in the window itself.
#include "platform/window/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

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

constexpr int kAtlasPage = 2048;
constexpr Uint32 kBoxFrameMs = 16;

int RealClock() {
    return static_cast<int>(SDL_GetTicks());
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Whether an X window manager runs (one that announces itself on the root
// window, as every current one does). Without one nobody acts on a request
// for full screen, so the window has to cover the screen by itself. Xlib is
// reached through the copy SDL has loaded, so the program links nothing more.
bool X11WindowManagerRuns(Display* display) {
    using InternAtomFn = Atom (*)(Display*, const char*, Bool);
    using RootFn = Window (*)(Display*);
    using GetPropertyFn = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                  unsigned long*, unsigned char**);
    using FreeFn = int (*)(void*);
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return true;
    auto internAtom = reinterpret_cast<InternAtomFn>(SDL_LoadFunction(lib, "XInternAtom"));
    auto root = reinterpret_cast<RootFn>(SDL_LoadFunction(lib, "XDefaultRootWindow"));
    auto getProperty = reinterpret_cast<GetPropertyFn>(SDL_LoadFunction(lib, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<FreeFn>(SDL_LoadFunction(lib, "XFree"));
    bool runs = true;
    if (internAtom && root && getProperty && xfree) {
        runs = false;
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (getProperty(display, root(display), check, 0, 1, False, AnyPropertyType, &type, &format,
                            &items, &after, &data) == Success) {
                runs = items == 1 && format == 32;
            }
            if (data) xfree(data);
        }
    }
    SDL_UnloadObject(lib);
    return runs;
}
#endif

// Whether asking the system for full screen works: there is something that
// grants it (any video system but a bare X server).
bool SystemFullscreenWorks(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return X11WindowManagerRuns(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return true;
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

        // A window larger than the screen would open partly off it.
        requestedScale_ = std::clamp(options.scale, 1, 8);
        const SDL_Rect usable = UsableArea(0);
        scale_ = FitWindowScale(requestedScale_, usable.w, usable.h);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kScreenW * scale_, kScreenH * scale_, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            std::fprintf(stderr, "kit: cannot open the window: %s\n", SDL_GetError());
            Stop();
            return -1;
        }
        // The window manager's frame is known once the window is up.
        SDL_PumpEvents();
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        scale_ = FitWindowScale(scale_, usable.w, usable.h, left + right, top + bottom);
        RestoreWindow();
        if (scale_ < requestedScale_) {
            std::fprintf(stderr,
                         "kit: a window %d times the picture does not fit the screen; using %d times\n",
                         requestedScale_, scale_);
        }

        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::fprintf(stderr, "kit: cannot create a renderer: %s\n", SDL_GetError());
            Stop();
            return -1;
        }
        SDL_RendererInfo info{};
        int page = kAtlasPage;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            if (info.max_texture_width > 0) page = std::min(page, info.max_texture_width);
            if (info.max_texture_height > 0) page = std::min(page, info.max_texture_height);
        }
        // The game draws 640x480; the window shows it scaled and letterboxed.
        AttachRenderer(renderer_, page, true);
        if (options.fullscreen) SetFullscreen(true);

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
                    TypingKey(ev.key);
                    if (WindowKey(ev.key) || ev.key.repeat) break;
                    if (const int code = ScanCodeFor(ev.key.keysym.scancode)) SetKeyState(code, true);
                    break;
                case SDL_KEYUP:
                    KeyUp(ev.key);
                    break;
                case SDL_TEXTINPUT:
                    AddTypedText(ev.text.text);
                    break;
                default:
                    CommonEvent(ev);
                    break;
            }
        }
        return quit_ ? -1 : 0;
    }

    int Present() override { return PresentOffscreen(); }
    int Now() override { return RealClock(); }
    void Sleep(int ms) override { SDL_Delay(static_cast<Uint32>(ms)); }

    // The box runs its own little loop over the frame drawn so far, which
    // comes back unchanged once the box is answered.
    int ShowMessageBox(const char* text, const char* caption, int type) override {
        MessageBoxDialog box(text, caption, type);
        int saved = MakeScreen(kScreenW, kScreenH);
        if (saved >= 0 && GetDrawScreenGraph(0, 0, kScreenW, kScreenH, saved) != 0) {
            DeleteGraph(saved);
            saved = -1;  // no copy of the frame to be had: the box goes over black
        }
        while (!box.Answered()) {
            SDL_Event ev;
            while (!box.Answered() && SDL_PollEvent(&ev)) BoxEvent(ev, box);
            if (box.Answered()) break;
            box.Draw(saved);
            PresentOffscreen();
            SDL_Delay(kBoxFrameMs);
        }
        if (saved >= 0) {
            PushPlainDrawState();
            DrawGraph(0, 0, saved, 0);
            PopDrawState();
            DeleteGraph(saved);
        }
        // The key or button that answered is the box's: the game must not
        // take it as a press of its own, now or while it stays held.
        ClearKeyLatch();
        for (int p = 0; p < 2; ++p) padInput_[p].Swallow(PolledBits(p));
        return box.Answer();
    }

    void SetFullscreen(bool fullscreen) override {
        if (!window_ || fullscreen == fullscreen_) return;
        fullscreen_ = fullscreen;
        if (fullscreen) {
            selfFullscreen_ = !SystemFullscreenWorks(window_);
            if (selfFullscreen_) {
                // Nobody to grant full screen: a frameless window over the whole display.
                SDL_Rect bounds{0, 0, kScreenW, kScreenH};
                SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds);
                SDL_SetWindowBordered(window_, SDL_FALSE);
                SDL_SetWindowPosition(window_, bounds.x, bounds.y);
                SDL_SetWindowSize(window_, bounds.w, bounds.h);
                SDL_RaiseWindow(window_);
            } else {
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            SDL_ShowCursor(SDL_DISABLE);
        } else {
            if (selfFullscreen_) {
                SDL_SetWindowBordered(window_, SDL_TRUE);
            } else {
                SDL_SetWindowFullscreen(window_, 0);
            }
            selfFullscreen_ = false;
            // Back to the start-up size, whatever the system made of it.
            RestoreWindow();
            SDL_ShowCursor(SDL_ENABLE);
        }
        // Show the last frame again at once in its new place, rather than
        // whatever the window held before.
        SDL_PumpEvents();
        PresentOffscreen(false);
    }

    int PadState(int pad) override {
        if (pad < 0 || pad > 1) return 0;
        if (!pads_[pad]) {
            padInput_[pad].Read(0);
            return 0;
        }
        return padInput_[pad].Read(PolledBits(pad));
    }

    int PadCount() override { return (pads_[0] != nullptr) + (pads_[1] != nullptr); }
    bool PadConnected(int pad) override { return pad >= 0 && pad < 2 && pads_[pad] != nullptr; }

    SoundDevice& Sound() override { return *sound_; }

    std::string ClipboardText() override {
        std::string text;
        if (char* clip = SDL_GetClipboardText()) {
            text = clip;
            SDL_free(clip);
        }
        return text;
    }

    bool SetClipboardText(const char* text) override { return SDL_SetClipboardText(text) == 0; }

   private:
    static SDL_Rect UsableArea(int display) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
        return r;
    }

    // The window at its start-up size, centred in the display's usable area.
    void RestoreWindow() {
        const int w = kScreenW * scale_, h = kScreenH * scale_;
        SDL_SetWindowSize(window_, w, h);
        const SDL_Rect usable = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(window_)));
        if (usable.w <= 0 || usable.h <= 0) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        const int x = usable.x + left + std::max(0, (usable.w - w - left - right) / 2);
        const int y = usable.y + top + std::max(0, (usable.h - h - top - bottom) / 2);
        SDL_SetWindowPosition(window_, x, y);
    }

    int PolledBits(int pad) const {
        SDL_GameController* c = pads_[pad];
        if (!c) return 0;
        PadSample s;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            s.button[b] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
        }
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            s.axis[a] = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
        }
        return PadBits(s);
    }

    // Events the frame loop and a message box handle alike. Returns the pad
    // state bits a controller event pressed (the pad in *padOut).
    int CommonEvent(const SDL_Event& ev, int* padOut = nullptr) {
        switch (ev.type) {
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
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const int p = PadFor(ev.cbutton.which); p >= 0) {
                    if (padOut) *padOut = p;
                    return padInput_[p].Button(ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (const int p = PadFor(ev.caxis.which); p >= 0) {
                    if (padOut) *padOut = p;
                    return padInput_[p].Axis(ev.caxis.axis, ev.caxis.value);
                }
                break;
            default:
                break;
        }
        return 0;
    }

    void BoxEvent(const SDL_Event& ev, MessageBoxDialog& box) {
        switch (ev.type) {
            case SDL_QUIT:
                // Closing the window answers the box and then ends the game.
                quit_ = true;
                box.Dismiss();
                break;
            case SDL_KEYDOWN:
                if (WindowKey(ev.key) || ev.key.repeat) break;
                // Keys that go down in the box belong to it, up to their release.
                swallowed_[ev.key.keysym.scancode] = true;
                box.KeyDown(ScanCodeFor(ev.key.keysym.scancode));
                break;
            case SDL_KEYUP:
                KeyUp(ev.key);
                break;
            default:
                box.PadDown(CommonEvent(ev));
                break;
        }
    }

    // Backspace (also held down, repeating) and Ctrl+V reach the typed text.
    static void TypingKey(const SDL_KeyboardEvent& k) {
        if (k.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
            AddTypedText("\b");
        } else if (k.keysym.scancode == SDL_SCANCODE_V && (k.keysym.mod & KMOD_CTRL) && !k.repeat) {
            if (char* clip = SDL_GetClipboardText()) {
                AddTypedText(clip);
                SDL_free(clip);
            }
        }
    }

    // The full-screen keys belong to the window, not to the game. Returns
    // true when the key was one of them.
    bool WindowKey(const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        if (sc != SDL_SCANCODE_F11 && !(enter && (k.keysym.mod & KMOD_ALT))) return false;
        swallowed_[sc] = true;
        if (!k.repeat) SetFullscreen(!fullscreen_);
        return true;
    }

    void KeyUp(const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        if (sc >= 0 && sc < SDL_NUM_SCANCODES && swallowed_[sc]) {
            swallowed_[sc] = false;
            return;
        }
        if (const int code = ScanCodeFor(sc)) SetKeyState(code, false);
    }

    int PadFor(SDL_JoystickID id) const {
        for (int p = 0; p < 2; ++p) {
            if (pads_[p] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[p])) == id) return p;
        }
        return -1;
    }

    // The first controller connected is pad 0, the next pad 1; a pad keeps
    // its number while it stays connected, and a new one takes the lowest
    // free number.
    void AddPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        if (PadFor(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;
        for (int p = 0; p < 2; ++p) {
            if (!pads_[p]) {
                pads_[p] = SDL_GameControllerOpen(deviceIndex);
                padInput_[p].Reset();
                return;
            }
        }
    }

    void RemovePad(SDL_JoystickID id) {
        const int p = PadFor(id);
        if (p < 0) return;
        SDL_GameControllerClose(pads_[p]);
        pads_[p] = nullptr;
        padInput_[p].Reset();
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SoundDevice> sound_;
    std::array<SDL_GameController*, 2> pads_{};
    std::array<PadInput, 2> padInput_{};
    std::array<bool, SDL_NUM_SCANCODES> swallowed_{};
    int requestedScale_ = 1;
    int scale_ = 1;
    bool fullscreen_ = false;
    bool selfFullscreen_ = false;  // covering the display by itself (no window manager)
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
}

}  // namespace plat
