/*
 * Builds signed discovery replies and plays the device that sends them, with one thread polling a
 * UDP socket, a TCP listener and a wake-up pipe. A datagram is recorded first and answered only if
 * it is a search request; a TCP client is served to the end before the next poll. The test thread
 * and the device thread share the replies, the HTTP answer and the recorded traffic under one
 * mutex, while the mode switches are atomics. Destruction sets the stop flag, wakes the poll and
 * joins the thread before closing descriptors.
 */
#include "sim_device.h"

#include "testterm/discovery/udps_codec.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

// Lays the fields out at fixed offsets, with the port high byte first: 10001 is 0x2711, so bytes
// 30 and 31 are 0x27 and 0x11. The MAC over bytes 0-39 goes into bytes 40-47 and must be computed
// after all of them are set. The options follow the signed block and are not covered by it.
Bytes makeReply(const DeviceBlock& b, const nvudps_tea_key& key) {
    Bytes out(48, 0);
    std::memcpy(&out[0], b.mac, 6);
    std::memcpy(&out[6], b.ip, 4);
    std::memcpy(&out[10], b.mask, 4);
    std::memcpy(&out[14], b.filter, 4);
    std::memcpy(&out[18], b.filterMask, 4);
    out[22] = b.fw;
    out[23] = b.typeAndMajor;
    std::memcpy(&out[24], b.gateway, 4);
    out[28] = b.flags;
    out[29] = b.byte29;
    out[30] = uint8_t(b.port >> 8);
    out[31] = uint8_t(b.port);
    std::memcpy(&out[32], b.kept, 8);
    udps_cbc_mac(out.data(), key, &out[40]);
    out.insert(out.end(), b.options.begin(), b.options.end());
    return out;
}

namespace {

// The zeroed address leaves the port at 0, so the system assigns one; getsockname then reads back
// which.
uint16_t bindLoopback(int fd, const char* address) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address, &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("bind failed");
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
}

} // namespace

SimDevice::SimDevice(const char* address) {
    udp_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    udpPort_ = bindLoopback(udp_, address);
    tcp_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    tcpPort_ = bindLoopback(tcp_, address);
    listen(tcp_, 16);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    httpReply_ = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?>\n"
                 "<Root><Network><DeviceName>Lab bench 7</DeviceName></Network></Root>";
    // Started last, because run() uses the sockets, the pipe and httpReply_ at once.
    thread_ = std::thread([this] { run(); });
}

SimDevice::~SimDevice() {
    // The flag ends a repeating sendReplies(), which does not look at the pipe; the byte wakes a
    // poll that has no timeout. Both are needed for the join to return.
    stopping_ = true;
    const char stop = 0;
    (void)!write(wakeWrite_, &stop, 1);
    thread_.join();
    for (int fd : {udp_, tcp_, wakeRead_, wakeWrite_})
        close(fd);
}

void SimDevice::setReplies(std::vector<Bytes> replies) {
    std::lock_guard lock(mutex_);
    replies_ = std::move(replies);
}

void SimDevice::setHttpReply(const std::string& text) {
    std::lock_guard lock(mutex_);
    httpReply_ = text;
}

std::vector<Bytes> SimDevice::datagrams() {
    std::lock_guard lock(mutex_);
    return datagrams_;
}

std::vector<uint16_t> SimDevice::senderPorts() {
    std::lock_guard lock(mutex_);
    return senderPorts_;
}

std::vector<std::string> SimDevice::httpRequests() {
    std::lock_guard lock(mutex_);
    return httpRequests_;
}

