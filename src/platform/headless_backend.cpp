// The headless backend: no window and no audio device. Time is a virtual
// millisecond clock that only Sleep moves, input comes from the functions of
// headless.h, and frames are drawn by SDL's software renderer into a
// 640x480 surface, only while drawing is switched on.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdio>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace plat {
namespace detail {
namespace {

// Passed to AttachRenderer at start-up alongside the renderer and the surface it draws into.
constexpr int kAtlasPage = 2048;

// Everything the headless backend keeps. Start and Stop both replace it with a default-constructed
// value, so no clock, pad or surface state carries over from one run to the next.
struct HeadlessState {
    bool active = false;
    // Virtual milliseconds since Start; only Sleep moves it, so Now returns the same value until
    // something sleeps.
    int nowMs = 0;
    std::array<int, 2> padBits{};
    // Pads start disconnected, so PadState reads 0 until SetPadConnected turns one on.
    std::array<bool, 2> padConnected{};
    std::array<PadInput, 2> pads{};  // latches presses between two reads
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

HeadlessState H;

// A plain function, so the sound device can be given a pointer to it and keep time on the same
// virtual clock as Now.
int VirtualClock() {
    return H.nowMs;
}

class HeadlessBackend : public BackendImpl {
   public:
    int Start(const InitOptions&) override {
        // Resetting first means a second Start begins from time 0 with no pads connected and no
        // stale pointers.
        H = HeadlessState{};
        H.surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGB888);
        if (!H.surface) return -1;
        H.renderer = SDL_CreateSoftwareRenderer(H.surface);
        // A failed renderer frees the surface it would have drawn into, leaving H without pointers
        // to freed memory.
        if (!H.renderer) {
            SDL_FreeSurface(H.surface);
            H.surface = nullptr;
            return -1;
        }
        AttachRenderer(H.renderer, kAtlasPage, false, H.surface);
        // Frames are only drawn when the harness or a test asks for them.
        SetDrawGate(false);
        // Set last, so the headless controls stay no-ops when Start failed part-way.
        H.active = true;
        return 0;
    }

    void Stop() override {
        DetachRenderer();
        if (H.renderer) SDL_DestroyRenderer(H.renderer);
        if (H.surface) SDL_FreeSurface(H.surface);
        // Cleared after the renderer and surface are destroyed, so H.active is false and later
        // headless calls return early.
        H = HeadlessState{};
    }

    bool Headless() const override { return true; }
    int ProcessMessage() override { return 0; }
    int Present() override { return 0; }
    int Now() override { return H.nowMs; }
    // Returns at once; Sleep(16) three times moves Now from 0 to 48.
    void Sleep(int ms) override { H.nowMs += ms; }

    // Nothing is shown; the caller gets the default answer for the box type.
    int ShowMessageBox(const char*, const char*, int type) override { return DefaultAnswer(type); }
    void SetFullscreen(bool) override {}

    int PadState(int pad) override {
        if (pad < 0 || pad > 1) return 0;
        if (!H.padConnected[pad]) {
            // A disconnected pad is still read with nothing held, so the pad's latches advance
            // exactly as they would for an idle pad.
            H.pads[pad].Read(0);
            return 0;
        }
        return H.pads[pad].Read(H.padBits[pad]);
    }

    bool PadConnected(int pad) override { return pad >= 0 && pad < 2 && H.padConnected[pad]; }

    int PadCount() override {
        // Between 0 and 2.
        return static_cast<int>(H.padConnected[0]) + static_cast<int>(H.padConnected[1]);
    }

    SoundDevice& Sound() override { return sound_; }

    std::string ClipboardText() override { return clipboard_; }
    bool SetClipboardText(const char* text) override {
        // A null text is stored as the empty string.
        clipboard_ = text != nullptr ? text : "";
        return true;
    }

