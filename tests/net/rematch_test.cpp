// The question after an online game: both players' votes over the link the
// game used, and the next game on the same link with the same player.
#include "net/rematch.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/session.h"

namespace vm::net {
namespace {

constexpr const char* kVersion = "1.0.0";

// A game that only counts its frames: the rematch's tests look at the sessions.
class CountingGame final : public RollbackGame {
   public:
    int frames = 0;
    void SaveFrame(int) override {}
    void LoadFrame(int) override {}
    void RunFrame(int frame, const uint16_t (&)[2], bool) override { frames = frame; }
    uint64_t Checksum() override { return static_cast<uint64_t>(frames); }
    void FrameConfirmed(int) override {}
};

// Only the host carries the Start; the joiner gets it over the link, which the seed and settings
// checks in the first rematch test rely on.
SessionConfig HostConfig(const Start& start) {
    SessionConfig c;
    c.host = true;
    c.version = kVersion;
    c.start = start;
    return c;
}

SessionConfig JoinConfig(const Address& host) {
    SessionConfig c;
    c.host = false;
    c.peer = host;
    c.version = kVersion;
    return c;
}

// Two players over a link with faults: a first game played a little and
// ended by the host, then the question.
struct Table {
    MemoryNetwork net;
    CountingGame games[2];
    std::unique_ptr<Session> sessions[2];
    std::unique_ptr<Rematch> votes[2];
    int64_t now = 0;
    Start first;

    // The first game's settings, which a rematch must keep.
    explicit Table(LinkFaults faults) : net(faults, 11) {
        first.seed = 1111;
        first.practice = 2;
        first.stage = 3;
        first.power = 400;
        sessions[0] = std::make_unique<Session>(net.Endpoint(0), games[0], HostConfig(first));
        sessions[1] = std::make_unique<Session>(net.Endpoint(1), games[1], JoinConfig(net.AddressOf(0)));
        // Both sides play at least 30 frames, then the host quits and play continues until the
        // joiner sees the end.
        PlayUntil([&] { return games[0].frames >= 30 && games[1].frames >= 30; });
        sessions[0]->Quit(now);
        PlayUntil([&] { return sessions[1]->GetPhase() == Phase::Ended; });
        for (int side = 0; side < 2; ++side) {
            const Session& s = *sessions[side];
            // Each Rematch is built from its session's peer and token, with side 0 as host. The
            // sessions are then dropped, and AnswerUntilDone reads a null session as still voting.
            votes[side] = std::make_unique<Rematch>(net.Endpoint(side), s.Peer(), s.Token(), side == 0);
        }
        sessions[0].reset();
        sessions[1].reset();
    }

    template <typename Done>
    void PlayUntil(Done done, int64_t limitMs = 20000) {
        // Time moves in 4 ms steps. SetTime comes before each Poll so delayed datagrams can
        // arrive.
        for (const int64_t end = now + limitMs; now < end && !done(); now += 4) {
            net.SetTime(now);
            for (auto& s : sessions) {
                if (!s) continue;
                s->Poll(now);
                s->Settle();
                if (s->CanAdvance(now)) s->Advance(0, now);
            }
        }
    }

