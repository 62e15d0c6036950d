/*
 * Turns a router mapping status into the line shown to the host, keeps the bookkeeping of one port
 * mapping, and runs that bookkeeping on a detached thread. PortMapper::Open tries each protocol in
 * order and keeps the first that grants; Granted schedules a renewal at half the lease; Renew
 * falls back to Open when the granting protocol stops granting; Close unmaps once.
 * PortMapping::Shared holds a PortMapper that only its thread touches, and copies its status under
 * a mutex with a change counter for the game to poll. A process-wide count of running threads lets
 * FinishPortMappings wait for their removals at exit.
 */
#include "net/portmap.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vm::net {

const char* ProtocolName(MapProtocol protocol) {
    switch (protocol) {
        case MapProtocol::Upnp:
            return "UPnP";
        case MapProtocol::NatPmp:
            return "NAT-PMP";
        default:
            return "none";
    }
}

// ---- the line for the player -------------------------------------------

bool UnreachableFromOutside(std::string_view dotted) {
    unsigned a[4];
    char tail = 0;
    const std::string text(dotted);
    if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &a[0], &a[1], &a[2], &a[3], &tail) != 4) return true;
    for (unsigned part : a) {
        // %3u still accepts up to 999, so values from 256 to 999 are rejected here.
        if (part > 255) return true;
    }
    // The ranges are 0/8, 10/8, 127/8, 100.64/10 (second part 64..127), 169.254/16, 172.16/12
    // (second part 16..31) and 192.168/16; for example 100.70.x.x is caught, 172.32.x.x is not.
    return a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 100 && a[1] >= 64 && a[1] < 128) ||
           (a[0] == 169 && a[1] == 254) || (a[0] == 172 && a[1] >= 16 && a[1] < 32) || (a[0] == 192 && a[1] == 168);
}

bool BehindAnotherRouter(const MappingStatus& status) {
    return status.state == MappingState::Mapped && UnreachableFromOutside(status.answer.publicHost);
}

namespace {

struct Line {
    std::string japanese;
    std::string english;
};

// Builds both languages at once. Off, and any other unlisted state, yields two empty strings,
// which AddressLineBoth takes to mean there is nothing to show.
Line LineOf(const MappingStatus& s, std::string_view code) {
    const std::string port = std::to_string(s.localPort);
    switch (s.state) {
        case MappingState::Asking:
            return {"ルーターにポート " + port + " の転送を頼んでいます…",
                    "Asking the router to forward port " + port + "…"};
        case MappingState::Mapped: {
            if (BehindAnotherRouter(s)) {
                // The router in front has to send the port the router granted on to it.
                const std::string& outside = s.answer.publicHost;
                const std::string outsidePort = std::to_string(s.answer.publicPort);
                return {"ルーターの外側のアドレス " + outside + " も外からは届きません。外側のルーターでも UDP ポート " +
                            outsidePort + " を転送するか、同じ VPN に入ってください",
                        "The router's own outside address, " + outside + ", is private too. Forward UDP port " + outsidePort +
                            " on the router in front of it as well, or join the same VPN."};
            }
            // The code goes straight after the port, so "host:port" with "/K4PZ" becomes
            // "host:port/K4PZ".
            const std::string address =
                s.answer.publicHost + ":" + std::to_string(s.answer.publicPort) + std::string(code);
            return {"友達に伝えるアドレス: " + address, "Give your friend this address: " + address};
        }
        case MappingState::Refused:
            return {"ルーターがポートの転送を断りました。ルーターの設定で UDP ポート " + port +
                        " をこのコンピューターへ転送してください",
                    "The router refused to forward the port. Forward UDP port " + port +
                        " to this computer by hand in the router's settings."};
        case MappingState::NoRouter:
            return {"ルーターが自動の転送（UPnP・NAT-PMP）に応えません。ルーターの設定で UDP ポート " + port +
                        " をこのコンピューターへ転送してください",
                    "The router answers neither UPnP nor NAT-PMP. Forward UDP port " + port +
                        " to this computer by hand in the router's settings."};
        default:
            return {};
    }
}

}  // namespace

