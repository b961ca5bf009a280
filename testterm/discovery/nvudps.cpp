// The discovery engine: library state, the worker thread and every exported function.
#include "testterm/discovery/nvudps.h"
#include "testterm/discovery/nvudps_internal.h"
#include "testterm/discovery/udps_codec.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint16_t kDevicePort = 9999;
constexpr uint16_t kLowestLocalPort = 9901;
constexpr size_t kDatagramLimit = 512;
constexpr int kTcpWaitMs = 2000;
constexpr size_t kTcpReadChunk = 1024;

// The device table sits in static storage, which starts zeroed without being touched: its
// pages are mapped only as far as a search fills them, not all at the program's start.
nvudps_module deviceTable[MAX_MODULES];
uint8_t deviceRawMacs[MAX_MODULES][6];

struct State {
    nv_thread_mutex mutex{};
    nv_sem wake{};
    std::once_flag mutexOnce, semOnce;
    bool mutexReady = false, semReady = false;

    std::atomic<int> initialized{0}, stop{0};
    int search_request = 0, setup_request = 0;
    std::atomic<int> search_idle{1}, setup_idle{1}, worker_idle{1};
    int mode = 0;
    std::atomic<int> count{0};
    int cursor = 0;

    bool hasProxy = false;
    std::string proxy_host, proxy_client;
    int proxy_port = kDevicePort;

    void* search_owner = nullptr;
    void* setup_owner = nullptr;

    nvudps_module (&table)[MAX_MODULES] = deviceTable;
    uint8_t (&rawMacs)[MAX_MODULES][6] = deviceRawMacs;
    nvudps_module setupRecord{};

    nvudps_tea_key defaultKey{};
    nvudps_tea_key setupKey{};
    nvudps_callbacks callbacks{};
    nvudps_error_info error{};

    // Settings of nvudps_internal.
    std::string broadcastIp = "255.255.255.255";
    std::atomic<uint16_t> broadcastPort{kDevicePort};
    std::atomic<int> searchWaitMs{1000}, proxySearchWaitMs{3000}, setupWaitMs{6000};
};

// Never destroyed: a worker may still be running (or waiting) while the program exits.
State& lib = *new State;

bool ensureMutex() {
    std::call_once(lib.mutexOnce, [] { lib.mutexReady = nv_thread_mutex_init(&lib.mutex) == 0; });
    return lib.mutexReady;
}

bool ensureSemaphore() {
    std::call_once(lib.semOnce, [] { lib.semReady = nv_sem_init(&lib.wake) == 0; });
    return lib.semReady;
}

void copyText(char* out, size_t size, const char* text) {
    std::memset(out, 0, size);
    std::snprintf(out, size, "%s", text);
}

// Records an error with the run-time library's current error number.
void setError(const char* message, int err) {
    char buffer[256];
    const char* text = strerror_r(err, buffer, sizeof buffer);
    copyText(lib.error.message, sizeof lib.error.message, message);
    copyText(lib.error.system_text, sizeof lib.error.system_text, text);
    lib.error.code = err;
}

void lockState();
void unlockState();

void recordError(const char* message) {
    const int err = errno;
    lockState();
    setError(message, err);
    unlockState();
}

// A call refused before it started anything: code 0 and no system text.
int refuse(const char* message) {
    lockState();
    copyText(lib.error.message, sizeof lib.error.message, message);
    lib.error.system_text[0] = 0;
    lib.error.code = 0;
    unlockState();
    return -1;
}

void lockState() {
    if (!ensureMutex() || nv_thread_mutex_lock(&lib.mutex) != 0)
        setError("Mutex lock failed", errno);
}

void unlockState() {
    if (nv_thread_mutex_unlock(&lib.mutex) != 0)
        setError("Mutex unlock failed", errno);
}

int wakeWorker() {
    if (!ensureSemaphore() || nv_sem_post(&lib.wake) != 0) {
        recordError("Semaphore post failed");
        return -1;
    }
    return 0;
}