    // The question, until both have an outcome or the time is up; a side
    // whose outcome is Again starts its next session as the game does.
    void AnswerUntilDone(int64_t limitMs, const Start& next) {
        for (const int64_t end = now + limitMs; now < end; now += 4) {
            net.SetTime(now);
            for (int side = 0; side < 2; ++side) {
                // A side that already has its new session stops voting. Until then it polls its
                // Rematch each step.
                if (sessions[side]) continue;
                votes[side]->Poll(now);
                if (votes[side]->GetOutcome() != Rematch::Outcome::Again) continue;
                SessionConfig c = side == 0 ? HostConfig(next) : JoinConfig(net.AddressOf(0));
                if (side == 0) {
                    // The rematch host admits only the player of the game before, at the joiner's
                    // address.
                    c.onlyPeer = true;
                    c.peer = net.AddressOf(1);
                }
                // The game is reset so frames counts only the new session.
                games[side] = CountingGame{};
                sessions[side] = std::make_unique<Session>(net.Endpoint(side), games[side], c);
            }
            for (auto& s : sessions) {
                if (!s) continue;
                s->Poll(now);
                s->Settle();
                if (s->CanAdvance(now)) s->Advance(0, now);
            }
            const bool decided = votes[0]->GetOutcome() != Rematch::Outcome::Waiting &&
                                 votes[1]->GetOutcome() != Rematch::Outcome::Waiting;
            // Stops once both outcomes are decided and every session that started has passed frame
            // 60.
            if (decided && (!sessions[0] || games[0].frames > 60) && (!sessions[1] || games[1].frames > 60)) return;
        }
    }
};

struct Faults {
    const char* name;
    LinkFaults faults;
};
const Faults kLinks[] = {
    {"clean", {}},
    {"lossy", {.delayMs = 40, .jitterMs = 20, .lossPercent = 20, .duplicatePercent = 5}},
};

TEST(Rematch, WhenBothPlayAgainTheNextGameStartsWithTheSameSettingsAndANewSeed) {
    for (const Faults& link : kLinks) {
        SCOPED_TRACE(link.name);
        Table t(link.faults);
        // The joiner answers first and waits; the host answers a second later.
        t.votes[1]->Choose(RematchVote::Again, t.now);
        t.AnswerUntilDone(1000, t.first);
        // After one second the joiner is still waiting, yet its vote has already reached the host
        // before the host chooses.
        EXPECT_EQ(t.votes[1]->GetOutcome(), Rematch::Outcome::Waiting);
        EXPECT_EQ(t.votes[0]->PeerVote(), RematchVote::Again);
        Start next = t.first;
        // The new seed is the test's own; next otherwise copies the first game's settings.
        next.seed = 2222;
        t.votes[0]->Choose(RematchVote::Again, t.now);
        t.AnswerUntilDone(15000, next);
        ASSERT_EQ(t.votes[0]->GetOutcome(), Rematch::Outcome::Again);
        ASSERT_EQ(t.votes[1]->GetOutcome(), Rematch::Outcome::Again);
        ASSERT_TRUE(t.sessions[0] && t.sessions[1]);
        EXPECT_EQ(t.sessions[1]->GetPhase(), Phase::Playing);
        const Start& got = t.sessions[1]->GetStart();
        EXPECT_EQ(got.seed, 2222u);
        EXPECT_EQ(got.practice, t.first.practice);
        EXPECT_EQ(got.stage, t.first.stage);
        EXPECT_EQ(got.power, t.first.power);
        EXPECT_GT(t.games[0].frames, 60);
        EXPECT_GT(t.games[1].frames, 60);
    }
}

TEST(Rematch, WhenOnePlayerGoesBackToTheLobbyTheOtherIsToldSo) {
    for (const Faults& link : kLinks) {
        for (int leaver = 0; leaver < 2; ++leaver) {
            SCOPED_TRACE(std::string(link.name) + (leaver == 0 ? ", the host leaves" : ", the joiner leaves"));
            Table t(link.faults);
            t.votes[1 - leaver]->Choose(RematchVote::Again, t.now);
            t.votes[leaver]->Choose(RematchVote::Lobby, t.now);
            // Choosing Lobby decides the leaver's own outcome at once. The other side must learn
            // of it within 3 s and start no game.
            EXPECT_EQ(t.votes[leaver]->GetOutcome(), Rematch::Outcome::Lobby);
            t.AnswerUntilDone(3000, t.first);
            EXPECT_EQ(t.votes[1 - leaver]->GetOutcome(), Rematch::Outcome::PeerLeft);
            EXPECT_FALSE(t.sessions[0] || t.sessions[1]) << "no game starts";
        }
    }
}

TEST(Rematch, AStrangerNeitherVotesNorTakesTheSeatAndSilenceEndsTheQuestion) {
    Table t(LinkFaults{});
    // A sender that is neither player.
    const Address stranger{0xC0000263, 9999};
    Message vote;
    vote.type = MessageType::Rematch;
    vote.vote = RematchVote::Lobby;
    t.net.Inject(0, stranger, Encode(vote));
    Message hello;
    hello.type = MessageType::Hello;
    hello.version = kVersion;
    t.net.Inject(0, stranger, Encode(hello));
    // Neither the stranger's vote nor its Hello changes the host's view of the question.
    t.votes[0]->Poll(t.now);
    EXPECT_EQ(t.votes[0]->PeerVote(), RematchVote::Undecided);
    EXPECT_EQ(t.votes[0]->GetOutcome(), Rematch::Outcome::Waiting);

    // The rematch's host session is for the player of the game before only.
    CountingGame game;
    SessionConfig c = HostConfig(t.first);
    c.onlyPeer = true;
    c.peer = t.net.AddressOf(1);
    Session host(t.net.Endpoint(0), game, c);
    t.net.Inject(0, stranger, Encode(hello));
    host.Poll(t.now);
    // With onlyPeer set, the stranger's Hello leaves the host session still Connecting.
    EXPECT_EQ(host.GetPhase(), Phase::Connecting);

    // The joiner goes silent (its window closed): the host stops waiting.
    t.net.Cut(1);
    // Polling runs 1000 ms past kPeerSilenceMs in 50 ms steps, so silence alone must end the
    // question as PeerLost.
    for (int64_t end = t.now + kPeerSilenceMs + 1000; t.now < end; t.now += 50) {
        t.net.SetTime(t.now);
        t.votes[0]->Poll(t.now);
    }
    EXPECT_EQ(t.votes[0]->GetOutcome(), Rematch::Outcome::PeerLost);
}

}  // namespace
}  // namespace vm::net
