// Waiting for an online game in the window: a player with only a pad can
// give up too.
#include <gtest/gtest.h>

#include "app/net_loop.h"
#include "core/input_records.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace vm {
namespace {

TEST(OnlineWaiting, EscapeOrThePadsPauseButtonGivesUp) {
    const ButtonMap map = kDefaultButtonMap;
    plat::headless::ReleaseAll();
    plat::headless::SetPadConnected(0, true);
    EXPECT_FALSE(WaitingCancelled(map));
    // The shot button (the one that started hosting) does not.
    plat::headless::SetPadBit(0, map.shot, true);
    EXPECT_FALSE(WaitingCancelled(map));
    plat::headless::ReleaseAll();
    plat::headless::SetPadBit(0, map.pause, true);
    EXPECT_TRUE(WaitingCancelled(map));
    plat::headless::ReleaseAll();
    // A pad whose pause is mapped elsewhere gives up with that button.
    ButtonMap moved = map;
    moved.pause = map.extraB;
    plat::headless::SetPadBit(0, map.extraB, true);
    EXPECT_TRUE(WaitingCancelled(moved));
    plat::headless::ReleaseAll();
    plat::headless::SetKey(plat::KEY_INPUT_ESCAPE, true);
    EXPECT_TRUE(WaitingCancelled(map));
    plat::headless::ReleaseAll();
    plat::headless::SetPadConnected(0, false);
}

}  // namespace
}  // namespace vm
