// The two ways of asking a real router, through the libraries made for it:
// miniupnpc for UPnP IGD and libnatpmp for NAT-PMP.
#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>
#include <cstring>

#include "net/portmap.h"

namespace vm::net {

namespace {

constexpr int kDiscoveryMs = 2000;     // how long UPnP devices get to answer the search
constexpr int kNatPmpAnswerMs = 2000;  // how long a NAT-PMP gateway gets for each question
constexpr const char* kDescription = "Valtmire";

class Upnp final : public RouterProtocol {
   public:
    ~Upnp() override { Forget(); }
    MapProtocol Kind() const override { return MapProtocol::Upnp; }

    RouterAnswer Map(uint16_t port, uint32_t leaseSeconds) override {
        RouterAnswer answer;
        // A renewal goes to the gateway already found, without a new search.
        if (!found_ && !Discover(answer)) return answer;
        answer.answered = true;
        char external[40] = "";
        int r = UPNP_GetExternalIPAddress(urls_.controlURL, data_.first.servicetype, external);
        if (r != UPNPCOMMAND_SUCCESS || external[0] == '\0') {
            answer.detail = std::string("no outside address (") + strupnperror(r) + ")";
            Forget();
            return answer;
        }
        const std::string p = std::to_string(port);
        uint32_t lease = leaseSeconds;
        r = Add(p, lease);
        if (r == 725) {  // OnlyPermanentLeasesSupported: it stays until removed
            lease = 0;
            r = Add(p, lease);
        }
        if (r != UPNPCOMMAND_SUCCESS) {
            answer.detail = "AddPortMapping: " + std::to_string(r) + " " + strupnperror(r);
            // No answer at all (not a UPnP error code): search again next time.
            if (r < 0) Forget();
            return answer;
        }
        answer.mapped = true;
        answer.publicHost = external;
        answer.publicPort = port;
        answer.leaseSeconds = lease;
        return answer;
    }

    void Unmap(uint16_t port, const RouterAnswer&) override {
        if (!found_) return;
        UPNP_DeletePortMapping(urls_.controlURL, data_.first.servicetype, std::to_string(port).c_str(), "UDP",
                               nullptr);
    }

   private:
    bool Discover(RouterAnswer& answer) {
        // One search, for internet gateways (a newer gateway answers it too):
        // each further kind searched for would cost another kDiscoveryMs
        // when there is no gateway at all.
        static const char* const kTypes[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1", nullptr};
        int error = 0;
        UPNPDev* devices =
            upnpDiscoverDevices(kTypes, kDiscoveryMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error, 0);
        if (devices == nullptr) {
            answer.detail = "no UPnP device answered";
            return false;
        }
        std::memset(&urls_, 0, sizeof urls_);
        std::memset(&data_, 0, sizeof data_);
        const int igd = UPNP_GetValidIGD(devices, &urls_, &data_, lan_, sizeof lan_);
        freeUPNPDevlist(devices);
        if (igd == 1) {
            found_ = true;
            return true;
        }
        if (igd != 0) FreeUPNPUrls(&urls_);
        answer.answered = igd == 2;
        answer.detail = igd == 2 ? "the gateway says it is not connected" : "no internet gateway among the UPnP devices";
        return false;
    }

    int Add(const std::string& port, uint32_t lease) {
        return UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, port.c_str(), port.c_str(), lan_,
                                   kDescription, "UDP", nullptr, std::to_string(lease).c_str());
    }

    void Forget() {
        if (found_) FreeUPNPUrls(&urls_);
        found_ = false;
    }

    bool found_ = false;
    UPNPUrls urls_{};
    IGDdatas data_{};
    char lan_[64] = "";  // this machine's address towards the gateway
};

class NatPmp final : public RouterProtocol {
   public:
    MapProtocol Kind() const override { return MapProtocol::NatPmp; }

    RouterAnswer Map(uint16_t port, uint32_t leaseSeconds) override {
        RouterAnswer answer;
        Session s;
        if (!s.ok) {
            answer.detail = "no default gateway";
            return answer;
        }
        natpmpresp_t response{};
        int r = sendpublicaddressrequest(&s.n);
        if (r >= 0) r = Await(s.n, response);
        if (r < 0) {
            answer.detail = Why(r);
            // An error code in an answer means it is there and speaks NAT-PMP.
            answer.answered = r <= NATPMP_ERR_UNSUPPORTEDVERSION && r != NATPMP_TRYAGAIN;
            return answer;
        }
        answer.answered = true;
        char external[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &response.pnu.publicaddress.addr, external, sizeof external);
        r = sendnewportmappingrequest(&s.n, NATPMP_PROTOCOL_UDP, port, port, leaseSeconds);
        if (r >= 0) r = Await(s.n, response);
        if (r < 0) {
            answer.detail = "mapping: " + Why(r);
            return answer;
        }
        answer.mapped = true;
        answer.publicHost = external;
        answer.publicPort = response.pnu.newportmapping.mappedpublicport;
        answer.leaseSeconds = response.pnu.newportmapping.lifetime;
        return answer;
    }

    void Unmap(uint16_t port, const RouterAnswer&) override {
        // A lifetime of 0 removes the mapping.
        Session s;
        if (!s.ok) return;
        natpmpresp_t response{};
        if (sendnewportmappingrequest(&s.n, NATPMP_PROTOCOL_UDP, port, 0, 0) >= 0) Await(s.n, response);
    }

   private:
    struct Session {
        natpmp_t n{};
        bool ok = initnatpmp(&n, 0, 0) >= 0;
        ~Session() {
            if (ok) closenatpmp(&n);
        }
    };

    static std::string Why(int r) {
        switch (r) {
            case NATPMP_TRYAGAIN:
                return "no answer";
            case NATPMP_ERR_RECVFROM:
                return "nothing listens on the gateway";
            case NATPMP_ERR_NOTAUTHORIZED:
                return "not authorised";
            case NATPMP_ERR_NETWORKFAILURE:
                return "the gateway has no outside network";
            case NATPMP_ERR_OUTOFRESOURCES:
                return "the gateway is out of resources";
            default:
                return "error " + std::to_string(r);
        }
    }

    // Waits for the answer to the question sent, resending on libnatpmp's
    // schedule, for at most kNatPmpAnswerMs. NATPMP_TRYAGAIN when none came.
    static int Await(natpmp_t& n, natpmpresp_t& response) {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(kNatPmpAnswerMs);
        for (;;) {
            timeval wait{};
            getnatpmprequesttimeout(&n, &wait);
            const auto left = duration_cast<microseconds>(deadline - steady_clock::now()).count();
            if (left <= 0) return NATPMP_TRYAGAIN;
            const long long asked = static_cast<long long>(wait.tv_sec) * 1000000 + wait.tv_usec;
            const long long us = asked < 0 ? 0 : asked < left ? asked : left;
            wait.tv_sec = static_cast<time_t>(us / 1000000);
            wait.tv_usec = static_cast<suseconds_t>(us % 1000000);
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(n.s, &fds);
            select(n.s + 1, &fds, nullptr, nullptr, &wait);
            const int r = readnatpmpresponseorretry(&n, &response);
            if (r != NATPMP_TRYAGAIN) return r;
        }
    }
};

}  // namespace

std::vector<std::unique_ptr<RouterProtocol>> RouterProtocols() {
    std::vector<std::unique_ptr<RouterProtocol>> list;
    list.push_back(std::make_unique<Upnp>());
    list.push_back(std::make_unique<NatPmp>());
    return list;
}

}  // namespace vm::net
