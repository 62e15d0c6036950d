// Internals shared by the kit layer and its two backends. Only files under
// src/platform/ (and the platform tests and benchmarks) include this header.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat::detail {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// ------------------------------------------------------------- sound -------

constexpr int kMaxVoices = 8;  // overlapping plays of one sound handle

struct VirtualVoice {
    bool active = false;
    bool loop = false;
    int startMs = 0;
};

// One loaded sound. The shared layer keeps the bookkeeping; the device keeps
// whatever it needs to play it.
struct SoundSlot {
    bool loaded = false;
    int bufferNum = 1;
    int volume = 255;  // 0..255
    int playCount = 0;
    int loopPosMs = 0;
    int lengthMs = 0;  // -1 when unknown
    bool streamed = false;
    std::string path;  // the file as opened
    // Virtual device.
    std::array<VirtualVoice, kMaxVoices> voices{};
    // Mixer device.
    void* chunk = nullptr;  // Mix_Chunk*
    void* music = nullptr;  // Mix_Music* (long pieces are streamed)
    std::array<int, kMaxVoices> channels{};
    std::array<uint32_t, kMaxVoices> channelStart{};
};

// What the sound table needs from the thing that makes noise.
class SoundDevice {
   public:
    virtual ~SoundDevice() = default;
    virtual bool Load(SoundSlot& slot, const std::string& path) = 0;
    virtual void Free(SoundSlot& slot) = 0;
    virtual void Play(SoundSlot& slot, bool loop) = 0;
    virtual void Stop(SoundSlot& slot) = 0;
    virtual bool Playing(SoundSlot& slot) = 0;
    virtual void ApplyVolume(SoundSlot& slot) = 0;
    // Moves a playing piece to `ms` from its start (streamed music only).
    virtual void Seek(SoundSlot& slot, int ms) {
        (void)slot;
        (void)ms;
    }
};

// A device without audio output: each play lasts the sound's length on the
// given millisecond clock, so CheckSoundMem answers as a real device would.
class VirtualSoundDevice : public SoundDevice {
   public:
    explicit VirtualSoundDevice(int (*clock)()) : clock_(clock) {}
    bool Load(SoundSlot& slot, const std::string& path) override;
    void Free(SoundSlot& slot) override;
    void Play(SoundSlot& slot, bool loop) override;
    void Stop(SoundSlot& slot) override;
    bool Playing(SoundSlot& slot) override;
    void ApplyVolume(SoundSlot&) override {}

   private:
    bool VoicePlaying(const SoundSlot& slot, const VirtualVoice& v) const;
    int (*clock_)();
};

// Length of a WAV or OGG file in milliseconds (rounded up), or -1 when the
// file is missing or neither format.
int ProbeSoundLengthMs(const std::string& path);
enum class SoundFormat { Unknown, Wav, Ogg };
SoundFormat ProbeSoundFormat(const std::string& path);
// Long OGG pieces (the music) are streamed rather than decoded whole; only
// one streamed piece sounds at a time.
bool StreamedSound(const std::string& path, int lengthMs);

void ResetSounds();  // frees every sound through the current device

// ----------------------------------------------------------- backend -------

// What differs between the window and the headless build of the kit.
class BackendImpl {
   public:
    virtual ~BackendImpl() = default;
    virtual int Start(const InitOptions& options) = 0;
    virtual void Stop() = 0;
    virtual bool Headless() const = 0;
    virtual int ProcessMessage() = 0;
    virtual int Present() = 0;
    virtual int Now() = 0;
    virtual void Sleep(int ms) = 0;
    virtual int ShowMessageBox(const char* text, const char* caption, int type) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual int PadState(int pad) = 0;
    virtual int PadCount() = 0;
    virtual bool PadConnected(int pad) = 0;
    virtual SoundDevice& Sound() = 0;
    virtual std::string ClipboardText() = 0;
    virtual bool SetClipboardText(const char* text) = 0;
};

BackendImpl* Current();  // nullptr before DxLib_Init
BackendImpl* MakeHeadlessBackend();
// Set by RegisterWindowBackend().
extern BackendImpl* (*g_makeWindowBackend)();

// Keyboard state shared by both backends, by scan code: what is down now.
extern std::array<char, 256> g_keys;
// A key went down or up. A key that goes down stays latched until the next
// GetHitKeyStateAll, so a tap shorter than a frame is still seen as held in
// one frame. A key that was seen held and is released and pressed again
// before the next read is seen up in that read and down in the one after,
// so that every press starts a fresh count.
void SetKeyState(int scanCode, bool down);
// Text typed, for TakeTypedText.
void AddTypedText(const char* text);
// Forgets every latched key press and release (a fresh start, or input a
// message box took).
void ClearKeyLatch();

// ------------------------------------------------------------ images -------