std::string AddressLine(const MappingStatus& status, Language language, std::string_view code) {
    Line line = LineOf(status, code);
    return language == Language::English ? std::move(line.english) : std::move(line.japanese);
}

std::string AddressLineBoth(const MappingStatus& status, std::string_view code) {
    // The plain mapped case puts both labels first and the address once, instead of repeating it
    // in each half.
    if (status.state == MappingState::Mapped && !BehindAnotherRouter(status)) {
        // One address after both labels.
        return "友達に伝えるアドレス / Give your friend this address: " + status.answer.publicHost + ":" +
               std::to_string(status.answer.publicPort) + std::string(code);
    }
    const Line line = LineOf(status, code);
    // An empty English half means LineOf had nothing for this state.
    if (line.english.empty()) return {};
    return line.japanese + " / " + line.english;
}

// ---- the bookkeeping -----------------------------------------------------

PortMapper::PortMapper(uint16_t port, std::vector<std::unique_ptr<RouterProtocol>> protocols, uint32_t leaseSeconds)
    : port_(port), leaseSeconds_(leaseSeconds), protocols_(std::move(protocols)) {
    // Set here so a Status read before Open already names the port.
    status_.localPort = port;
}

void PortMapper::Open(int64_t nowMs) {
    // Open starts from nothing, so it serves both the first ask and the restart from Renew; a
    // retry that fails leaves no holder, so Renew and Close then do nothing.
    holder_ = nullptr;
    renewAtMs_ = -1;
    status_ = MappingStatus{};
    status_.localPort = port_;
    status_.state = MappingState::Asking;
    bool answered = false;
    std::string detail;
    for (const auto& protocol : protocols_) {
        RouterAnswer answer = protocol->Map(port_, leaseSeconds_);
        if (answer.mapped) {
            holder_ = protocol.get();
            status_.protocol = protocol->Kind();
            status_.answer = std::move(answer);
            Granted(nowMs);
            return;
        }
        // One protocol that spoke is enough to make the outcome Refused rather than NoRouter.
        answered = answered || answer.answered;
        if (!detail.empty()) detail += "; ";
        // Collects the reasons as "UPnP: ...; NAT-PMP: ..." in the order the protocols were tried.
        detail += std::string(ProtocolName(protocol->Kind())) + ": " + answer.detail;
    }
    status_.state = answered ? MappingState::Refused : MappingState::NoRouter;
    status_.detail = detail;
}

void PortMapper::Granted(int64_t nowMs) {
    status_.state = MappingState::Mapped;
    const uint32_t lease = status_.answer.leaseSeconds;
    if (lease == 0) {
        renewAtMs_ = -1;  // for good: removed at the end only
        return;
    }
    // Widened before multiplying so a large lease cannot overflow 32 bits. With a 3600 s lease,
    // half is 1800000 ms; with a 15 s lease, half is 7500 ms, which is raised to
    // kMinRenewIntervalMs.
    const int64_t half = static_cast<int64_t>(lease) * 1000 / 2;
    renewAtMs_ = nowMs + (half < kMinRenewIntervalMs ? kMinRenewIntervalMs : half);
}

void PortMapper::Renew(int64_t nowMs) {
    // No holder means nothing was granted, so there is nothing to renew.
    if (holder_ == nullptr) return;
    RouterAnswer answer = holder_->Map(port_, leaseSeconds_);
    if (answer.mapped) {
        status_.answer = std::move(answer);
        Granted(nowMs);
        return;
    }
    // The router forgot it or changed: start again, perhaps by the other protocol.
    Open(nowMs);
}

void PortMapper::Close() {
    // Unmap is given the last answer; clearing holder_ afterwards makes a second Close a no-op.
    if (holder_ != nullptr) holder_->Unmap(port_, status_.answer);
    holder_ = nullptr;
    renewAtMs_ = -1;
    status_.state = MappingState::Off;
}

