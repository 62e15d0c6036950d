/*
 * Runs the two ending screens: the result picture shown after a clear, which player one's shot
 * leaves, and the gallery, where reached endings open full screen. The gallery keeps its cursor,
 * selected ending, viewing flag, brightness and frame count in g_gallery. Each pass draws from the
 * previous pass's state, then reads the pads and updates it, so a press shows on the next pass.
 */
#include "screens/ending.h"

#include "core/world.h"
#include "assets/assets.h"
#include "input/input.h"
#include "platform/platform.h"

namespace vm {


namespace {

constexpr int kEndings = 3;
constexpr int kReturnItem = 3;
constexpr int kGalleryItemY[4] = {130, 165, 200, 235};
constexpr int kGalleryItemX = 55;

// Range-checked so that a selected return item (3) or any index outside the table reads no flag.
bool EndingReached(int ending) {
    return ending >= 0 && ending < kEndings && g_game.clearFlags[ending] > 0;
}

// Ending picture by the stage the game ended on: A after stage index 4,
// S after 5, EX otherwise.
int ResultEnding() {
    if (g_game.stageIndex == 4) return CLEAR_A;
    if (g_game.stageIndex == 5) return CLEAR_S;
    return CLEAR_EX;
}

void DrawGallery() {
    plat::SetDrawBright(g_gallery.brightness, g_gallery.brightness, g_gallery.brightness);
    plat::DrawGraph(0, 0, g_assets.galleryBackImage, 1);
    // An out-of-range cursor draws the bar at the first item instead of reading past the position
    // table.
    const int cursor = g_gallery.cursor >= 0 && g_gallery.cursor <= kReturnItem ? g_gallery.cursor : 0;
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ADD, 255);
    plat::DrawGraph(0, kGalleryItemY[cursor], g_assets.galleryCursorImage, 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    for (int i = 0; i < kEndings; ++i) {
        const int image = g_game.clearFlags[i] == 1 ? g_assets.endingEntryImage[i] : g_assets.endingLockedImage[i];
        plat::DrawGraph(kGalleryItemX, kGalleryItemY[i], image, 1);
    }
    plat::DrawGraph(kGalleryItemX, kGalleryItemY[kReturnItem], g_assets.galleryReturnImage, 1);
    if (EndingReached(g_gallery.selected)) {
        plat::DrawGraph(253, 139, g_assets.endingSmallImage[g_gallery.selected], 1);
    }
    if (g_gallery.viewing == 1 && g_gallery.selected >= 0 && g_gallery.selected < kEndings) {
        plat::DrawGraph(0, 0, g_assets.endingLargeImage[g_gallery.selected], 1);
    }
}

void MoveGalleryCursor() {
    if (PressedOnEitherPad(&ButtonMap::up)) {
        // Wraps: up from the first ending goes to the return item, and down from it goes back to
        // the first.
        g_gallery.cursor = g_gallery.cursor > 0 ? g_gallery.cursor - 1 : kReturnItem;
    }
    if (PressedOnEitherPad(&ButtonMap::down)) {
        g_gallery.cursor = g_gallery.cursor < kReturnItem ? g_gallery.cursor + 1 : 0;
    }
}

}  // namespace

void ResetEndingScreens() {
    g_result = ResultScreen{};
    g_gallery = Gallery{};
}

void ResultScene() {
    if (StepPictureScreen(g_result, PadShot(0) == 1)) g_game.scene = SCENE_RESET_TO_TITLE;
    DrawPictureScreen(g_result, g_assets.endingLargeImage[ResultEnding()]);
}

void GalleryScene() {
    DrawGallery();
    if (g_gallery.viewing == 0) MoveGalleryCursor();

    // Set after drawing, so the small picture follows the cursor one pass later.
    g_gallery.selected = g_gallery.cursor;
    const bool shot = PressedOnEitherPad(&ButtonMap::shot);
    if (g_gallery.cursor == kReturnItem && shot) {
        g_gallery.frame = 0;
        g_game.scene = SCENE_MENU;
        g_gallery.cursor = 0;
    }
    // A shot while a picture is open closes it; otherwise it opens the selected ending only when
    // its flag is exactly 1.
    if (g_gallery.viewing == 1) {
        if (shot) {
            g_gallery.viewing = 0;
            g_gallery.frame = 0;
        }
    } else if (shot && EndingReached(g_gallery.selected) && g_game.clearFlags[g_gallery.selected] == 1) {
        g_gallery.viewing = 1;
        g_gallery.brightness = 0;
        g_gallery.frame = 0;
    }
    // Opening a picture fades everything in from black; closing does not.
    if (g_gallery.frame < 60) {
        // The sum is truncated, so each pass adds 4: from 0, sixty passes reach 240, and the next
        // pass sets 255.
        g_gallery.brightness = static_cast<int>(g_gallery.brightness + 4.25);
    } else {
        g_gallery.brightness = 255;
    }
    g_gallery.frame += 1;
}

}  // namespace vm
