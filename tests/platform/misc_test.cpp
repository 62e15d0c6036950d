// Random numbers, time, input, message boxes, start-up and clearing memory.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/fixtures.h"
#include "platform/internal.h"
#include "platform/memory.h"

namespace plat_test {
namespace {

// Each n gets 200 × (n + 1) draws, about 200 per possible value, so every value from 0 to n should
// appear. For example, n = 8 makes 1800 draws and expects 9 distinct results. The fixed seed makes
// the run repeat.
TEST(Random, GetRandCoversZeroToNInclusive) {
    plat::SRand(99);
    for (int n : {1, 2, 8, 100}) {
        std::set<int> seen;
        for (int i = 0; i < 200 * (n + 1); ++i) {
            const int v = plat::GetRand(n);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, n);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), n + 1) << "n = " << n;
    }
    // A range of zero or below always gives 0.
    for (int n : {0, -1, -1000}) EXPECT_EQ(plat::GetRand(n), 0) << "n = " << n;
    // At the top of the int range, every result must still stay within bounds.
    for (int i = 0; i < 1000; ++i) ASSERT_LE(plat::GetRand(0x7FFFFFFF), 0x7FFFFFFF);
}

TEST(Random, ASeedOrASavedStateReplaysTheSequence) {
    auto draw = [](int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(plat::GetRand(10000));
        return v;
    };
    plat::SRand(42);
    const std::vector<int> first = draw(100);
    plat::SRand(42);
    EXPECT_EQ(draw(100), first);
    plat::SRand(43);
    EXPECT_NE(draw(100), first);

    plat::SRand(7);
    draw(5);
    // The 64-bit state taken after five draws, when restored, must replay the following 20 draws
    // exactly.
    const uint64_t saved = plat::GetRandState();
    const std::vector<int> after = draw(20);
    plat::SetRandState(saved);
    EXPECT_EQ(draw(20), after);

    // Decorative randomness leaves the game's sequence alone.
    plat::SRand(7);
    // GetVisualRand has to leave the main generator where it was. The first GetRand after seeding
    // 7 must match with or without 50 visual draws between the seed and the draw.
    const int plain = plat::GetRand(10000);
    plat::SRand(7);
    for (int i = 0; i < 50; ++i) plat::GetVisualRand(100);
    EXPECT_EQ(plat::GetRand(10000), plain);
}

// The clock reads the same until Sleep moves it. Sleep(16) adds exactly 16, and a negative sleep
// adds nothing.
TEST(Clock, TheHeadlessClockMovesOnlyWhenSleeping) {
    const int t0 = plat::GetNowCount();
    EXPECT_EQ(plat::GetNowCount(), t0);
    plat::Sleep(16);
    EXPECT_EQ(plat::GetNowCount(), t0 + 16);
    plat::Sleep(-5);
    EXPECT_EQ(plat::GetNowCount(), t0 + 16);
}

TEST(Input, ScriptedKeysAndPadsReadBack) {
    char keys[256];
    plat::headless::SetKey(plat::KEY_INPUT_Z, true);
    plat::headless::SetKey(plat::KEY_INPUT_UP, true);
    plat::headless::SetKey(300, true);  // out of range: ignored
    plat::GetHitKeyStateAll(keys);
    EXPECT_EQ(keys[plat::KEY_INPUT_Z], 1);
    EXPECT_EQ(keys[plat::KEY_INPUT_UP], 1);
    EXPECT_EQ(keys[plat::KEY_INPUT_X], 0);

    // A pad bit is stored before the pad is connected, but it only reads back once the pad is
    // connected. Pad numbers are 1-based, so pad 1 is index 0, and unconnected pads 2 and 3 read
    // 0.
    plat::headless::SetPadBit(0, 4, true);
    EXPECT_EQ(plat::GetJoypadInputState(1), 0) << "a pad that is not connected reads 0";
    plat::headless::SetPadConnected(0, true);
    EXPECT_EQ(plat::GetJoypadInputState(1), 1 << 4);
    EXPECT_EQ(plat::GetJoypadInputState(2), 0);
    EXPECT_EQ(plat::GetJoypadNum(), 1);
    EXPECT_EQ(plat::GetJoypadInputState(3), 0);

    // ReleaseAll clears every key and pad bit but leaves the pad connected; only
    // SetPadConnected(0, false) brings the count back to 0.
    plat::headless::ReleaseAll();
    plat::GetHitKeyStateAll(keys);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(keys[i], 0) << i;
    EXPECT_EQ(plat::GetJoypadInputState(1), 0);
    plat::headless::SetPadConnected(0, false);
    EXPECT_EQ(plat::GetJoypadNum(), 0);
}

