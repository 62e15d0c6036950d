// The host's mapping through the router, with routers made up here: which
// way is asked and when, what the player is told, the lease renewed and the
// mapping removed exactly once. The real libraries are tried against a real
// router daemon in tests/net/router_namespaces.sh.
#include "net/portmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vm::net {
namespace {

// What the made-up routers were asked, in order: "map UPnP 7460 3600",
// "unmap NAT-PMP 7460".
struct CallLog {
    // The mutex is needed because in the PortMapping tests Map runs on a thread other than the
    // test's: GatedRouter blocks inside Map while the test goes on polling the log.
    std::mutex mutex;
    std::vector<std::string> calls;
    void Add(std::string call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
    }
    // Returns a copy taken under the lock, so the test can compare or search it while the other
    // thread keeps adding calls.
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

// Only the detail is set, so answered and mapped keep their defaults. Paired with another Silent
// it yields NoRouter, and the detail text is what the status reports for this way.
RouterAnswer Silent() {
    RouterAnswer a;
    a.detail = "no answer";
    return a;
}
// Answered but not mapped. With a Silent NAT-PMP the result is Refused rather than NoRouter, so
// one refusal outweighs the other way's silence.
RouterAnswer Refuses() {
    RouterAnswer a;
    a.answered = true;
    a.detail = "718 ConflictInMappingEntry";
    return a;
}
// A granted mapping. The public host and port may differ from what was asked, and the lease is
// what the router grants; the lease the mapper asked for appears only in the log.
RouterAnswer Grants(const char* host, uint16_t port, uint32_t lease) {
    RouterAnswer a;
    a.answered = a.mapped = true;
    a.publicHost = host;
    a.publicPort = port;
    a.leaseSeconds = lease;
    return a;
}

// Gives its answers in turn, the last one from then on.
class FakeRouter final : public RouterProtocol {
   public:
    // answers must hold at least one entry, because Map reads answers_[next_] with next_ starting
    // at 0.
    FakeRouter(MapProtocol kind, std::vector<RouterAnswer> answers, CallLog& log)
        : kind_(kind), answers_(std::move(answers)), log_(log) {}
    MapProtocol Kind() const override { return kind_; }
    // Logs before answering, with the lease the mapper asked for rather than the one granted. That
    // is why every logged map reads 3600 even when the granted lease is 120 or 600.
    RouterAnswer Map(uint16_t port, uint32_t lease) override {
        log_.Add("map " + std::string(ProtocolName(kind_)) + " " + std::to_string(port) + " " + std::to_string(lease));
        const RouterAnswer a = answers_[next_];
        // next_ stops at the last index, so the last answer repeats. With {Grants, Refuses} the
        // first ask is granted and every later ask is refused.
        if (next_ + 1 < answers_.size()) ++next_;
        return a;
    }
    // Logs only the port. The test can tell which way removed the mapping, but not which answer
    // was passed in.
    void Unmap(uint16_t port, const RouterAnswer&) override {
        log_.Add("unmap " + std::string(ProtocolName(kind_)) + " " + std::to_string(port));
    }