// Binds the drawing code to a renderer. offscreen: draw into a 640x480
// target texture that Present() scales into the window; otherwise draw
// straight into the renderer's output. cpuTarget: the surface behind a
// software renderer, into which images are drawn by the built-in
// rasterizer instead of SDL.
bool AttachRenderer(SDL_Renderer* renderer, int atlasPageSize, bool offscreen,
                    SDL_Surface* cpuTarget = nullptr);
void DetachRenderer();  // destroys every texture, image and cached string
SDL_Renderer* Renderer();
// Window backend: draws the debug overlay (unless told not to), copies the
// off-screen frame to the window and presents it.
int PresentOffscreen(bool overlay = true);
// Whether the debug overlay has any line to draw.
bool HasDebugOverlay();
// Headless: whether draw calls do anything.
void SetDrawGate(bool enabled);
bool DrawGate();
// Whether new images are packed into shared atlas pages (on by default);
// the benchmark turns it off to measure the difference.
void SetAtlasEnabled(bool enabled);
// Whether images are drawn by the outline of what in them leaves a mark,
// and opaque images without blending (on by default: the same picture with
// less filling); the benchmark turns it off to compare.
void SetDrawShortcuts(bool enabled);
// A frame is complete: lets go of pictures loaded on demand that were not
// drawn for a while.
void EndFrame();
// Headless: images drawn by the built-in rasterizer (on by default) or by
// SDL's software renderer, the path the window backend takes on the GPU.
void SetBuiltInRasterizer(bool enabled);
// Draw state back to its defaults (no blending, nearest, full brightness).
void ResetDrawState();
// Default draw state for an overlay, then the game's state back.
void PushPlainDrawState();
void PopDrawState();
// Draws a whole texture (a rendered string) at (x, y), tinted by a 0xRRGGBB
// colour, under the current blending and brightness.
int DrawTinted(SDL_Texture* tex, int x, int y, int w, int h, unsigned color);
// How many textures the image table owns (atlas pages plus single textures).
int TextureCount();
// The pixels those textures hold (what they take in memory, at 4 bytes each).
long TexturePixels();
// The surface the built-in rasterizer draws into, or null (a window).
SDL_Surface* CpuTarget();

// Premultiplied alpha (GPU renderers that take a custom blend function):
// the pictures' colours multiplied by their alpha, in place (ARGB8888).
void PremultiplyPixels(Uint32* pixels, int w, int h, int pitchPixels);
// The colour to modulate a premultiplied picture by so that the one
// premultiplied blend function gives what `mode` (NONE, BLEND or ADD) gives
// with `straight` on the picture as loaded: BLEND scales the colour by the
// alpha, ADD does too and sends alpha 0, so the destination is kept whole.
SDL_Color PremultipliedTint(SDL_BlendMode mode, SDL_Color straight);
// ONE, ONE_MINUS_SRC_ALPHA for colour and alpha alike.
SDL_BlendMode PremultipliedBlendMode();
// Whether the attached renderer draws premultiplied pictures.
bool Premultiplied();

// What the renderer was asked to do since the last ResetDrawStats: a
// measure of a frame's work that does not depend on how busy the machine is.
struct DrawStats {
    long draws = 0;            // textured draws (images, strings, the flip's copy)
    long fills = 0;            // filled and outlined boxes
    double pixels = 0;         // screen pixels covered by textured draws and boxes
    double addPixels = 0;      // of those, drawn additively
    double blendPixels = 0;    // of those, alpha-blended
    long blendSwitches = 0;    // draws whose blend mode differs from the draw before
    long textureSwitches = 0;  // textured draws whose texture differs from the one before
    long uploads = 0;          // pixel transfers to textures
    double uploadPixels = 0;
};
const DrawStats& GetDrawStats();
void ResetDrawStats();
// Counts a transfer of `pixels` pixels to a texture.
void CountUpload(double pixels);

// The part of an image that leaves a mark, as a convex polygon in the
// image's pixels (up to eight corners: a box with its corners cut), one
// pixel wider all round so that filtered edges come out the same. Drawing
// only that part gives the same picture and saves the filling of the empty
// rest: a round glow fills its box only three quarters.
struct Hull {
    int n = 0;  // corners; 0: the whole image (not worth cutting); -1: nothing at all
    std::array<SDL_FPoint, 8> p{};
};
// The hull of the pixels of rectangle r of s (ARGB8888) that leave a mark:
// alpha above zero, and for additive drawing some colour too.
Hull MakeHull(const SDL_Surface* s, const SDL_Rect& r, bool additive);
// Area of the convex polygon p of n corners.
float PolygonArea(const SDL_FPoint* p, int n);

// ------------------------------------------------------------- text --------

