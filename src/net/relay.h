// A UDP relay that plays a poor network between a joiner and its host:
// every datagram is delayed, some are lost, some arrive twice, and the
// varying delay reorders them. For the tests and benchmarks, on the loopback.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "net/link.h"

namespace vm::net {

class Relay {
   public:
    // Datagrams from the host go to whoever last sent to the relay from
    // elsewhere (the joiner); the joiner's go to `host`.
    Relay(const Address& host, LinkFaults faults, uint32_t seed);

    bool Open(uint16_t port, std::string& error);
    uint16_t Port() const { return link_.Port(); }
    // Takes what arrived and sends what is due; call it every millisecond or so.
    void Pump(int64_t nowMs);

    int64_t Forwarded() const { return forwarded_; }
    int64_t Lost() const { return lost_; }
    int64_t Duplicated() const { return duplicated_; }

   private:
    struct Pending {
        int64_t due;
        Address to;
        std::vector<uint8_t> data;
    };

    UdpLink link_;
    Address host_;
    Address joiner_;
    bool joinerKnown_ = false;
    LinkFaults faults_;
    std::mt19937 rng_;
    std::vector<Pending> pending_;
    std::vector<uint8_t> buffer_;
    int64_t forwarded_ = 0;
    int64_t lost_ = 0;
    int64_t duplicated_ = 0;
};

}  // namespace vm::net
