// The thin kit layer between the game and SDL2.
//
// The game calls these operations by the names a 2D game kit would give them.
// Everything is plain ints, floats and C strings: no SDL type crosses this
// header, and nothing above src/platform/ includes an SDL header.
//
// Handles are small integers into tables owned by the platform; -1 is the
// invalid handle and drawing or playing it does nothing.
//
// Two backends sit behind this interface: the window backend (a real SDL
// window, SDL_mixer audio, keyboard and game controllers) and the headless
// backend (no window, no audio device, a virtual clock, scripted input, and a
// software renderer that only draws the frames that are to be captured).
// The game logic runs identically on both.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// ---------------------------------------------------------------- set-up ---

enum class Backend { Window, Headless };

struct InitOptions {
    Backend backend = Backend::Window;
    bool fullscreen = false;   // window backend: start in (letterboxed) full screen
    int scale = 1;             // window backend: window size 640*scale x 480*scale (less if that does not fit)
    std::string title;         // window title (UTF-8)
    std::string datDir;        // where "dat/..." paths resolve; empty = "dat" beside the executable
};

// Starts the chosen backend. Returns 0, or -1 when the kit cannot be started.
int DxLib_Init(const InitOptions& options);
void DxLib_End();
bool IsHeadless();

// Switches the running window to a window (windowed != 0) of its start-up
// size or to full screen, with the picture letterboxed. Returns 0, or -1
// before start-up. The headless backend has no window and ignores it.
int ChangeWindowMode(int windowed);

// Pumps window events. Returns 0 while the program should go on, -1 once the
// window was closed. F11 and Alt+Enter toggle full screen here and never
// reach the game's input; losing focus releases every key.
int ProcessMessage();
// Clears the back buffer to black. Returns 0 on success.
int ClearDrawScreen();
// Presents the back buffer. Returns 0 on success.
int ScreenFlip();

// Milliseconds since start-up (virtual in the headless backend).
int GetNowCount();
// Sleeps (the headless backend advances its virtual clock instead).
void Sleep(int ms);

// ------------------------------------------------------------ images -------

// Loads a whole image (PNG content, any file name). The colour key
// (234, 122, 98) becomes transparent. Returns a handle or -1.
int LoadGraph(const char* path);
// Cuts an image into allNum cells of w x h, xNum per row, numbered left to
// right then top to bottom, and writes their handles to handles[0..allNum-1].
// Returns 0, or -1 (and writes -1 to every entry) when the file cannot be read.
int LoadDivGraph(const char* path, int allNum, int xNum, int yNum, int w, int h, int* handles);
// While on, LoadGraph and LoadDivGraph only look at a PNG file's size (other
// files are read at once); its pixels are read when one of its images is
// first drawn, and let go again once none was drawn for a second. For
// pictures that only some screens show.
void SetLoadOnDemand(bool onDemand);
// Runs `loads` (LoadGraph and LoadDivGraph calls) so that the images they
// load share atlas pages packed tallest first and made only as tall as what
// they hold, rather than filled in load order into pages of full size. In a
// window it runs `loads` twice: once only to learn the files' sizes from
// their headers, then for real. Headless it runs it once.
void LoadPacked(const std::function<void()>& loads);
// Writes the image's size. Returns 0, or -1 for an invalid handle (w, h = 0).
int GetGraphSize(int handle, int* w, int* h);

// Releases an image. A texture of its own is freed with its last image; room
// on a shared atlas page is not reused. Returns 0, or -1 for an invalid handle.
int DeleteGraph(int handle);

// Makes an off-screen 640x480-style image of the given size; returns a handle.
int MakeScreen(int w, int h);
// Copies the given rectangle of the back buffer into an image made by MakeScreen.
int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle);

// Draw operations. `trans` enables the image's transparency (colour key and
// alpha); without it the image is drawn opaque.
int DrawGraph(int x, int y, int handle, int trans);
int DrawGraphF(float x, float y, int handle, int trans);
// Centre at (x, y), scaled, rotated by angle radians, optionally mirrored
// left-right (turn != 0).
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int trans, int turn = 0);
int DrawRotaGraphF(float x, float y, double scale, double angle, int handle, int trans, int turn = 0);
// The sub-rectangle (srcX, srcY, w, h) of the image, top-left at (x, y).
int DrawRectGraphF(float x, float y, int srcX, int srcY, int w, int h, int handle, int trans, int turn = 0);
// The image stretched onto four corners: top-left, top-right, bottom-right, bottom-left.
int DrawModiGraphF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   int handle, int trans);
// A box from (x1, y1) to (x2, y2), the right and bottom edges excluded.
int DrawBox(int x1, int y1, int x2, int y2, unsigned color, int fill);

