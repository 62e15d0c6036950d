// valtmire_relay: a lossy UDP relay on the loopback for trying online play
// by hand and for the benchmarks.
//   valtmire_relay LISTEN_PORT HOST_PORT [DELAY_MS JITTER_MS LOSS_% DUP_% [SECONDS]]
// The joiner joins 127.0.0.1:LISTEN_PORT; the relay passes everything on to
// the host at 127.0.0.1:HOST_PORT and back, delayed, lost and duplicated.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "net/relay.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: valtmire_relay LISTEN_PORT HOST_PORT [DELAY_MS JITTER_MS LOSS_%% DUP_%% [SECONDS]]\n");
        return 2;
    }
    auto number = [&](int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; };
    vm::net::LinkFaults faults{number(3, 60), number(4, 25), number(5, 5), number(6, 2)};
    const int seconds = number(7, 0);
    // Loopback only: the relay never sends anywhere else.
    vm::net::Relay relay(vm::net::Address{0x7f000001u, static_cast<uint16_t>(number(2, 0))}, faults, 1);
    std::string error;
    if (!relay.Open(static_cast<uint16_t>(number(1, 0)), error)) {
        std::fprintf(stderr, "valtmire_relay: %s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0 && ms > seconds * 1000LL) break;
        relay.Pump(ms);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("forwarded %lld, lost %lld, duplicated %lld\n", static_cast<long long>(relay.Forwarded()),
                static_cast<long long>(relay.Lost()), static_cast<long long>(relay.Duplicated()));
    return 0;
}