bool StartText();
void StopText();
void ClearTextCache();  // before the renderer goes away
// Draws the last lines of printfDx output over the frame.
void DrawDebugOverlay();
// Low-level text draw used by the overlay and DrawFormatStringToHandle.
int DrawText(int x, int y, unsigned color, int fontHandle, const char* text);
// Width in pixels of unformatted text, and the distance between two lines.
int TextWidth(int fontHandle, const char* text);
int FontLineHeight(int fontHandle);
// The game's Japanese face at the size message boxes use (opened once).
int MessageBoxFont();

// ------------------------------------------------------------- input -------

// Scan code for an SDL scancode, or 0 when the key has none.
int ScanCodeFor(SDL_Scancode sc);

// One game controller's inputs as read from SDL.
struct PadSample {
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> button{};
    std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axis{};
};
// The pad state word (bits 0..15) for a controller's inputs.
int PadBits(const PadSample& s);
constexpr int kStickDeadZone = 32767 / 3;
constexpr int kTriggerThreshold = 32767 / 3;

// One pad's state word as the game reads it once a frame. Inputs pressed
// since the last read stay latched, so a button pressed and released
// between two reads still counts as held in one (like keys, see
// SetKeyState); inputs swallowed by a message box stay unseen until they
// are released.
class PadInput {
   public:
    // The window backend feeds the controller's events; each returns the
    // state bits that went down with it.
    int Button(int sdlButton, bool down);
    int Axis(int sdlAxis, int value);
    // State bits that went down or up (the headless backend's scripted input).
    void Press(int bits) { pressed_ |= bits; }
    void Release(int bits) { released_ |= bits; }
    // This frame's state word: heldNow (the pad as it is now) plus the
    // latched presses, less the swallowed inputs. Clears the latch.
    int Read(int heldNow);
    // Everything held now (heldNow, or as the events last reported it) stays
    // unseen until released, and the latch is dropped.
    void Swallow(int heldNow);
    // The state word as the events last reported it.
    int EventBits() const { return PadBits(sample_); }
    void Reset() { *this = PadInput{}; }

   private:
    int Changed(int before);

    PadSample sample_;
    int pressed_ = 0;   // went down since the last read
    int released_ = 0;  // came up since the last read
    int reported_ = 0;  // what the last read said
    int swallowed_ = 0;
};

// ------------------------------------------------------- message box -------

// Splits text into lines no wider than maxWidth: at its newlines, then after
// a space or, in Japanese text, between two characters.
std::vector<std::string> WrapText(int fontHandle, const std::string& text, int maxWidth);

// A message box drawn over the game's frame in the game's font: the caption,
// the text and the buttons (Yes and No, or OK), answered by keys or a pad.
// The focus starts on the first button, so Return answers Yes; Escape
// answers No (OK).
class MessageBoxDialog {
   public:
    MessageBoxDialog(const char* text, const char* caption, int type);

    // A key went down (PC scan code): the arrows and Tab move the focus;
    // Return, Space and Z choose it; Escape cancels; Y and N answer directly.
    void KeyDown(int scanCode);
    // Pad state bits that went down: the directions move the focus, button 1
    // or Start chooses, button 2 cancels.
    void PadDown(int bits);
    // The window was closed: the answer nobody gave.
    void Dismiss();

    bool Answered() const { return answer_ != 0; }
    int Answer() const { return answer_; }
    int Focus() const { return focus_; }

    // Where everything goes on the 640x480 screen.
    struct Layout {
        int font = -1;
        int lineH = 0;
        SDL_Rect panel{};
        SDL_Rect title{};
        std::vector<std::string> lines;  // the text as wrapped (and cut to fit)
        int textX = 0, textY = 0;        // the first line's top-left corner
        std::vector<SDL_Rect> buttons;
    };
    const Layout& Place();
    // Draws the image `background` (or black for -1), dimmed, with the box over it.
    void Draw(int background);

   private:
    int EscapeAnswer() const;
    void Move(int step);

    std::string text_, caption_;
    int type_;
    std::vector<std::string> labels_;
    std::vector<int> answers_;
    int focus_ = 0;
    int answer_ = 0;
    bool placed_ = false;
    Layout layout_;
};

// ------------------------------------------------------- window fit --------

// The largest window scale, from 1 up to `requested`, at which the 640x480
// picture and the window's frame (frameW, frameH) fit the display's usable
// area. 1 when even that does not fit.
int FitWindowScale(int requested, int usableW, int usableH, int frameW = 0, int frameH = 0);
// Where the 640x480 frame goes in an output of outW x outH: as large as fits
// with its shape kept, centred, black bars around it.
SDL_Rect LetterboxRect(int outW, int outH);

// ------------------------------------------------------------- misc --------

void ResetFiles();  // closes every open reader
// Records a message box in the log and echoes it to stderr.
void LogMessageBox(const char* text, const char* caption);
// The answer a box gets when nobody can be asked.
int DefaultAnswer(int type);

}  // namespace plat::detail