enum BlendMode { DX_BLENDMODE_NOBLEND = 0, DX_BLENDMODE_ALPHA = 1, DX_BLENDMODE_ADD = 2 };
// Blending for the draws that follow: 0 none, 1 alpha with strength param,
// 2 additive with strength param (0..255).
int SetDrawBlendMode(int mode, int param);
enum DrawMode { DX_DRAWMODE_NEAREST = 0, DX_DRAWMODE_BILINEAR = 1 };
int SetDrawMode(int mode);
// Colour multiplier for the draws that follow; each value is clamped to 0..255.
int SetDrawBright(int r, int g, int b);
unsigned GetColor(int r, int g, int b);

// -------------------------------------------------------------- text -------

// Creates a font. `name` is a face name (matched through fontconfig, falling
// back to the game's Japanese gothic face); fontType 3 is antialiased with an
// edge. Returns a handle or -1.
int CreateFontToHandle(const char* name, int size, int thick, int fontType);
// Draws UTF-8 text formatted printf-style. Returns 0.
int DrawFormatStringToHandle(int x, int y, unsigned color, int fontHandle, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));
// Width in pixels of the formatted text in that font.
int GetDrawFormatStringWidthToHandle(int fontHandle, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// Width in pixels of the first `length` bytes of UTF-8 text on one line in
// that font, measured without rendering it (for laying out text by words).
int GetDrawStringWidthToHandle(const char* text, int length, int fontHandle);
// Height in pixels of one line of text in that font, its edge included.
int GetFontLineSpaceToHandle(int fontHandle);
// Appends to the on-screen debug overlay (drawn over the frame at ScreenFlip)
// and echoes to stderr.
int printfDx(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Clears the on-screen debug text (the log below keeps everything).
int clsDx();
// Everything printed with printfDx since start-up (for the harness).
const std::vector<std::string>& DebugTextLog();

// ------------------------------------------------------------- sound -------

// Loads a sound (WAV or OGG, any file name). bufferNum = how many plays of
// it may overlap. Returns a handle or -1.
int LoadSoundMem(const char* path, int bufferNum = 3, int unionHandle = -1);
enum PlayType { DX_PLAYTYPE_NORMAL = 0, DX_PLAYTYPE_BACK = 1, DX_PLAYTYPE_LOOP = 3 };
// Plays a sound. playType 1 plays once in the background, 3 loops;
// topPositionFlag plays from the start.
int PlaySoundMem(int handle, int playType, int topPositionFlag = 1);
int StopSoundMem(int handle);
// 1 while the sound is playing, 0 otherwise, -1 for an invalid handle.
int CheckSoundMem(int handle);
// The sound's length in milliseconds; -1 when unknown or the handle is invalid.
int GetSoundLengthMs(int handle);
// Volume 0..255.
int ChangeVolumeSoundMem(int volume, int handle);
int DeleteSoundMem(int handle);
// Where a looping sound starts again, in milliseconds.
int SetLoopPosSoundMem(int loopTimeMs, int handle);
// Moves a playing piece of music to `ms` from its start (a long, streamed
// piece; other sounds stay where they are).
int SetSoundCurrentTime(int ms, int handle);

// ------------------------------------------------------------- input -------

// Writes 256 entries, one per keyboard scan code (the classic PC scan-code
// numbering: 0x01 Escape, 0x2C Z, 0xC8 Up, ...): 1 when down, 0 otherwise.
// A key that went down since the last call reads 1 even if it is up again,
// so that a tap shorter than a frame is never lost.
int GetHitKeyStateAll(char keys[256]);
// inputType 1 = first pad, 2 = second pad. Bits: 0 down, 1 left, 2 right,
// 3 up, 4..15 buttons 1..12. 0 when that pad is not connected. Like keys, an
// input pressed since the last call reads as set.
int GetJoypadInputState(int inputType);
// How many pads are connected.
int GetJoypadNum();
// Whether pad inputType (1 or 2) is connected. A controller plugged in takes
// the lowest free pad number and keeps it until it is pulled out.
bool JoypadConnected(int inputType);
// The game controller's name of pad input bit 4..15 (buttons 1..12): "A",
// "B", .. "START", .. "RT"; "?" for any other bit.
const char* PadButtonName(int bit);
// How many times a key has gone down since start-up, from whatever source
// (the window's key events, scripted keys, the autopilot's keys). Comparing
// it across the bot's own key writes tells a player's key press apart, even
// on a key the bot already holds.
int KeyPressCount();

// Whether a key is held right now, without taking a press from the next
// GetHitKeyStateAll (for keys outside the game's input: F3, Esc while connecting).
bool KeyHeldNow(int scanCode);

// Text the player typed since the last call, in UTF-8, with "\b" for each
// press of Backspace and the clipboard's text for Ctrl+V, in the order they
// came (the window; the headless backend gives what the tests typed).
std::string TakeTypedText();

// The system clipboard's text (the window; the headless backend keeps its own
// in memory, empty at start-up). Empty when there is none or before start-up.
std::string GetClipboardText();
// Puts text on the clipboard. False when it could not (or before start-up).
bool SetClipboardText(const char* text);

// Scan codes used by the game and the harness.
enum KeyCode {
    KEY_INPUT_ESCAPE = 0x01, KEY_INPUT_Q = 0x10, KEY_INPUT_W = 0x11, KEY_INPUT_I = 0x17,
    KEY_INPUT_RETURN = 0x1C, KEY_INPUT_A = 0x1E, KEY_INPUT_S = 0x1F, KEY_INPUT_D = 0x20,
    KEY_INPUT_F = 0x21, KEY_INPUT_J = 0x24, KEY_INPUT_K = 0x25, KEY_INPUT_L = 0x26, KEY_INPUT_LSHIFT = 0x2A,
    KEY_INPUT_Z = 0x2C, KEY_INPUT_X = 0x2D, KEY_INPUT_C = 0x2E, KEY_INPUT_SPACE = 0x39, KEY_INPUT_UP = 0xC8,
    KEY_INPUT_LEFT = 0xCB, KEY_INPUT_RIGHT = 0xCD, KEY_INPUT_DOWN = 0xD0, KEY_INPUT_F3 = 0x3D,
};

// ------------------------------------------------------------- files -------

// Paths are relative; a path starting with "dat/" resolves into the content
// directory chosen at start-up. Returns a file handle (> 0) or 0 on failure.
int FileRead_open(const char* path);
// Next byte (0..255), or -1 at the end of the file.
int FileRead_getc(int fileHandle);
// Reads one line (without its CR LF / LF) into buf, at most bufSize - 1 bytes
// and a terminating NUL. Returns the number of bytes stored, or -1 at the end.
int FileRead_gets(char* buf, int bufSize, int fileHandle);
// Non-zero once the end of the file has been reached.
int FileRead_eof(int fileHandle);
int FileRead_close(int fileHandle);
// The most of one file the readers take in; anything beyond it is not read.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
// The whole of a "dat/..." or relative path's file (up to kMaxFileBytes) in
// `out`. False, with `out` empty, unless it names a readable regular file:
// a named pipe or a device is never opened, so it cannot stall the game.
bool ReadWholeFile(const char* path, std::string& out);
// The same for a path used as it is (no "dat/" resolution).
bool ReadFileBytes(const std::string& path, std::string& out);
// True when the path names a regular file (checked before opening any file
// the game reads, so that a pipe or device is never opened).
bool IsRegularFile(const std::string& path);
// Replaces a text file atomically (a temporary file, then rename) so that a
// crash mid-write never loses the old contents. Returns true on success.
bool WriteFileAtomic(const char* path, const std::string& contents);
// The real path a "dat/..." path resolves to.
std::string ResolvePath(const char* path);
// Points "dat/..." paths at another content directory (tests use fixtures).
void SetDatDir(const char* dir);

// ------------------------------------------------------------ random -------

// 0..n inclusive, from the game's seeded generator (deterministic).
int GetRand(int n);
void SRand(uint32_t seed);
uint64_t GetRandState();
void SetRandState(uint64_t state);
// Makes GetRand draw from (and SRand/SetRandState write) the state at
// `state`, which the caller keeps alive; null goes back to the kit's own.
void UseRandomState(uint64_t* state);
// 0..n inclusive from a separate generator for purely decorative drawing, so
// that drawing never changes the game's random sequence.
int GetVisualRand(int n);

// ----------------------------------------------------- message box, misc ---

// While muted, nothing leaves the program: sounds are neither started nor
// stopped, nothing is drawn, files are not written (the write reports what
// the last real write of that file reported), message boxes and debug texts are not shown or logged (a box
// answers with its default). For frames that are run a second time.
void SetOutputsMuted(bool muted);
bool OutputsMuted();

// One enumeration, so that MB_YESNO | MB_ICONQUESTION combines without a warning.
enum MessageBoxFlags { MB_OK = 0, MB_YESNO = 4, MB_ICONQUESTION = 0x20 };
enum MessageBoxAnswer { IDOK = 1, IDYES = 6, IDNO = 7 };
// Shows a modal message box (type MB_OK or MB_YESNO, optionally | MB_ICONQUESTION)
// in the game's window, drawn over the frame so far in the game's font and
// answered from the keyboard or a pad; Return answers Yes (OK), Escape No.
// The headless backend, and any call before start-up, records the box and
// answers IDOK / IDNO.
int MessageBoxA(const char* text, const char* caption, int type);
// Every message box shown since start-up, as "caption: text".
const std::vector<std::string>& MessageBoxLog();

}  // namespace plat
