// Opening the way through the home router for a host: the router is asked to
// forward the host's UDP port to this machine, by UPnP IGD (miniupnpc) or,
// failing that, NAT-PMP (libnatpmp). The mapping is asked for a lease
// (kLeaseSeconds), renewed halfway through while hosting and removed when
// hosting ends, so a crash leaves it only until the lease runs out.
//
// The router can be slow or silent, so all of it runs on a thread of its
// own (PortMapping); the game only reads its status each frame. Every
// question to the router is bounded in time (discovery about 2 s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace vm::net {

constexpr uint32_t kLeaseSeconds = 3600;
// Renewals come halfway through the lease granted, but never more often than this.
constexpr int64_t kMinRenewIntervalMs = 10000;

enum class MapProtocol { None, Upnp, NatPmp };
const char* ProtocolName(MapProtocol protocol);  // "UPnP", "NAT-PMP"

// What one way of asking got from the router.
struct RouterAnswer {
    bool mapped = false;
    bool answered = false;       // the router speaks this protocol (even if it said no)
    std::string publicHost;      // the router's outside address, dotted
    uint16_t publicPort = 0;
    uint32_t leaseSeconds = 0;   // as granted; 0: for good (the router takes no lease)
    std::string detail;          // why not, in English for the log
};

// One way of asking a router. The real ones speak to the network; the tests
// bring their own.
class RouterProtocol {
   public:
    virtual ~RouterProtocol() = default;
    virtual MapProtocol Kind() const = 0;
    // Asks for UDP `port` on the router to come to `port` on this machine,
    // for `leaseSeconds`. Asking again renews. Bounded in time.
    virtual RouterAnswer Map(uint16_t port, uint32_t leaseSeconds) = 0;
    // Removes what Map got. Bounded in time.
    virtual void Unmap(uint16_t port, const RouterAnswer& got) = 0;
};

// The real ways, in the order they are tried: UPnP IGD, then NAT-PMP.
std::vector<std::unique_ptr<RouterProtocol>> RouterProtocols();

enum class MappingState {
    Off,       // not asked (--no-port-mapping, or not hosting)
    Asking,    // waiting for the router
    Mapped,    // forwarded: the friend joins at answer.publicHost:answer.publicPort
    Refused,   // a router answered but would not forward the port
    NoRouter,  // no router answered either protocol
};

struct MappingStatus {
    MappingState state = MappingState::Off;
    uint16_t localPort = 0;
    MapProtocol protocol = MapProtocol::None;  // the one that got it
    RouterAnswer answer;
    std::string detail;  // Refused / NoRouter: what each protocol said, for the log
};

// Whether a dotted IPv4 address is one the internet cannot reach (private,
// shared by a provider's NAT, loopback, link-local, unspecified) or no
// address at all.
bool UnreachableFromOutside(std::string_view dotted);
// Mapped, but the router's own outside address cannot be reached from the
// internet: another router (or the provider's NAT) stands in front.
bool BehindAnotherRouter(const MappingStatus& status);

// The line that tells the host what to give the friend, or why there is
// nothing to give and what to do instead. `code` is appended to the address
// as given (e.g. "/K4PZ"). Empty while Off.
std::string AddressLine(const MappingStatus& status, Language language, std::string_view code = {});
// The same line in both languages, "日本語 / English", for the log.
std::string AddressLineBoth(const MappingStatus& status, std::string_view code = {});

// The bookkeeping of one port's mapping, run step by step by its owner:
// ask each protocol in turn, renew with the one that granted it, remove it
// once at the end. Times are the caller's clock, in milliseconds.
class PortMapper {
   public:
    PortMapper(uint16_t port, std::vector<std::unique_ptr<RouterProtocol>> protocols,
               uint32_t leaseSeconds = kLeaseSeconds);

    // Asks each protocol in turn until one forwards the port.
    void Open(int64_t nowMs);
    // When Renew is due; -1 when there is nothing to renew.
    int64_t RenewAtMs() const { return renewAtMs_; }
    // Asks the protocol that granted the mapping again; if it no longer
    // does, asks every protocol again.
    void Renew(int64_t nowMs);
    // Removes the mapping, once; nothing when none was granted.
    void Close();
    const MappingStatus& Status() const { return status_; }

   private:
    void Granted(int64_t nowMs);

    uint16_t port_;
    uint32_t leaseSeconds_;
    std::vector<std::unique_ptr<RouterProtocol>> protocols_;
    RouterProtocol* holder_ = nullptr;  // the protocol that granted the mapping
    int64_t renewAtMs_ = -1;
    MappingStatus status_;
};

// A PortMapper on its own thread, from construction until Stop: the window
// and the host's loop never wait for the router.
class PortMapping {
   public:
    PortMapping(uint16_t port, std::vector<std::unique_ptr<RouterProtocol>> protocols,
                uint32_t leaseSeconds = kLeaseSeconds);
    // Stops, without waiting for the removal.
    ~PortMapping();
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;

    MappingStatus Status() const;
    // Counts the status's changes: a caller polling every frame reads the
    // status only when this moves.
    uint32_t Changes() const;
    // Hosting is over: the thread removes the mapping (once the answer it
    // may be waiting for has come) and ends.
    void Stop();

   private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// Waits up to `timeoutMs` for every stopped mapping to be removed, as the
// program ends. False if some were still busy.
bool FinishPortMappings(int timeoutMs);

}  // namespace vm::net
