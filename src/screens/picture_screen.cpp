/*
 * Steps and draws the timed full-screen picture; StepPictureScreen sets brightness from the frame
 * count, and on leaving it zeroes both, so the next showing starts dark at frame 0.
 */
#include "screens/picture_screen.h"

#include "platform/platform.h"

namespace vm {

bool StepPictureScreen(PictureScreen& screen, bool shotPressed) {
    bool leave = screen.frame >= 600;
    if (!leave) {
        if (screen.frame < 128) {
            screen.brightness += 2;
        } else if (screen.frame < 300) {
            screen.brightness = 255;
        } else if (screen.frame < 427) {
            screen.brightness -= 2;
        }
        // A press leaves in this frame, without counting it.
        if (shotPressed) {
            leave = true;
        } else {
            screen.frame += 1;
        }
    }
    if (leave) {
        screen.frame = 0;
        screen.brightness = 0;
    }
    return leave;
}

void DrawPictureScreen(const PictureScreen& screen, int image) {
    plat::SetDrawBright(screen.brightness, screen.brightness, screen.brightness);
    plat::DrawGraph(0, 0, image, 1);
}

}  // namespace vm