// Wakes the worker for a request just posted. Without a running worker (before nvudps_init,
// or once nvudps_uninit has asked it to end) there is nobody to wake, and the request would
// stay unfinished: the wake fails as a post on a semaphore that does not exist.
int wakeForRequest() {
    if (!lib.initialized || lib.stop) {
        errno = EBADF;
        recordError("Semaphore post failed");
        return -1;
    }
    return wakeWorker();
}

// Reports the pending requests as failed through the error callbacks and drops them, so that
// the next request is accepted. The socket is closed by then, and the worker is idle again.
void failPending() {
    lockState();
    lib.worker_idle = 1;
    lib.search_idle = 1;
    lib.setup_idle = 1;
    if (lib.search_request) {
        if (lib.callbacks.search_error)
            lib.callbacks.search_error(lib.search_owner, &lib.error);
        lib.search_request = 0;
    }
    if (lib.setup_request) {
        if (lib.callbacks.setup_error)
            lib.callbacks.setup_error(lib.setup_owner, &lib.error);
        lib.setup_request = 0;
    }
    unlockState();
}

void failSetup() {
    lockState();
    if (lib.callbacks.setup_error)
        lib.callbacks.setup_error(lib.setup_owner, &lib.error);
    unlockState();
}

// What one request needs of the proxy settings, copied under the lock.
struct Route {
    bool proxy = false;
    std::string host, client;
    sockaddr_in target{};
};

Route currentRoute() {
    Route route;
    lockState();
    route.proxy = lib.hasProxy;
    route.host = lib.proxy_host;
    route.client = lib.proxy_client;
    const int port = lib.proxy_port == 0 ? kDevicePort : lib.proxy_port;
    const std::string ip = route.proxy ? lib.proxy_host : lib.broadcastIp;
    const uint16_t targetPort = route.proxy ? uint16_t(port) : lib.broadcastPort.load();
    unlockState();
    route.target.sin_family = AF_INET;
    route.target.sin_port = htons(targetPort);
    if (inet_pton(AF_INET, ip.c_str(), &route.target.sin_addr) != 1)
        route.target.sin_addr.s_addr = INADDR_NONE;
    return route;
}

bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int openUdpSocket(bool proxy) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        recordError("Create socket failed");
        return -1;
    }
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        recordError("Socket option setup failed");
        close(fd);
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    bool bound = false;
    if (proxy) {
        local.sin_port = 0;
        bound = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    } else {
        for (int port = kDevicePort; port >= kLowestLocalPort && !bound; --port) {
            local.sin_port = htons(uint16_t(port));
            bound = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        }
    }
    if (!bound) {
        recordError("Bind socket failed");
        close(fd);
        return -1;
    }
    if (!setNonBlocking(fd)) {
        recordError("Socket nonblock setup failed");
        close(fd);
        return -1;
    }
    return fd;
}

bool sendDatagram(int fd, const Route& route, uint8_t kind, const uint8_t* payload, size_t length) {
    uint8_t datagram[UDPS_PROXY_HEADER_SIZE + UDPS_MAX_SETUP_SIZE];
    size_t size = 0;
    if (route.proxy) {
        udps_proxy_header(kind, route.client.c_str(), payload, length, datagram);
        size = UDPS_PROXY_HEADER_SIZE;
    }
    std::memcpy(datagram + size, payload, length);
    size += length;
    const ssize_t sent =
        sendto(fd, datagram, size, 0, reinterpret_cast<const sockaddr*>(&route.target),
               sizeof route.target);
    if (sent != ssize_t(size)) {
        recordError("Sendto failed");
        return false;
    }
    return true;
}

int pollOne(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

bool alreadyListed(const nvudps_module& candidate, int count) {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(lib.table[i].mac, candidate.mac) == 0)
            return true;
    return false;
}

