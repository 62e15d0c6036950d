// Where datagrams go: a UDP socket for real play, or an in-memory pair with
// delay, loss, duplication and reordering for the tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vm::net {

// An IPv4 address and port, in host byte order.
struct Address {
    uint32_t host = 0;
    uint16_t port = 0;
    bool operator==(const Address&) const = default;
};

// "a.b.c.d:port".
std::string ToString(const Address& a);

// Reads "HOST:PORT" (a name or dotted address, port 1..65535). The host part
// goes only to the resolver. False with a message in `error` otherwise.
bool ParseHostPort(std::string_view text, Address& out, std::string& error);

class Link {
   public:
    virtual ~Link() = default;
    // Sends one datagram; a datagram that cannot be sent is lost, as on a network.
    virtual void Send(const Address& to, const uint8_t* data, size_t size) = 0;
    // Takes one waiting datagram and its sender; false when none waits.
    virtual bool Receive(Address& from, std::vector<uint8_t>& data) = 0;
    // How long ago the datagram Receive last took reached this machine:
    // the time it waited for the reader is no part of the network's.
    virtual int64_t LastArrivalAgeMs() const { return 0; }
};

// A non-blocking UDP socket on every local address. Port 0 takes any free port.
class UdpLink final : public Link {
   public:
    UdpLink();
    ~UdpLink() override;
    UdpLink(const UdpLink&) = delete;
    UdpLink& operator=(const UdpLink&) = delete;

    // False with a message when the port cannot be had; PortInUse() then
    // says whether another socket has it.
    bool Open(uint16_t port, std::string& error);
    bool PortInUse() const { return inUse_; }
    uint16_t Port() const { return port_; }
    void Send(const Address& to, const uint8_t* data, size_t size) override;
    bool Receive(Address& from, std::vector<uint8_t>& data) override;
    int64_t LastArrivalAgeMs() const override { return arrivalAgeMs_; }

   private:
    intptr_t socket_ = -1;
    uint16_t port_ = 0;
    bool inUse_ = false;
    int64_t arrivalAgeMs_ = 0;
};

// The IPv4 addresses of this machine's interfaces, loopback last.
std::vector<std::string> LocalAddresses();

// How an in-memory link treats the datagrams of one direction.
struct LinkFaults {
    int delayMs = 0;
    int jitterMs = 0;    // each datagram's delay is delayMs ± jitterMs, so they reorder
    int lossPercent = 0;
    int duplicatePercent = 0;
};

// Two endpoints joined in memory, on a clock the test advances. Endpoint 0
// has address 10.0.0.1:1, endpoint 1 has 10.0.0.2:2 (never sent to: they
// only name the sender).
class MemoryNetwork {
   public:
    MemoryNetwork(LinkFaults faults, uint32_t seed);
    ~MemoryNetwork();
    Link& Endpoint(int side);
    Address AddressOf(int side) const;
    void SetTime(int64_t nowMs) { now_ = nowMs; }
    // A datagram from `from` as if sent by a stranger, delivered at once to `side`.
    void Inject(int side, const Address& from, std::vector<uint8_t> data);
    // Whether `side` may still receive; a cut endpoint sends and hears nothing.
    void Cut(int side) { cut_[side] = true; }
    // The last datagram `side` sent, whether or not it arrives: what a
    // machine on the path would see.
    const std::vector<uint8_t>& LastSent(int side) const { return lastSent_[side]; }

   private:
    struct InFlight {
        int64_t due;
        uint64_t order;
        Address from;
        std::vector<uint8_t> data;
    };
    class End;
    void Post(int toSide, const Address& from, const uint8_t* data, size_t size);
    bool Take(int side, Address& from, std::vector<uint8_t>& data);

    LinkFaults faults_;
    std::mt19937 rng_;
    int64_t now_ = 0;
    uint64_t order_ = 0;
    bool cut_[2] = {false, false};
    std::vector<InFlight> queue_[2];
    std::vector<uint8_t> lastSent_[2];
    int64_t lastDue_[2] = {0, 0};  // when the datagram last taken by each side arrived
    std::unique_ptr<End> ends_[2];
};

}  // namespace vm::net
