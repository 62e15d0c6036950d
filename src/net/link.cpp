/*
 * Sends and receives the online game's UDP datagrams. UdpLink owns one non-blocking ENet socket
 * bound to a port, and records how long ago each received datagram arrived, using kernel
 * timestamps. Helpers convert Address, whose host is in host byte order, to and from ENet's form,
 * parse "HOST:PORT" and list local IPv4 addresses. MemoryNetwork joins two Link ends in memory.
 * Each send passes through a seeded model of loss, duplication and delay, and a datagram is
 * delivered only once the network's clock now_ reaches its due time, so tests get repeatable
 * network faults.
 */
#include "net/link.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vm::net {

namespace {

// ENet keeps the host part in network byte order.
ENetAddress ToEnet(const Address& a) {
    ENetAddress e;
    e.host = htonl(a.host);
    e.port = a.port;
    return e;
}

Address FromEnet(const ENetAddress& e) {
    return Address{ntohl(e.host), e.port};
}

bool EnsureEnet() {
    // A function-local static: enet_initialize runs once, on first use, and its result is reused;
    // a failure is never retried.
    static const bool ok = enet_initialize() == 0;
    return ok;
}

}  // namespace

std::string ToString(const Address& a) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", (a.host >> 24) & 255, (a.host >> 16) & 255,
                  (a.host >> 8) & 255, a.host & 255, a.port);
    return text;
}

bool ParseHostPort(std::string_view text, Address& out, std::string& error) {
    // Uses the last colon. An empty host (colon first) or an empty port (colon last) is rejected.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) {
        error = "needs HOST:PORT, not '" + std::string(text) + "'";
        return false;
    }
    const std::string_view portText = text.substr(colon + 1);
    unsigned port = 0;
    // All of the port text must be digits, so "80x" fails the ptr check; 0 and values above 65535
    // fail the range check.
    const auto r = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (r.ec != std::errc() || r.ptr != portText.data() + portText.size() || port < 1 || port > 65535) {
        error = "needs a port from 1 to 65535, not '" + std::string(portText) + "'";
        return false;
    }
    const std::string host(text.substr(0, colon));
    // A name with control characters or spaces is no host name.
    const bool plain = std::all_of(host.begin(), host.end(), [](char c) { return c > 0x20 && c < 0x7f; });
    ENetAddress e{};
    // Cheap checks come first. 253 characters is the longest DNS name, and enet_address_set_host
    // accepts either a name or a dotted address.
    if (!plain || host.size() > 253 || !EnsureEnet() || enet_address_set_host(&e, host.c_str()) != 0) {
        error = "cannot find the host '" + host + "'";
        return false;
    }
    e.port = static_cast<enet_uint16>(port);
    out = FromEnet(e);
    return true;
}

UdpLink::UdpLink() = default;

UdpLink::~UdpLink() {
    // socket_ stays -1 until Open succeeds.
    if (socket_ != -1) enet_socket_destroy(static_cast<ENetSocket>(socket_));
}

bool UdpLink::Open(uint16_t port, std::string& error) {
    if (!EnsureEnet()) {
        error = "cannot start the network library";
        return false;
    }
    const ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) {
        error = "cannot make a UDP socket";
        return false;
    }
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    any.port = port;
    ENetAddress bound{};
    inUse_ = false;
    if (enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1) != 0 || enet_socket_bind(s, &any) != 0 ||
        enet_socket_get_address(s, &bound) != 0) {
        // errno is read before enet_socket_destroy, which could change it. inUse_ is true only for
        // a failed bind on a port already taken.
        inUse_ = errno == EADDRINUSE;
        enet_socket_destroy(s);
        const std::string name = "UDP port " + std::to_string(port);
        error = inUse_ ? name + " is already in use (by another program, or another copy of the game)"
                       : "cannot use " + name;
        return false;
    }
    // The kernel stamps each datagram's arrival (see LastArrivalAgeMs).
    const int on = 1;
    // The result is not checked. Without this option no SCM_TIMESTAMP arrives, and Receive leaves
    // the age at 0.
    setsockopt(s, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
    socket_ = s;
    // Taken from the bound socket, so port 0 records the port the system chose.
    port_ = bound.port;
    return true;
}

void UdpLink::Send(const Address& to, const uint8_t* data, size_t size) {
    if (socket_ == -1) return;
    const ENetAddress e = ToEnet(to);
    ENetBuffer buffer;
    // ENetBuffer's data is not const. The send result is ignored, so a failed send behaves like a
    // lost datagram.
    buffer.data = const_cast<uint8_t*>(data);
    buffer.dataLength = size;
    enet_socket_send(static_cast<ENetSocket>(socket_), &e, &buffer, 1);
}

