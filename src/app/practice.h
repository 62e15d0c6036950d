// Practice starts: begin a game straight at a stage or at its bosses,
// skipping the title, the menu and the first story.
#pragma once

namespace vm {

enum class PracticeKind { None, Stage, Boss };

struct Practice {
    PracticeKind kind = PracticeKind::None;
    int stageIndex = 0;
    int players = 1;
    bool applied = false;  // a practice start happens once, at the first title visit
};

extern Practice g_practice;

}  // namespace vm