   private:
    VirtualSoundDevice sound_{&VirtualClock};
    std::string clipboard_;
};

}  // namespace

BackendImpl* MakeHeadlessBackend() {
    return new HeadlessBackend();
}

}  // namespace detail

namespace headless {

using detail::H;

void SetKey(int scanCode, bool down) {
    detail::SetKeyState(scanCode, down);
}

void SetPadBit(int pad, int bit, bool down) {
    // Pad numbers outside 0..1 and bits outside 0..15 are ignored.
    if (pad < 0 || pad > 1 || bit < 0 || bit > 15) return;
    if (down) {
        H.padBits[pad] |= 1 << bit;
        // Press latches the bit as well, so a press and release between two reads is still seen
        // once.
        H.pads[pad].Press(1 << bit);
    } else {
        H.padBits[pad] &= ~(1 << bit);
        H.pads[pad].Release(1 << bit);
    }
}

void SetPadConnected(int pad, bool connected) {
    if (pad < 0 || pad > 1) return;
    H.padConnected[pad] = connected;
    // Disconnecting drops the pad's latched presses; its held bits stay in padBits.
    if (!connected) H.pads[pad].Reset();
}

void TypeText(const char* text) {
    detail::AddTypedText(text);
}

void ReleaseAll() {
    // Connection state is left as it was; only key and pad inputs are released.
    detail::g_keys.fill(0);
    detail::ClearKeyLatch();
    H.padBits = {};
    for (detail::PadInput& p : H.pads) p.Reset();
}

void SetDrawingEnabled(bool enabled) {
    // Ignored before Start and after Stop.
    if (H.active) detail::SetDrawGate(enabled);
}

bool DrawingEnabled() {
    return H.active && detail::DrawGate();
}

namespace {

// Runs `use` on the frame with the debug overlay drawn over it, then puts
// the frame back as it was.
template <typename Use>
bool WithOverlay(Use use) {
    // Flushing makes queued draws reach the surface before it is read or saved.
    SDL_RenderFlush(H.renderer);
    if (!detail::HasDebugOverlay()) return use();
    // A copy of the frame, so the overlay can be taken off again afterwards.
    SDL_Surface* frame = SDL_DuplicateSurface(H.surface);
    if (!frame) return false;
    const bool gate = detail::DrawGate();
    // While the gate is off every draw returns at once, so it is forced on for the overlay and put
    // back to what it was.
    detail::SetDrawGate(true);
    detail::DrawDebugOverlay();
    SDL_RenderFlush(H.renderer);
    detail::SetDrawGate(gate);
    const bool ok = use();
    // Without blending the copy overwrites the overlay pixels instead of mixing with them.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(frame, nullptr, H.surface, nullptr);
    SDL_FreeSurface(frame);
    return ok;
}

void CopyPixels(std::vector<uint32_t>& pixels) {
    // One uint32_t per pixel, row after row, with no pitch padding.
    pixels.resize(static_cast<size_t>(H.surface->w) * H.surface->h);
    for (int y = 0; y < H.surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(H.surface->pixels) +
                                                            static_cast<size_t>(y) * H.surface->pitch);
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * H.surface->w;
        // The top byte is masked off, leaving 0xRRGGBB.
        for (int x = 0; x < H.surface->w; ++x) out[x] = row[x] & 0xFFFFFF;
    }
}

}  // namespace

bool SaveScreenshot(const char* path) {
    if (!H.active || !path) return false;
    return WithOverlay([&] { return IMG_SavePNG(H.surface, path) == 0; });
}

bool ReadScreen(std::vector<uint32_t>& pixels) {
    pixels.clear();
    if (!H.active) return false;
    SDL_RenderFlush(H.renderer);
    CopyPixels(pixels);
    return true;
}

bool ReadPicture(std::vector<uint32_t>& pixels) {
    if (!H.active) {
        pixels.clear();
        return false;
    }
    return WithOverlay([&] {
        CopyPixels(pixels);
        return true;
    });
}

}  // namespace headless
}  // namespace plat