bool UdpLink::Receive(Address& from, std::vector<uint8_t>& data) {
    if (socket_ == -1) return false;
    // Room for more than we accept, so that an oversized datagram shows as one.
    data.resize(2048);
    for (;;) {
        sockaddr_in sender{};
        iovec part{data.data(), data.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timeval))];
        msghdr m{};
        m.msg_name = &sender;
        m.msg_namelen = sizeof sender;
        m.msg_iov = &part;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(static_cast<int>(socket_), &m, MSG_DONTWAIT);
        // Returns false only once nothing is queued; failed reads, truncated datagrams and
        // non-IPv4 senders are skipped and the next datagram is tried.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        // A refusal from a closed port is reported as an error; skip it.
        if (n < 0 || (m.msg_flags & MSG_TRUNC) != 0 || sender.sin_family != AF_INET) continue;
        data.resize(static_cast<size_t>(n));
        from = Address{ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port)};
        // Reset so that a datagram without a timestamp counts as just arrived.
        arrivalAgeMs_ = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMP) continue;
            timeval arrived{}, now{};
            std::memcpy(&arrived, CMSG_DATA(c), sizeof arrived);
            gettimeofday(&now, nullptr);
            const int64_t ageUs = (static_cast<int64_t>(now.tv_sec) - arrived.tv_sec) * 1000000 +
                                  (static_cast<int64_t>(now.tv_usec) - arrived.tv_usec);
            // A clock set back meanwhile gives nonsense: taken as just arrived.
            arrivalAgeMs_ = ageUs > 0 && ageUs < 10000000 ? ageUs / 1000 : 0;
        }
        return true;
    }
}

// IPv4 only. Loopback addresses (127.x.x.x) go after all the others, and the list is empty if
// getifaddrs fails.
std::vector<std::string> LocalAddresses() {
    std::vector<std::string> out;
    std::vector<std::string> loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
        (ntohl(in->sin_addr.s_addr) >> 24 == 127 ? loopback : out).push_back(text);
    }
    freeifaddrs(list);
    out.insert(out.end(), loopback.begin(), loopback.end());
    return out;
}

// ---- the in-memory pair ------------------------------------------------------

class MemoryNetwork::End final : public Link {
   public:
    // One side of the pair: side is 0 or 1, and its peer is 1 - side.
    End(MemoryNetwork& net, int side) : net_(net), side_(side) {}
    void Send(const Address&, const uint8_t* data, size_t size) override {
        // A cut side sends nothing, and Take gives it nothing. lastSent_ keeps a copy of each
        // side's latest datagram that got past the cut.
        if (net_.cut_[side_]) return;
        net_.lastSent_[side_].assign(data, data + size);
        net_.Post(1 - side_, net_.AddressOf(side_), data, size);
    }
    bool Receive(Address& from, std::vector<uint8_t>& data) override { return net_.Take(side_, from, data); }
    // Time since the due time of the datagram this side took last; never negative, since only due
    // datagrams are taken.
    int64_t LastArrivalAgeMs() const override { return net_.now_ - net_.lastDue_[side_]; }

   private:
    MemoryNetwork& net_;
    int side_;
};

// Each End holds a reference back to this network, so the network must outlive every Link& that
// Endpoint hands out.
MemoryNetwork::MemoryNetwork(LinkFaults faults, uint32_t seed) : faults_(faults), rng_(seed) {
    ends_[0] = std::make_unique<End>(*this, 0);
    ends_[1] = std::make_unique<End>(*this, 1);
}

MemoryNetwork::~MemoryNetwork() = default;

// side must be 0 or 1; it is not checked.
Link& MemoryNetwork::Endpoint(int side) {
    return *ends_[side];
}

Address MemoryNetwork::AddressOf(int side) const {
    return side == 0 ? Address{0x0a000001u, 1} : Address{0x0a000002u, 2};
}

void MemoryNetwork::Inject(int side, const Address& from, std::vector<uint8_t> data) {
    // An injected datagram is due at once and skips the fault model.
    queue_[side].push_back(InFlight{now_, order_++, from, std::move(data)});
}

void MemoryNetwork::Post(int toSide, const Address& from, const uint8_t* data, size_t size) {
    // Each draw is 0..99, so lossPercent 100 drops every datagram and 0 drops none. Loss is drawn
    // before duplication, so a dropped datagram is never duplicated.
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(rng_) < faults_.lossPercent) return;
    const int copies = percent(rng_) < faults_.duplicatePercent ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
        std::uniform_int_distribution<int> jitter(-faults_.jitterMs, faults_.jitterMs);
        // The due time never falls before now_: delayMs 20 with a jitter of -30 gives now_. Each
        // copy draws its own jitter, so copies and later sends can overtake one another.
        const int64_t due = now_ + std::max(0, faults_.delayMs + jitter(rng_));
        queue_[toSide].push_back(InFlight{due, order_++, from, std::vector<uint8_t>(data, data + size)});
    }
}

// Picks the earliest due datagram among those already due, breaking ties by order_ (the order of
// posting), so without jitter datagrams arrive in the order they were sent.
bool MemoryNetwork::Take(int side, Address& from, std::vector<uint8_t>& data) {
    if (cut_[side]) return false;
    std::vector<InFlight>& q = queue_[side];
    auto best = q.end();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->due > now_) continue;
        if (best == q.end() || it->due < best->due || (it->due == best->due && it->order < best->order)) best = it;
    }
    if (best == q.end()) return false;
    // Kept for LastArrivalAgeMs.
    lastDue_[side] = best->due;
    from = best->from;
    data = std::move(best->data);
    q.erase(best);
    return true;
}

}  // namespace vm::net
