// Waiting for an online game in the window: a player with only a pad can
// give up too; and what the window says when the game ends early.
#include <gtest/gtest.h>

#include <sstream>

#include "app/net_loop.h"
#include "app/online_game.h"
#include "core/input_records.h"
#include "core/language.h"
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

bool HasJapanese(const std::string& line) {
    for (unsigned char c : line) {
        if (c >= 0x80) return true;
    }
    return false;
}

TEST(OnlineEndTexts, HeadingAndDetailAreBothInThePlayersLanguage) {
    using net::EndReason;
    std::vector<NetLoopResult> ends;
    for (EndReason reason :
         {EndReason::Desync, EndReason::PeerLost, EndReason::NoHost, EndReason::UnknownHost,
          EndReason::PortInUse, EndReason::NoPort, EndReason::NoJoiner}) {
        NetLoopResult r;
        r.reason = reason;
        r.where = "7460";
        r.waitedSeconds = 600;
        ends.push_back(r);
    }
    for (net::RefuseReason refusal :
         {net::RefuseReason::Busy, net::RefuseReason::Code, net::RefuseReason::Version}) {
        NetLoopResult r;
        r.reason = EndReason::Refused;
        r.refusal = refusal;
        r.peerVersion = "0.9.1";
        ends.push_back(r);
    }
    const Language before = CurrentLanguage();
    for (const Language language : {Language::Japanese, Language::English}) {
        SetLanguage(language);
        for (const NetLoopResult& r : ends) {
            for (const bool codeGiven : {false, true}) {
                const std::string text = OnlineEndText(r, codeGiven);
                SCOPED_TRACE(text);
                ASSERT_FALSE(text.empty());
                std::istringstream lines(text);
                for (std::string line; std::getline(lines, line);) {
                    EXPECT_EQ(HasJapanese(line), language == Language::Japanese) << line;
                }
            }
        }
    }
    // An ordinary end says nothing: both sides simply end.
    for (EndReason reason : {EndReason::Done, EndReason::LocalQuit, EndReason::PeerQuit}) {
        NetLoopResult r;
        r.reason = reason;
        EXPECT_EQ(OnlineEndText(r, true), "");
    }
    SetLanguage(before);
}

}  // namespace
}  // namespace vm