// Collects replies until a wait passes in silence. False on a failed wait.
bool receiveReplies(int fd, const Route& route) {
    // No row needs clearing: each is written whole before the count takes it in, and no
    // row at or past the count is read.
    lib.count = 0;
    const int waitMs = route.proxy ? lib.proxySearchWaitMs.load() : lib.searchWaitMs.load();
    uint8_t buffer[kDatagramLimit];
    for (;;) {
        const int ready = pollOne(fd, POLLIN, waitMs);
        if (ready < 0) {
            recordError("Select failed");
            return false;
        }
        if (ready == 0)
            return true;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // MSG_TRUNC makes recvfrom return the datagram's real length.
        const ssize_t n = recvfrom(fd, buffer, sizeof buffer, MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0 || size_t(n) > sizeof buffer) {
            if (n >= 0)
                errno = EMSGSIZE;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                recordError("Recv failed");
            continue;
        }
        if (route.proxy) {
            char sender[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
            if (route.host != sender)
                continue;
        }
        if (size_t(n) < UDPS_BLOCK_SIZE || !udps_mac_valid(buffer, lib.defaultKey))
            continue;
        nvudps_module record{};
        uint8_t rawMac[6];
        udps_reply_to_record(buffer, size_t(n), record, rawMac);
        const int count = lib.count;
        if (alreadyListed(record, count))
            continue;
        if (count >= MAX_MODULES) {
            recordError("Count modules >= MAX_MODULES");
            return true;
        }
        lib.table[count] = record;
        std::memcpy(lib.rawMacs[count], rawMac, 6);
        lib.count = count + 1;
    }
}

// One request and its reply over TCP. False (with the error recorded) on any failure.
bool tcpExchange(const char* ip, uint16_t port, const std::string& request, std::string& reply) {
    reply.clear();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    char address[sizeof nvudps_module::ip + 1] = {};
    std::memcpy(address, ip, sizeof nvudps_module::ip);
    if (inet_pton(AF_INET, address, &peer.sin_addr) != 1)
        peer.sin_addr.s_addr = INADDR_NONE;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        recordError("Create socket failed");
        return false;
    }
    auto fail = [fd](const char* message) {
        recordError(message);
        close(fd);
        return false;
    };
    if (!setNonBlocking(fd))
        return fail("Socket nonblock setup failed");
    if (connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS)
        return fail("Connect module failed");
    if (pollOne(fd, POLLOUT, kTcpWaitMs) <= 0)
        return fail("Socket connect failure");
    int soError = 0;
    socklen_t soLength = sizeof soError;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &soLength) != 0 || soError != 0) {
        errno = soError;
        return fail("Socket connect failure");
    }
    size_t sent = 0;
    while (sent < request.size()) {
        if (pollOne(fd, POLLOUT, kTcpWaitMs) <= 0)
            return fail("Socket select write failure");
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return fail("Send failed");
        sent += size_t(n);
    }
    char chunk[kTcpReadChunk];
    for (;;) {
        const int ready = pollOne(fd, POLLIN, kTcpWaitMs);
        if (ready < 0)
            return fail("Select failed");
        if (ready == 0)
            break;
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n < 0)
            return fail("Recv failed");
        if (n == 0)
            break;
        if (reply.size() + size_t(n) >= UDPS_XML_FILE_SIZE)
            return fail("XML file size >= UDPS_XML_FILE_SIZE");
        reply.append(chunk, size_t(n));
    }
    close(fd);
    return true;
}

void readNames() {
    std::string reply;
    reply.reserve(UDPS_XML_FILE_SIZE);
    const int count = lib.count;
    for (int i = 0; i < count; ++i) {
        nvudps_module& r = lib.table[i];
        if (!udps_name_capable(r.type))
            continue;
        if (!tcpExchange(r.ip, r.port, udps_name_get, reply))
            continue;
        if (reply.empty())
            recordError("XML file not found");
        else if (!udps_xml_name(reply, r.name))
            recordError("DeviceName not found");
    }
}

// False when the search failed at the send or receive step.
bool runSearch(int fd, const Route& route, int mode) {
    uint8_t request[UDPS_BLOCK_SIZE];
    udps_search_request(request);
    if (!sendDatagram(fd, route, UDPS_PROXY_SEARCH, request, sizeof request))
        return false;
    if (!receiveReplies(fd, route))
        return false;
    if (mode == 1)
        readNames();
    return true;
}

