/*
 * Tests the gallery and result scenes one frame at a time. The fixture resets the world into
 * SCENE_RECORDS. Each frame holds one mapped button on a chosen pad through SetHeld, calls the
 * scene function and then releases all input.
 */
#include "screens/ending.h"

#include <gtest/gtest.h>

#include "core/world.h"
#include "input/input.h"
#include "support/frame_input.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

class EndingScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        g_game.scene = SCENE_RECORDS;
    }
    // A null entry runs a frame with nothing held, and pad picks whose button map is pressed.
    void GalleryFrame(int ButtonMap::*entry = nullptr, int pad = 0) {
        if (entry != nullptr) SetHeld(pad, entry, 1);
        GalleryScene();
        ReleaseAllInput();
    }
};

TEST_F(EndingScreens, GalleryCursorWrapsThroughTheReturnItem) {
    GalleryFrame(&ButtonMap::up);
    // Up from item 0 wraps to 3, the return item, and down from there wraps back to 0, this time
    // on the second pad.
    EXPECT_EQ(g_gallery.cursor, 3);
    GalleryFrame(&ButtonMap::down, 1);
    EXPECT_EQ(g_gallery.cursor, 0);
    GalleryFrame(&ButtonMap::down);
    EXPECT_EQ(g_gallery.selected, 1);
}

TEST_F(EndingScreens, ALockedEndingCannotBeOpened) {
    g_game.clearFlags[CLEAR_S] = 1;
    g_gallery.cursor = CLEAR_A;  // locked
    GalleryFrame(&ButtonMap::shot);
    EXPECT_EQ(g_gallery.viewing, 0);
    g_gallery.cursor = CLEAR_S;
    GalleryFrame(&ButtonMap::shot);
    EXPECT_EQ(g_gallery.viewing, 1);
}

TEST_F(EndingScreens, OpeningFadesInFromBlackAndClosingDoesNot) {
    g_game.clearFlags[CLEAR_EX] = 1;
    for (int k = 0; k < 80; ++k) GalleryFrame();
    EXPECT_EQ(g_gallery.brightness, 255);

    GalleryFrame(&ButtonMap::shot);  // opens EX
    EXPECT_EQ(g_gallery.viewing, 1);
    // Opening restarts the fade at 4, and it rises 4 a frame: 8 on the next frame and 240 after 58
    // more (60 frames in all), then it is capped at 255 rather than reaching 244.
    EXPECT_EQ(g_gallery.brightness, 4);
    GalleryFrame(&ButtonMap::up);  // the cursor stays while a picture is shown
    EXPECT_EQ(g_gallery.brightness, 8);
    EXPECT_EQ(g_gallery.cursor, 0);
    for (int k = 0; k < 58; ++k) GalleryFrame();
    EXPECT_EQ(g_gallery.brightness, 240);
    GalleryFrame();
    EXPECT_EQ(g_gallery.brightness, 255);

    GalleryFrame(&ButtonMap::shot);  // closes without reopening in the same frame
    EXPECT_EQ(g_gallery.viewing, 0);
    // g_gallery.frame reads 1 after the closing frame.
    EXPECT_EQ(g_gallery.frame, 1);
}

TEST_F(EndingScreens, TheReturnItemGoesBackToTheMenuWithTheCursorOnEx) {
    g_gallery.cursor = 3;
    GalleryFrame(&ButtonMap::shot, 1);
    EXPECT_EQ(g_game.scene, SCENE_MENU);
    EXPECT_EQ(g_gallery.cursor, 0);
}

TEST_F(EndingScreens, ResultLastsSixHundredFramesAndOnlyTheFirstPadCutsItShort) {
    g_game.scene = SCENE_RESULT;
    int frames = 0;
    while (g_game.scene == SCENE_RESULT && frames < 1000) {
        SetHeld(1, &ButtonMap::shot, 1);
        ResultScene();
        ReleaseAllInput();
        ++frames;
    }
    // Shot held on the second pad never ends the result. The loop counts 601 calls, the last being
    // the one that moves the scene to SCENE_RESET_TO_TITLE.
    EXPECT_EQ(frames, 601);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);

    g_game.scene = SCENE_RESULT;
    // The first pad's shot leaves on the first frame and leaves g_result.frame at 0.
    SetHeld(0, &ButtonMap::shot, 1);
    ResultScene();
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    EXPECT_EQ(g_result.frame, 0);
}

}  // namespace
}  // namespace vm