// ---- on its own thread ------------------------------------------------

namespace {

int64_t SteadyMs() {
    using namespace std::chrono;
    // The steady clock is used so that renewal times do not move when the wall clock is changed.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The threads still at work, for FinishPortMappings. Never destroyed: a
// thread may still end after the program's statics are gone.
struct Workers {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};
Workers& TheWorkers() {
    static Workers* workers = new Workers;
    return *workers;
}

}  // namespace

// Owned jointly by PortMapping and its thread through shared_ptr, so the thread keeps working
// after the PortMapping is destroyed.
struct PortMapping::Shared {
    explicit Shared(PortMapper m) : mapper(std::move(m)) {}
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    MappingStatus status;  // the mapper's, as last published
    // Atomic, so Changes can be read every frame without taking the mutex; it is increased after
    // the new status is stored.
    std::atomic<uint32_t> changes{0};
    PortMapper mapper;  // the thread's alone

    void Publish() {
        std::lock_guard<std::mutex> lock(mutex);
        status = mapper.Status();
        changes.fetch_add(1, std::memory_order_release);
    }
    void Run() {
        // Open runs without the mutex held, so Status and Stop never wait for a slow router.
        mapper.Open(SteadyMs());
        Publish();
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop) {
            const int64_t renewAt = mapper.RenewAtMs();
            if (renewAt < 0) {
                // A negative time means nothing to renew (nothing granted, or a lease for good),
                // so the thread only waits for Stop.
                wake.wait(lock, [this] { return stop; });
                break;
            }
            const int64_t wait = renewAt - SteadyMs();
            // A timeout makes wait_for return false and loops back; the deadline is then past, so
            // the next pass skips waiting and renews. A wake by Stop returns true and falls
            // through to the stop check.
            if (wait > 0 && !wake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return stop; })) continue;
            if (stop) break;
            // Unlocked around Renew for the same reason as Open; a Stop made meanwhile is seen at
            // the loop head.
            lock.unlock();
            mapper.Renew(SteadyMs());
            Publish();
            lock.lock();
        }
        lock.unlock();
        // Close runs only after the loop ends, whether Stop arrived while waiting or during a
        // renewal.
        mapper.Close();
        Publish();
    }
};

PortMapping::PortMapping(uint16_t port, std::vector<std::unique_ptr<RouterProtocol>> protocols, uint32_t leaseSeconds)
    : shared_(std::make_shared<Shared>(PortMapper(port, std::move(protocols), leaseSeconds))) {
    // Marked Asking before the thread starts, so a Status read right after construction does not
    // show Off.
    shared_->status.state = MappingState::Asking;
    shared_->status.localPort = port;
    {
        std::lock_guard<std::mutex> lock(TheWorkers().mutex);
        // Counted before the thread exists, so FinishPortMappings cannot see zero between
        // construction and the thread's start.
        ++TheWorkers().running;
    }
    std::thread([shared = shared_]() mutable {
        shared->Run();
        // If the PortMapping is already gone, this drops the last reference and destroys the
        // mapper and its protocols here.
        shared.reset();  // the routers are gone before FinishPortMappings hears of it
        Workers& w = TheWorkers();
        std::lock_guard<std::mutex> lock(w.mutex);
        --w.running;
        w.done.notify_all();
    }).detach();
}

PortMapping::~PortMapping() {
    // Only signals the thread; the removal itself happens on that thread.
    Stop();
}

MappingStatus PortMapping::Status() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->status;
}

uint32_t PortMapping::Changes() const {
    return shared_->changes.load(std::memory_order_acquire);
}

void PortMapping::Stop() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->wake.notify_all();
}

bool FinishPortMappings(int timeoutMs) {
    Workers& w = TheWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    // The predicate is checked first, so with no threads running this returns true at once; false
    // means the timeout passed with some still running.
    return w.done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&w] { return w.running == 0; });
}

}  // namespace vm::net