void runSetup(int fd, const Route& route, int mode) {
    const nvudps_module& setup = lib.setupRecord;
    const int count = lib.count;
    int index = -1;
    for (int i = 0; i < count && index < 0; ++i)
        if (std::strncmp(lib.table[i].mac, setup.mac, sizeof setup.mac) == 0)
            index = i;
    if (index < 0) {
        recordError("Module not exist");
        failSetup();
        return;
    }
    nvudps_module& table = lib.table[index];
    lockState();
    const nvudps_tea_key key = table.use_setup_key ? lib.setupKey : lib.defaultKey;
    unlockState();
    uint8_t packet[UDPS_MAX_SETUP_SIZE];
    const size_t length = udps_build_setup(setup, table, lib.rawMacs[index], key, packet);
    if (!sendDatagram(fd, route, UDPS_PROXY_SETUP, packet, length))
        failSetup();
    std::this_thread::sleep_for(std::chrono::milliseconds(lib.setupWaitMs.load()));
    // The same field decides as after a search: the record's device type.
    if (mode == 1 && udps_name_capable(table.type)) {
        std::string reply;
        tcpExchange(setup.ip, setup.port, udps_name_post(setup.name), reply);
    }
}

void* workerMain(void*) {
    while (!lib.stop) {
        // A request posted before this worker got here is still to run and stays unfinished.
        lockState();
        lib.search_idle = lib.search_request ? 0 : 1;
        lib.setup_idle = lib.setup_request ? 0 : 1;
        lib.worker_idle = 1;
        unlockState();
        if (nv_sem_wait(&lib.wake) != 0) {
            recordError("Semaphore wait failed");
            continue;
        }
        if (lib.stop)
            break;
        // A wake-up can carry no request: one left behind by the nvudps_uninit that ended the
        // worker before, or one whose request nvudps_uninit dropped. The worker stays idle
        // then, or the requests made meanwhile would be turned away; and should it end here,
        // it leaves no busy mark behind for the next worker.
        lockState();
        const int mode = lib.mode;
        const bool search = lib.search_request, setup = lib.setup_request;
        if (search || setup)
            lib.worker_idle = 0;
        unlockState();
        if (!search && !setup)
            continue;
        const Route route = currentRoute();
        const int fd = openUdpSocket(route.proxy);
        if (fd < 0) {
            failPending();
            continue;
        }
        // Each request is marked finished only when the worker can take the next one, so a
        // caller that sees it finished (or a callback) may start another at once.
        if (search) {
            const bool found = runSearch(fd, route, mode);
            if (!found || !setup)
                close(fd);
            if (!found) {
                failPending();
                continue;
            }
            lockState();
            lib.search_request = 0;
            lib.search_idle = 1;
            if (!setup)
                lib.worker_idle = 1;
            if (lib.callbacks.search_done)
                lib.callbacks.search_done(lib.search_owner);
            unlockState();
        }
        if (setup) {
            runSetup(fd, route, mode);
            close(fd);
            lockState();
            lib.setup_request = 0;
            lib.setup_idle = 1;
            lib.worker_idle = 1;
            if (lib.callbacks.setup_done)
                lib.callbacks.setup_done(lib.setup_owner);
            unlockState();
        }
    }
    // The lock and the semaphore stay: callers may still hold or use them, and the next
    // nvudps_init reuses them.
    lockState();
    lib.initialized = 0;
    unlockState();
    return nullptr;
}

// The semaphore's inner state: a count of 0 or 1 under its own lock.
struct Semaphore {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
    int count = 0;
};

} // namespace

namespace nvudps_internal {

void set_broadcast_target(const char* ip, uint16_t port) {
    lockState();
    lib.broadcastIp = ip;
    lib.broadcastPort = port;
    unlockState();
}

void set_waits(int search_ms, int proxy_search_ms, int setup_ms) {
    lib.searchWaitMs = search_ms;
    lib.proxySearchWaitMs = proxy_search_ms;
    lib.setupWaitMs = setup_ms;
}

void clear_proxy() {
    lockState();
    lib.hasProxy = false;
    lib.proxy_host.clear();
    lib.proxy_client.clear();
    lib.proxy_port = kDevicePort;
    unlockState();
}

bool worker_running() {
    return lib.initialized != 0;
}

void lock() {
    lockState();
}
void unlock() {
    unlockState();
}

} // namespace nvudps_internal

