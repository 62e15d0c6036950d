// The assist options screen: each option toggled or cycled in place, saved
// to assist.cfg on leaving.
#pragma once

namespace vm {

struct AssistScreen {
    int cursor = 0;        // rows: 0 hit boxes, 1 shake, 2 flashes, 3 practice speed, 4 back
    int failedFrames = 0;  // how long "保存できませんでした" stays up
};

extern AssistScreen g_assistScreen;

void ResetAssistScreen();
void AssistOptionsScene();

}  // namespace vm