   private:
    MapProtocol kind_;
    std::vector<RouterAnswer> answers_;
    size_t next_ = 0;
    CallLog& log_;
};

// UPnP comes first, then NAT-PMP. The expected call logs all depend on the mapper asking in this
// list order.
std::vector<std::unique_ptr<RouterProtocol>> Routers(std::vector<RouterAnswer> upnp, std::vector<RouterAnswer> natpmp,
                                                     CallLog& log) {
    std::vector<std::unique_ptr<RouterProtocol>> list;
    list.push_back(std::make_unique<FakeRouter>(MapProtocol::Upnp, std::move(upnp), log));
    list.push_back(std::make_unique<FakeRouter>(MapProtocol::NatPmp, std::move(natpmp), log));
    return list;
}

TEST(PortMapper, AsksEachWayInTurnUntilOneForwards) {
    struct Case {
        const char* name;
        RouterAnswer upnp, natpmp;
        MappingState state;
        MapProtocol protocol;
        std::vector<std::string> calls;
    };
    // The first case's NAT-PMP grant ("x", port 1) would fail the public host check if it were
    // ever used, so it also shows that NAT-PMP was not asked.
    const Case cases[] = {
        {"UPnP forwards: NAT-PMP is never asked", Grants("198.51.100.7", 7460, 3600), Grants("x", 1, 1),
         MappingState::Mapped, MapProtocol::Upnp, {"map UPnP 7460 3600"}},
        {"no UPnP, NAT-PMP forwards", Silent(), Grants("198.51.100.7", 7460, 7200), MappingState::Mapped,
         MapProtocol::NatPmp, {"map UPnP 7460 3600", "map NAT-PMP 7460 3600"}},
        {"UPnP refuses, NAT-PMP forwards", Refuses(), Grants("198.51.100.7", 7460, 3600), MappingState::Mapped,
         MapProtocol::NatPmp, {"map UPnP 7460 3600", "map NAT-PMP 7460 3600"}},
        {"a router that says no", Refuses(), Silent(), MappingState::Refused, MapProtocol::None,
         {"map UPnP 7460 3600", "map NAT-PMP 7460 3600"}},
        {"no router at all", Silent(), Silent(), MappingState::NoRouter, MapProtocol::None,
         {"map UPnP 7460 3600", "map NAT-PMP 7460 3600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        PortMapper mapper(7460, Routers({c.upnp}, {c.natpmp}, log));
        // Open runs the asks synchronously. The status and the log are checked straight after it
        // returns.
        mapper.Open(0);
        EXPECT_EQ(mapper.Status().state, c.state);
        EXPECT_EQ(mapper.Status().protocol, c.protocol);
        EXPECT_EQ(log.Calls(), c.calls);
        // On failure, the detail must name both ways, so the player or the log sees what each one
        // answered.
        if (c.state == MappingState::Mapped) {
            EXPECT_EQ(mapper.Status().answer.publicHost, "198.51.100.7");
        } else {
            // The log says what each way got.
            EXPECT_NE(mapper.Status().detail.find("UPnP: "), std::string::npos);
            EXPECT_NE(mapper.Status().detail.find("NAT-PMP: "), std::string::npos);
        }
    }
}

TEST(PortMapper, RenewsHalfwayThroughTheLeaseGranted) {
    struct Case {
        uint32_t granted;
        int64_t renewAt;  // opened at 1000 ms
    };
    // Renewal falls at half the granted lease, counted from the Open time. 3600 s gives 1000 + 1
    // 800 000 ms. Half of 4 s would be 2000 ms, but the expected time is the floor
    // kMinRenewIntervalMs. A lease of 0 gives -1.
    const Case cases[] = {
        {3600, 1000 + 1800000},
        {120, 1000 + 60000},                // the router may grant less than asked
        {4, 1000 + kMinRenewIntervalMs},    // never asked again in a tight loop
        {0, -1},                            // for good: nothing to renew
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granted);
        CallLog log;
        PortMapper mapper(7460, Routers({Grants("198.51.100.7", 7460, c.granted)}, {Silent()}, log));
        mapper.Open(1000);
        EXPECT_EQ(mapper.RenewAtMs(), c.renewAt);
    }

    // A renewal asks the same way again and moves the next one on.
    CallLog log;
    PortMapper mapper(7460, Routers({Grants("198.51.100.7", 7460, 3600)}, {Silent()}, log));
    mapper.Open(0);
    // The renewal asks UPnP again and is granted 3600 s, so the next renewal falls at 1 800 000 +
    // 1 800 000 = 3 600 000.
    mapper.Renew(1800000);
    EXPECT_EQ(mapper.RenewAtMs(), 3600000);
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"map UPnP 7460 3600", "map UPnP 7460 3600"}));
}

TEST(PortMapper, ARenewalRefusedStartsAgainWithEveryWay) {
    CallLog log;
    // UPnP grants once, then refuses from then on; NAT-PMP grants port 40000 for 600 s.
    PortMapper mapper(7460,
                      Routers({Grants("198.51.100.7", 7460, 3600), Refuses()}, {Grants("203.0.113.9", 40000, 600)}, log));
    mapper.Open(0);
    mapper.Renew(1800000);
    // Open asks UPnP, the renewal asks UPnP and is refused, and the mapper then starts over. UPnP
    // is asked again (the refusal repeats) before NAT-PMP grants.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"map UPnP 7460 3600", "map UPnP 7460 3600", "map UPnP 7460 3600",
                                                     "map NAT-PMP 7460 3600"}));
    EXPECT_EQ(mapper.Status().state, MappingState::Mapped);
    EXPECT_EQ(mapper.Status().protocol, MapProtocol::NatPmp);
    EXPECT_EQ(mapper.Status().answer.publicPort, 40000);
    // The new lease is NAT-PMP's 600 s, so the renewal falls halfway: 1 800 000 + 300 000.
    EXPECT_EQ(mapper.RenewAtMs(), 1800000 + 300000);

    // The end removes it from the way that holds it now, once.
    mapper.Close();
    // A second Close must not remove the mapping again. The counts below allow exactly one unmap,
    // and only from NAT-PMP, the way that holds the mapping now.
    mapper.Close();
    EXPECT_EQ(log.Calls().back(), "unmap NAT-PMP 7460");
    const std::vector<std::string> calls = log.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unmap NAT-PMP 7460"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unmap UPnP 7460"), 0);
}

