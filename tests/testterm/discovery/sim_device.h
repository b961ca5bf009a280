#pragma once
// A simulated discovery device on loopback: a UDP socket that answers search requests with
// the replies it is given and records every datagram, and a TCP listener that answers the
// name read and name set requests. Runs on its own thread.
#include "testterm/discovery/nvudps.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct DeviceBlock {
    uint8_t mac[6] = {0x00, 0x20, 0x4A, 0x10, 0x20, 0x30};
    uint8_t ip[4] = {127, 0, 0, 1};
    uint8_t mask[4] = {255, 0, 0, 0};
    uint8_t filter[4] = {0, 0, 0, 0};
    uint8_t filterMask[4] = {0, 0, 0, 0};
    uint8_t gateway[4] = {127, 0, 0, 254};
    uint8_t fw = 0x21;           // 2.1 of minor.patch
    uint8_t typeAndMajor = 0x13; // type 2, major 3
    uint8_t flags = 0x0A;
    uint8_t byte29 = 0x5C;
    uint16_t port = 10001;
    uint8_t kept[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes options; // appended after the block
};

// The reply of a device: the block signed with the key, then its options.
Bytes makeReply(const DeviceBlock& block, const nvudps_tea_key& key);

class SimDevice {
public:
    explicit SimDevice(const char* address = "127.0.0.1");
    ~SimDevice();

    uint16_t udpPort() const { return udpPort_; }
    uint16_t tcpPort() const { return tcpPort_; }

    // Replies to every search request; with a proxy the requests carry the proxy header.
    void setReplies(std::vector<Bytes> replies);
    void setProxy(bool expectHeader) { proxy_ = expectHeader; }
    // Another simulated device that sends its replies to the searcher as well.
    void setAccomplice(SimDevice* other) { accomplice_ = other; }
    void setHttpReply(const std::string& text);
    // While set, a search request is answered with the replies over and over, so that
    // replies the searcher had no room for come again until it stops listening.
    void setRepeatReplies(bool repeat) { repeat_ = repeat; }

    std::vector<Bytes> datagrams();
    std::vector<uint16_t> senderPorts();
    std::vector<std::string> httpRequests();

    // Sends this device's replies to a searcher's address.
    void sendReplies(const void* to);

private:
    void run();
    void serveHttp(int client);

    int udp_ = -1, tcp_ = -1, wakeRead_ = -1, wakeWrite_ = -1;
    uint16_t udpPort_ = 0, tcpPort_ = 0;
    std::atomic<bool> proxy_{false};
    std::atomic<bool> repeat_{false};
    std::atomic<bool> stopping_{false};
    SimDevice* accomplice_ = nullptr;
    std::mutex mutex_;
    std::vector<Bytes> replies_, datagrams_;
    std::vector<uint16_t> senderPorts_;
    std::vector<std::string> httpRequests_;
    std::string httpReply_;
    std::thread thread_;
};