TEST(Input, KeyboardScanCodesFollowThePcNumbering) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_P, 0x19},      {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_L, 0x26},      {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_M, 0x32},      {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_LCTRL, 0x1D},  {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_AUDIOPLAY, 0}, {SDL_SCANCODE_UNKNOWN, 0},
    };
    // Keys with no mapping, such as the play key, and UNKNOWN give 0.
    for (auto [sdl, code] : cases)
        EXPECT_EQ(plat::detail::ScanCodeFor(sdl), code) << SDL_GetScancodeName(sdl);
    // An index past SDL_NUM_SCANCODES must also give 0 rather than read outside the table.
    EXPECT_EQ(plat::detail::ScanCodeFor(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), 0);
}

TEST(Input, ControllerInputsBecomePadBits) {
    using plat::detail::PadSample;
    auto press = [](std::initializer_list<SDL_GameControllerButton> buttons) {
        PadSample s;
        for (auto b : buttons) s.button[b] = true;
        return s;
    };
    auto axes = [](int lx, int ly, int lt = 0, int rt = 0) {
        PadSample s;
        s.axis[SDL_CONTROLLER_AXIS_LEFTX] = static_cast<int16_t>(lx);
        s.axis[SDL_CONTROLLER_AXIS_LEFTY] = static_cast<int16_t>(ly);
        s.axis[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = static_cast<int16_t>(lt);
        s.axis[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = static_cast<int16_t>(rt);
        return s;
    };
    struct Case {
        const char* what;
        PadSample sample;
        int bits;
    };
    // The cases give the direction bits: down 1, left 2, right 4, up 8. Button n sits at bit n +
    // 3. The stick counts at ±20000 but not at ±9000, and a trigger counts at 30000 but not at
    // 5000.
    const Case cases[] = {
        {"nothing", PadSample{}, 0},
        {"d-pad", press({SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}), 0b0101},
        {"d-pad up left", press({SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT}), 0b1010},
        {"stick left up", axes(-20000, -20000), 0b1010},
        {"stick right down", axes(32767, 32767), 0b0101},
        {"stick inside the dead zone", axes(9000, -9000), 0},
        {"A is button 1", press({SDL_CONTROLLER_BUTTON_A}), 1 << 4},
        {"X is button 3", press({SDL_CONTROLLER_BUTTON_X}), 1 << 6},
        {"Start is button 7", press({SDL_CONTROLLER_BUTTON_START}), 1 << 10},
        {"Back is button 8", press({SDL_CONTROLLER_BUTTON_BACK}), 1 << 11},
        {"right stick press is button 10", press({SDL_CONTROLLER_BUTTON_RIGHTSTICK}), 1 << 13},
        {"triggers are buttons 11 and 12", axes(0, 0, 30000, 30000), (1 << 14) | (1 << 15)},
        {"light trigger", axes(0, 0, 5000, 0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::detail::PadBits(c.sample), c.bits) << c.what;
}

TEST(MessageBox, HeadlessBoxesAreLoggedAndAnsweredSafely) {
    // Counting from the log's size before the calls makes the check independent of entries logged
    // by earlier tests.
    const size_t before = plat::MessageBoxLog().size();
    // Without a window, the boxes return at once: an OK box answers IDOK and a Yes/No box answers
    // IDNO. Each is logged as "caption: text".
    EXPECT_EQ(plat::MessageBoxA("dat/config/config.cfg が開けません", "error", plat::MB_OK), plat::IDOK);
    EXPECT_EQ(plat::MessageBoxA("フルスクリーンモードで起動しますか?", "スクリーン設定",
                                plat::MB_YESNO | plat::MB_ICONQUESTION),
              plat::IDNO);
    ASSERT_EQ(plat::MessageBoxLog().size(), before + 2);
    EXPECT_EQ(plat::MessageBoxLog()[before], "error: dat/config/config.cfg が開けません");
    EXPECT_EQ(plat::MessageBoxLog()[before + 1], "スクリーン設定: フルスクリーンモードで起動しますか?");
}

// The kit is already running headless, so a second start fails. After DxLib_End, loading and
// ProcessMessage return -1, and the window backend is refused. A new headless start succeeds with
// drawing off.
TEST(StartUp, AWindowNeedsTheWindowBackendAndTheKitRestarts) {
    ASSERT_TRUE(plat::IsHeadless());
    plat::InitOptions headless;
    headless.backend = plat::Backend::Headless;
    headless.datDir = VALTMIRE_DAT;
    EXPECT_EQ(plat::DxLib_Init(headless), -1) << "already running";

    plat::DxLib_End();
    EXPECT_FALSE(plat::IsHeadless());
    EXPECT_EQ(plat::LoadGraph("dat/anything.img"), -1);
    EXPECT_EQ(plat::ProcessMessage(), -1);
    plat::InitOptions window;
    window.backend = plat::Backend::Window;
    EXPECT_EQ(plat::DxLib_Init(window), -1) << "this program has no window backend";

    ASSERT_EQ(plat::DxLib_Init(headless), 0);
    EXPECT_TRUE(plat::IsHeadless());
    EXPECT_EQ(plat::ProcessMessage(), 0);
    EXPECT_FALSE(plat::headless::DrawingEnabled()) << "a fresh headless kit does not draw";
}

// A block cleared in place: zero from its first byte to its last, whatever
// its alignment, and nothing around it touched. Large blocks take the path
// that hands whole pages back; small ones are written.
TEST(ClearLargeBlock, ZeroesExactlyTheBlock) {
    // The 1 MiB area is static rather than on the stack. Each case refills it with 0xAB and checks
    // every byte. For example, offset 1 with size − 2 bytes must zero all but the first and last
    // byte.
    static unsigned char area[1 << 20];
    struct Case {
        std::size_t offset, bytes;
    };
    const Case cases[] = {
        {0, sizeof area},        // page-aligned both ends
        {1, sizeof area - 2},    // unaligned both ends
        {4095, 300000},          // one byte before a page boundary
        {12345, 4096 * 16 + 7},  // just past the size where pages are handed back
        {100, 1000},             // small: written
        {500, 0},                // nothing
    };
    for (const Case& c : cases) {
        std::memset(area, 0xAB, sizeof area);
        plat::ClearLargeBlock(area + c.offset, c.bytes);
        const auto zeroFrom = c.offset, zeroTo = c.offset + c.bytes;
        for (std::size_t i = 0; i < sizeof area; ++i) {
            const unsigned char want = i >= zeroFrom && i < zeroTo ? 0 : 0xAB;
            ASSERT_EQ(area[i], want) << "offset " << c.offset << ", " << c.bytes << " bytes: byte " << i;
        }
    }
    // Heap memory too, and the block can be written again afterwards.
    std::vector<unsigned char> heap(3 << 20, 0xCD);
    // Three MiB on the heap, cleared from 3 bytes in, so byte 2 must keep its 0xCD.
    plat::ClearLargeBlock(heap.data() + 3, heap.size() - 3);
    EXPECT_EQ(heap[2], 0xCD);
    EXPECT_TRUE(std::all_of(heap.begin() + 3, heap.end(), [](unsigned char b) { return b == 0; }));
    // Writing into a cleared page afterwards shows the memory is still usable.
    heap[1 << 20] = 7;
    EXPECT_EQ(heap[1 << 20], 7);
}

}  // namespace
}  // namespace plat_test