extern "C" {

int nvudps_init(void) {
    // The lock comes first: the callbacks are cleared under it.
    if (!ensureMutex()) {
        setError("Mutex init failed", errno);
        return -1;
    }
    nvudps_callback(nullptr);
    if (!ensureSemaphore()) {
        recordError("Semaphore init failed");
        return -1;
    }
    lockState();
    if (lib.initialized) {
        unlockState();
        return refuse("Init already run");
    }
    lib.defaultKey = udps_default_key;
    // Reset before the worker starts, or a worker after nvudps_uninit would end at once.
    lib.stop = 0;
    // No request is pending (nvudps_uninit dropped them, and none is taken without a
    // worker), so the new worker is idle from here on: a request made at once is taken even
    // before its thread runs, whatever state the worker before it ended in.
    lib.worker_idle = 1;
    lib.search_idle = 1;
    lib.setup_idle = 1;
    lib.initialized = 1;
    unlockState();
    pthread_t thread;
    if (pthread_create(&thread, nullptr, workerMain, nullptr) != 0) {
        lockState();
        lib.initialized = 0;
        copyText(lib.error.message, sizeof lib.error.message, "Thread create failed");
        lib.error.system_text[0] = 0;
        unlockState();
        return -1;
    }
    pthread_detach(thread);
    return 0;
}

int nvudps_uninit(void) {
    lockState();
    lib.cursor = 0;
    lib.search_request = 0;
    lib.setup_request = 0;
    lib.setup_idle = 1;
    lib.worker_idle = 1;
    lib.search_owner = nullptr;
    lib.setup_owner = nullptr;
    unlockState();
    lib.stop = 1;
    wakeWorker();
    return 0;
}

int nvudps_search(int mode, void* owner) {
    lockState();
    int result;
    if (!lib.worker_idle) {
        result = refuse("Action not success");
    } else if (lib.search_request) {
        result = refuse("Search already run");
    } else {
        lib.cursor = 0;
        lib.count = 0;
        lib.search_idle = 0;
        lib.search_request = 1;
        lib.search_owner = owner;
        lib.mode = mode;
        result = wakeForRequest();
        if (result != 0) {
            lib.search_request = 0;
            lib.search_idle = 1;
        }
    }
    unlockState();
    return result;
}

int nvudps_search_finish(void) {
    return lib.search_idle ? 0 : -1;
}

int nvudps_setup(const nvudps_module* record, int mode, void* owner) {
    lockState();
    int result;
    if (!lib.worker_idle || !record) {
        result = refuse("Action not success");
    } else if (!lib.setup_idle) {
        result = refuse("Setup already run");
    } else {
        lib.setup_request = 1;
        lib.setup_owner = owner;
        lib.mode = mode;
        std::memcpy(&lib.setupRecord, record, sizeof lib.setupRecord);
        lib.setup_idle = 0;
        result = wakeForRequest();
        if (result != 0) {
            lib.setup_request = 0;
            lib.setup_idle = 1;
        }
    }
    unlockState();
    return result;
}

int nvudps_setup_finish(void) {
    return lib.setup_idle ? 0 : -1;
}

int nvudps_count(void) {
    return lib.count;
}

int nvudps_record(nvudps_module** record) {
    lockState();
    int result = -1;
    if (record && lib.cursor < lib.count) {
        *record = &lib.table[lib.cursor++];
        result = 0;
    }
    unlockState();
    return result;
}

int nvudps_record_copy(nvudps_module* record) {
    nvudps_module* entry = nullptr;
    if (!record || nvudps_record(&entry) != 0)
        return -1;
    std::memcpy(record, entry, sizeof *record);
    return 0;
}

void nvudps_rewind(void) {
    lockState();
    lib.cursor = 0;
    unlockState();
}

int nvudps_error(nvudps_error_info* error) {
    if (!error)
        return -1;
    lockState();
    std::memcpy(error, &lib.error, sizeof *error);
    unlockState();
    return 0;
}

int nvudps_error_print(void) {
    nvudps_error_info error;
    nvudps_error(&error);
    std::printf("%s (%i): %s\n", error.message, error.code, error.system_text);
    std::fflush(stdout);
    return 0;
}

int nvudps_callback(const nvudps_callbacks* callbacks) {
    lockState();
    if (callbacks)
        lib.callbacks = *callbacks;
    else
        lib.callbacks = nvudps_callbacks{};
    unlockState();
    return 0;
}

int nvudps_clr_callback_struct(nvudps_callbacks* callbacks) {
    if (callbacks)
        *callbacks = nvudps_callbacks{};
    return 0;
}

int nvudps_clr_ptr(void* owner) {
    lockState();
    if (lib.search_owner == owner)
        lib.search_owner = nullptr;
    if (lib.setup_owner == owner)
        lib.setup_owner = nullptr;
    unlockState();
    return 0;
}

void nvudps_set_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    lockState();
    lib.defaultKey.k0 = k0;
    lib.defaultKey.k1 = k1;
    lib.defaultKey.k2 = k2;
    lib.defaultKey.k3 = k3;
    unlockState();
}