void SimDevice::sendReplies(const void* to) {
    std::vector<Bytes> replies;
    {
        std::lock_guard lock(mutex_);
        // A copy, so that the lock is not held while sending and setReplies() can run meanwhile.
        replies = replies_;
    }
    // Repeated replies go out on a socket connected to the searcher: once the searcher has
    // closed its socket the sends fail, and the repeating stops before another process's
    // searcher can take the same port and receive them.
    int connected = -1;
    if (repeat_) {
        connected = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // If connecting fails, the replies go out through udp_ as they do without repetition.
        if (connect(connected, static_cast<const sockaddr*>(to), sizeof(sockaddr_in)) != 0) {
            close(connected);
            connected = -1;
        }
    }
    int sent = 0;
    bool searcherGone = false;
    do {
        for (const Bytes& reply : replies) {
            if (connected >= 0) {
                // A refusal caused by an earlier datagram is reported on a later send. Other send
                // errors are ignored and the run goes on.
                if (send(connected, reply.data(), reply.size(), 0) < 0 && errno == ECONNREFUSED) {
                    searcherGone = true;
                    break;
                }
            } else {
                sendto(udp_, reply.data(), reply.size(), 0, static_cast<const sockaddr*>(to),
                       sizeof(sockaddr_in));
            }
            // Pace long runs so that the searcher's receive queue rarely overflows; a
            // busy searcher may still drop some, which only repeated replies make up for.
            if (++sent % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } while (repeat_ && !stopping_ && !searcherGone);
    if (connected >= 0)
        close(connected);
}

void SimDevice::run() {
    for (;;) {
        pollfd fds[3] = {{udp_, POLLIN, 0}, {tcp_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0)
            continue;
        // Checked before the sockets, so pending traffic does not delay the stop.
        if (fds[2].revents)
            return;
        if (fds[0].revents & POLLIN) {
            uint8_t buffer[2048];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(udp_, buffer, sizeof buffer, 0,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0)
                continue;
            {
                // Recorded before any reply is sent, so a searcher holding a reply can already
                // find its request here. Both lists grow under one lock and keep matching indexes.
                std::lock_guard lock(mutex_);
                datagrams_.emplace_back(buffer, buffer + n);
                senderPorts_.push_back(ntohs(from.sin_port));
            }
            const size_t offset = proxy_ ? UDPS_PROXY_HEADER_SIZE : 0;
            // A setup packet can also be 48 bytes long but begins with the device's MAC address,
            // so the leading 0xFF tells a search apart. The length test comes first and keeps
            // buffer[offset] within the received data.
            const bool search = size_t(n) == offset + 48 && buffer[offset] == 0xFF &&
                                (!proxy_ || buffer[0] == UDPS_PROXY_SEARCH);
            if (search) {
                // The accomplice sends on this device's thread, after this device's own replies.
                sendReplies(&from);
                if (accomplice_)
                    accomplice_->sendReplies(&from);
            }
        }
        if (fds[1].revents & POLLIN) {
            const int client = accept(tcp_, nullptr, nullptr);
            if (client >= 0) {
                serveHttp(client);
                close(client);
            }
        }
    }
}

// Reads one request (headers and, for a POST, the body of Content-Length bytes) and answers.
void SimDevice::serveHttp(int client) {
    // Limits each recv to two seconds, so a silent client cannot hold up the device thread for
    // good.
    timeval timeout{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request;
    char chunk[1024];
    for (;;) {
        const size_t headerEnd = request.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            size_t bodyLength = 0;
            // Only a field before the blank line counts, not the same text in the body. The 16
            // skipped characters are the field name, the colon and the space; stoul stops at the
            // line end.
            const size_t field = request.find("Content-Length: ");
            if (field != std::string::npos && field < headerEnd)
                bodyLength = std::stoul(request.substr(field + 16));
            if (request.size() >= headerEnd + 4 + bodyLength)
                break;
        }
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        // A closed connection, a timeout or an error ends reading; what has arrived is still
        // recorded and answered.
        if (n <= 0)
            break;
        request.append(chunk, size_t(n));
    }
    std::string reply;
    {
        std::lock_guard lock(mutex_);
        httpRequests_.push_back(request);
        reply = request.rfind("GET", 0) == 0 ? httpReply_ : "HTTP/1.0 200 OK\r\n\r\n";
    }
    // MSG_NOSIGNAL turns a client that has already gone into an error instead of a SIGPIPE, which
    // would end the test process.
    send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
}
