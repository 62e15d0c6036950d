// Start-up, the frame calls, time, input reads and message boxes: the parts
// of the kit layer that only forward to whichever backend is running.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "platform/internal.h"
#include "platform/platform.h"

namespace plat {
namespace detail {

std::array<char, 256> g_keys{};
BackendImpl* (*g_makeWindowBackend)() = nullptr;

namespace {
std::unique_ptr<BackendImpl> g_backend;
std::vector<std::string> g_boxLog;
std::array<char, 256> g_keyLatch{};     // went down since the last read
std::array<char, 256> g_keyReleased{};  // came up since the last read
std::array<char, 256> g_keyReported{};  // what the last read said
int g_keyPressCount = 0;
std::string g_typed;
}  // namespace

void AddTypedText(const char* text) {
    // A frame's typing is a few characters; a runaway paste is cut short.
    constexpr size_t kMaxTyped = 1024;
    if (text != nullptr && g_typed.size() < kMaxTyped) g_typed.append(text, std::min(std::strlen(text), kMaxTyped - g_typed.size()));
}

void SetKeyState(int scanCode, bool down) {
    if (scanCode < 0 || scanCode > 255) return;
    g_keys[scanCode] = down ? 1 : 0;
    (down ? g_keyLatch : g_keyReleased)[scanCode] = 1;
    if (down) ++g_keyPressCount;
}

void ClearKeyLatch() {
    g_keyLatch.fill(0);
    g_keyReleased.fill(0);
    g_keyReported.fill(0);
}

BackendImpl* Current() {
    return g_backend.get();
}

void LogMessageBox(const char* text, const char* caption) {
    std::string entry = caption;
    entry += ": ";
    entry += text;
    std::fprintf(stderr, "[message box] %s\n", entry.c_str());
    g_boxLog.push_back(std::move(entry));
}

int DefaultAnswer(int type) {
    return (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

}  // namespace detail

using detail::Current;

bool KeyHeldNow(int scanCode) {
    return scanCode >= 0 && scanCode < 256 && detail::g_keys[scanCode] != 0;
}

std::string TakeTypedText() {
    std::string out;
    out.swap(detail::g_typed);
    return out;
}

std::string GetClipboardText() {
    return Current() ? Current()->ClipboardText() : std::string();
}

bool SetClipboardText(const char* text) {
    return Current() != nullptr && text != nullptr && Current()->SetClipboardText(text);
}

int DxLib_Init(const InitOptions& options) {
    if (detail::g_backend) return -1;  // already running
    detail::BackendImpl* backend = nullptr;
    if (options.backend == Backend::Headless) {
        backend = detail::MakeHeadlessBackend();
    } else if (detail::g_makeWindowBackend) {
        backend = detail::g_makeWindowBackend();
    }
    if (!backend) return -1;
    std::unique_ptr<detail::BackendImpl> owned(backend);

    if (!options.datDir.empty()) SetDatDir(options.datDir.c_str());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "kit: PNG support unavailable: %s\n", IMG_GetError());
    }
    if (!detail::StartText()) {
        IMG_Quit();
        return -1;
    }
    detail::g_keys.fill(0);
    detail::ClearKeyLatch();
    if (owned->Start(options) != 0) {
        detail::StopText();
        IMG_Quit();
        return -1;
    }
    detail::g_backend = std::move(owned);
    detail::ResetDrawState();
    return 0;
}

void DxLib_End() {
    if (!detail::g_backend) return;
    detail::ResetSounds();
    detail::ResetFiles();
    detail::g_backend->Stop();  // detaches the renderer: textures and cached strings go first
    detail::StopText();
    detail::g_backend.reset();
    detail::g_keys.fill(0);
    detail::ClearKeyLatch();
    IMG_Quit();
}

bool IsHeadless() {
    return Current() && Current()->Headless();
}

int ChangeWindowMode(int windowed) {
    if (!Current()) return -1;
    Current()->SetFullscreen(windowed == 0);
    return 0;
}

int ProcessMessage() {
    return Current() ? Current()->ProcessMessage() : -1;
}

int ClearDrawScreen() {
    SDL_Renderer* r = detail::Renderer();
    if (!r) return -1;
    if (!detail::DrawGate()) return 0;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    return SDL_RenderClear(r) == 0 ? 0 : -1;
}

int ScreenFlip() {
    if (!Current()) return -1;
    const int result = Current()->Present();
    detail::EndFrame();
    return result;
}

int GetNowCount() {
    return Current() ? Current()->Now() : static_cast<int>(SDL_GetTicks());
}

void Sleep(int ms) {
    if (ms < 0) ms = 0;
    if (Current()) {
        Current()->Sleep(ms);
    } else {
        SDL_Delay(static_cast<Uint32>(ms));
    }
}

int GetHitKeyStateAll(char keys[256]) {
    if (!keys) return -1;
    for (int i = 0; i < 256; ++i) {
        if (detail::g_keyReported[i] && detail::g_keyReleased[i] && detail::g_keyLatch[i]) {
            // Released and pressed again since a read that saw it down: this
            // read sees it up and the next one sees the new press, so that
            // the press starts a fresh count.
            keys[i] = 0;
        } else {
            keys[i] = (detail::g_keys[i] | detail::g_keyLatch[i]) != 0 ? 1 : 0;
            detail::g_keyLatch[i] = 0;
        }
        detail::g_keyReleased[i] = 0;
        detail::g_keyReported[i] = keys[i];
    }
    return 0;
}

int GetJoypadInputState(int inputType) {
    if (!Current() || (inputType != 1 && inputType != 2)) return 0;
    return Current()->PadState(inputType - 1);
}

int GetJoypadNum() {
    return Current() ? Current()->PadCount() : 0;
}

bool JoypadConnected(int inputType) {
    return Current() && (inputType == 1 || inputType == 2) && Current()->PadConnected(inputType - 1);
}

int KeyPressCount() {
    return detail::g_keyPressCount;
}

namespace {
bool g_muted = false;
bool g_gateBeforeMute = true;
}  // namespace

void SetOutputsMuted(bool muted) {
    if (muted == g_muted) return;
    g_muted = muted;
    if (muted) {
        g_gateBeforeMute = detail::DrawGate();
        detail::SetDrawGate(false);
    } else {
        detail::SetDrawGate(g_gateBeforeMute);
    }
}

bool OutputsMuted() {
    return g_muted;
}

int MessageBoxA(const char* text, const char* caption, int type) {
    if (g_muted) return detail::DefaultAnswer(type);
    if (!text) text = "";
    if (!caption) caption = "";
    detail::LogMessageBox(text, caption);
    // Boxes are drawn in the game's window; before start-up there is none to ask in.
    if (Current()) return Current()->ShowMessageBox(text, caption, type);
    return detail::DefaultAnswer(type);
}

const std::vector<std::string>& MessageBoxLog() {
    return detail::g_boxLog;
}

}  // namespace plat
