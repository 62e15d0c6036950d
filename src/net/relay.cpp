/*
 * Each Pump drains the socket, sends each datagram on to the host or to the last non-host sender,
 * drops or doubles some by chance, and queues the rest with a delay; it then sends every queued
 * entry now due.
 */
#include "net/relay.h"

#include <algorithm>

namespace vm::net {

Relay::Relay(const Address& host, LinkFaults faults, uint32_t seed) : host_(host), faults_(faults), rng_(seed) {}

bool Relay::Open(uint16_t port, std::string& error) {
    return link_.Open(port, error);
}

void Relay::Pump(int64_t nowMs) {
    Address from;
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> jitter(-faults_.jitterMs, faults_.jitterMs);
    while (link_.Receive(from, buffer_)) {
        Address to;
        if (from == host_) {
            // Until a joiner has sent, the host's datagrams have nowhere to go and are dropped.
            if (!joinerKnown_) continue;
            to = joiner_;
        } else {
            joiner_ = from;
            joinerKnown_ = true;
            to = host_;
        }
        if (percent(rng_) < faults_.lossPercent) {
            lost_ += 1;
            continue;
        }
        const int copies = percent(rng_) < faults_.duplicatePercent ? 2 : 1;
        duplicated_ += copies - 1;
        for (int c = 0; c < copies; ++c) {
            // Each copy draws its own jitter, clamped so it is never due before now.
            pending_.push_back(Pending{nowMs + std::max(0, faults_.delayMs + jitter(rng_)), to, buffer_});
        }
    }
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].due > nowMs) {
            ++i;
            continue;
        }
        link_.Send(pending_[i].to, pending_[i].data.data(), pending_[i].data.size());
        forwarded_ += 1;
        // The entry moves from the back, so the queue's order is lost; i stays to check it.
        pending_[i] = std::move(pending_.back());
        pending_.pop_back();
    }
}

}  // namespace vm::net