TEST(PortMapper, NothingGrantedNothingRemoved) {
    for (const RouterAnswer& upnp : {Silent(), Refuses()}) {
        CallLog log;
        PortMapper mapper(7460, Routers({upnp}, {Silent()}, log));
        mapper.Open(0);
        // Without a grant there is nothing to renew, shown as -1. Renew and Close then add nothing
        // to the log.
        EXPECT_EQ(mapper.RenewAtMs(), -1);
        mapper.Renew(5000);  // nothing to renew: the router is not asked again
        mapper.Close();
        EXPECT_EQ(log.Calls(), (std::vector<std::string>{"map UPnP 7460 3600", "map NAT-PMP 7460 3600"}));
    }
}

// A status carrying only a state and the local port; the Mapped cases add an answer afterwards.
MappingStatus StatusOf(MappingState state, uint16_t localPort = 7460) {
    MappingStatus s;
    s.state = state;
    s.localPort = localPort;
    return s;
}

TEST(AddressLine, SaysWhatToGiveTheFriendOrWhatToDo) {
    MappingStatus upnp = StatusOf(MappingState::Mapped);
    upnp.answer = Grants("198.51.100.7", 7460, 3600);
    // NAT-PMP may give another outside port than the one asked for: the friend needs that one.
    MappingStatus natpmp = StatusOf(MappingState::Mapped, 7460);
    natpmp.answer = Grants("203.0.113.9", 40001, 3600);
    // Behind a second router (or a provider's NAT): the address would not work.
    MappingStatus doubled = StatusOf(MappingState::Mapped, 7460);
    doubled.answer = Grants("100.64.3.4", 7461, 3600);
    struct Case {
        MappingStatus status;
        std::string code;
        std::string japanese, english;
    };
    // The code is appended exactly as given, slash included ("/K4PZ"). The Refused, NoRouter and
    // doubled messages leave it out, and Off yields an empty line.
    const Case cases[] = {
        {upnp, "", "友達に伝えるアドレス: 198.51.100.7:7460", "Give your friend this address: 198.51.100.7:7460"},
        {upnp, "/K4PZ", "友達に伝えるアドレス: 198.51.100.7:7460/K4PZ",
         "Give your friend this address: 198.51.100.7:7460/K4PZ"},
        {natpmp, "", "友達に伝えるアドレス: 203.0.113.9:40001", "Give your friend this address: 203.0.113.9:40001"},
        {StatusOf(MappingState::Refused, 7461), "/K4PZ",
         "ルーターがポートの転送を断りました。ルーターの設定で UDP ポート 7461 をこのコンピューターへ転送してください",
         "The router refused to forward the port. Forward UDP port 7461 to this computer by hand in the router's "
         "settings."},
        {StatusOf(MappingState::NoRouter, 7460), "",
         "ルーターが自動の転送（UPnP・NAT-PMP）に応えません。ルーターの設定で UDP ポート 7460 "
         "をこのコンピューターへ転送してください",
         "The router answers neither UPnP nor NAT-PMP. Forward UDP port 7460 to this computer by hand in the "
         "router's settings."},
        {StatusOf(MappingState::Asking, 7460), "", "ルーターにポート 7460 の転送を頼んでいます…",
         "Asking the router to forward port 7460…"},
        {doubled, "/K4PZ",
         "ルーターの外側のアドレス 100.64.3.4 も外からは届きません。外側のルーターでも UDP ポート 7461 "
         "を転送するか、同じ VPN に入ってください",
         "The router's own outside address, 100.64.3.4, is private too. Forward UDP port 7461 on the router in "
         "front of it as well, or join the same VPN."},
        {StatusOf(MappingState::Off), "/K4PZ", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(AddressLine(c.status, Language::Japanese, c.code), c.japanese);
        EXPECT_EQ(AddressLine(c.status, Language::English, c.code), c.english);
    }
    // The log has both languages on one line, the address once.
    EXPECT_EQ(AddressLineBoth(upnp, "/K4PZ"), "友達に伝えるアドレス / Give your friend this address: 198.51.100.7:7460/K4PZ");
    EXPECT_EQ(AddressLineBoth(StatusOf(MappingState::NoRouter)),
              cases[4].japanese + " / " + cases[4].english);
    EXPECT_EQ(AddressLineBoth(StatusOf(MappingState::Off)), "");
    EXPECT_EQ(AddressLineBoth(doubled), cases[6].japanese + " / " + cases[6].english);
}

// Each private or special range is checked just inside and just outside its edges: 10/8,
// 172.16/12, 192.168/16, 100.64/10, loopback, link-local and 0.0.0.0. Malformed strings count as
// unreachable too.
TEST(AddressLine, KnowsTheAddressesTheInternetCannotReach) {
    const struct {
        const char* address;
        bool unreachable;
    } cases[] = {
        {"198.51.100.7", false}, {"11.0.0.1", false},       {"8.8.8.8", false},
        {"10.1.2.3", true},      {"172.15.255.255", false}, {"172.16.0.1", true},
        {"172.31.255.255", true}, {"172.32.0.1", false},    {"192.168.1.1", true},
        {"192.169.0.1", false},  {"100.63.255.255", false}, {"100.64.0.1", true},
        {"100.127.255.255", true}, {"100.128.0.1", false},  {"127.0.0.1", true},
        {"169.254.7.7", true},   {"0.0.0.0", true},         {"", true},
        {"1.2.3", true},         {"1.2.3.4x", true},        {"256.1.1.1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnreachableFromOutside(c.address), c.unreachable) << c.address;
    }
}

// A way of asking that holds its answer until the test lets it go, as a
// slow router does.
class GatedRouter final : public RouterProtocol {
   public:
    explicit GatedRouter(CallLog& log) : log_(log) {}
    MapProtocol Kind() const override { return MapProtocol::Upnp; }
    // Logs before blocking so the test can see that the ask has begun. The predicate wait also
    // returns at once if Answer came first, and it survives spurious wakeups.
    RouterAnswer Map(uint16_t port, uint32_t) override {
        log_.Add("map " + std::to_string(port));
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
        return Grants("198.51.100.7", port, 3600);
    }
    void Unmap(uint16_t port, const RouterAnswer&) override { log_.Add("unmap " + std::to_string(port)); }
    // open_ is set under the same mutex the wait uses, so the waiting Map cannot miss the change.
    void Answer() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

   private:
    CallLog& log_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Waits for the thread to get somewhere; the limit only ends a broken test.
template <typename Done>
bool Eventually(Done done) {
    // Polls every millisecond. The 20 s limit only turns a hang into a failed assertion.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PortMapping, TheGameNeverWaitsAndHostingEndedWhileAskingStillRemovesIt) {
    CallLog log;
    auto routers = std::vector<std::unique_ptr<RouterProtocol>>{};
    auto gated = std::make_unique<GatedRouter>(log);
    // The reference is kept so the test can still release the blocked Map after the PortMapping
    // that was given the router has been destroyed.
    GatedRouter& router = *gated;
    routers.push_back(std::move(gated));
    {
        PortMapping mapping(7460, std::move(routers));
        // Waiting until Map has been entered ensures the status is read while the ask is still
        // pending, not before it starts.
        ASSERT_TRUE(Eventually([&] { return !log.Calls().empty(); }));
        // The router has not answered: the game reads the status at once.
        EXPECT_EQ(mapping.Status().state, MappingState::Asking);
        EXPECT_EQ(mapping.Status().localPort, 7460);
        // Hosting ends (the destructor) before the router answers.
    }
    router.Answer();
    // Asserted true before the log is read, so the grant's unmap must already be logged once this
    // returns.
    ASSERT_TRUE(FinishPortMappings(20000));
    // Granted after hosting ended: removed at once, not left to its lease.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"map 7460", "unmap 7460"}));
}

TEST(PortMapping, ShowsTheAnswerWhileHostingAndRemovesItAfter) {
    CallLog log;
    // UPnP is silent and NAT-PMP grants, so the mapping ends up on the second way.
    PortMapping mapping(7460, Routers({Silent()}, {Grants("198.51.100.7", 7460, 3600)}, log));
    // Changes() rising above zero is the signal that the background ask has produced a new status.
    ASSERT_TRUE(Eventually([&] { return mapping.Changes() > 0; }));
    EXPECT_EQ(mapping.Status().state, MappingState::Mapped);
    EXPECT_EQ(mapping.Status().protocol, MapProtocol::NatPmp);
    EXPECT_EQ(AddressLine(mapping.Status(), Language::English), "Give your friend this address: 198.51.100.7:7460");
    // Two calls: UPnP's map and NAT-PMP's map. A 3600 s lease puts the renewal 30 minutes out.
    EXPECT_EQ(log.Calls().size(), 2u);  // no renewal for an hour
    // Stop, unlike the destructor, is called while the object is still alive. The unmap still has
    // to finish before the log is checked.
    mapping.Stop();
    ASSERT_TRUE(FinishPortMappings(20000));
    EXPECT_EQ(log.Calls().back(), "unmap NAT-PMP 7460");
}

}  // namespace
}  // namespace vm::net