void nvudps_set_setup_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    lockState();
    lib.setupKey = nvudps_tea_key{k0, k1, k2, k3, UDPS_TEA_DELTA};
    unlockState();
}

void nvudps_set_proxy(const char* host, int port, const char* client) {
    lockState();
    lib.hasProxy = true;
    lib.proxy_host = host ? host : "";
    lib.proxy_client = client ? client : "";
    lib.proxy_port = port;
    unlockState();
}

int nv_thread_mutex_init(nv_thread_mutex* mutex) {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return -1;
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    const int r = pthread_mutex_init(&mutex->handle, &attr);
    pthread_mutexattr_destroy(&attr);
    return r == 0 ? 0 : -1;
}

int nv_thread_mutex_lock(nv_thread_mutex* mutex) {
    return pthread_mutex_lock(&mutex->handle) == 0 ? 0 : -1;
}

int nv_thread_mutex_unlock(nv_thread_mutex* mutex) {
    return pthread_mutex_unlock(&mutex->handle) == 0 ? 0 : -1;
}

void nv_thread_mutex_destroy(nv_thread_mutex* mutex) {
    pthread_mutex_destroy(&mutex->handle);
}

int nv_sem_init(nv_sem* sem) {
    if (!sem)
        return -1;
    sem->handle = new (std::nothrow) Semaphore;
    return sem->handle ? 0 : -1;
}

// A wake-up while one is already pending is not lost: the worker handles every posted request
// when it wakes, so a second post succeeds without raising the count above 1.
int nv_sem_post(nv_sem* sem) {
    if (!sem || !sem->handle)
        return -1;
    auto* s = static_cast<Semaphore*>(sem->handle);
    pthread_mutex_lock(&s->mutex);
    s->count = 1;
    pthread_cond_signal(&s->cond);
    pthread_mutex_unlock(&s->mutex);
    return 0;
}

int nv_sem_wait(nv_sem* sem) {
    if (!sem || !sem->handle)
        return -1;
    auto* s = static_cast<Semaphore*>(sem->handle);
    pthread_mutex_lock(&s->mutex);
    while (s->count == 0)
        pthread_cond_wait(&s->cond, &s->mutex);
    s->count = 0;
    pthread_mutex_unlock(&s->mutex);
    return 0;
}

int nv_sem_destroy(nv_sem* sem) {
    if (!sem || !sem->handle)
        return -1;
    auto* s = static_cast<Semaphore*>(sem->handle);
    pthread_cond_destroy(&s->cond);
    pthread_mutex_destroy(&s->mutex);
    delete s;
    sem->handle = nullptr;
    return 0;
}

} // extern "C"
