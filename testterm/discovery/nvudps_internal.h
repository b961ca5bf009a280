#pragma once
// Engine settings that are not part of the exported interface. They let a program (and the
// tests, which may talk to loopback only) point the search at another address and shorten the
// engine's waits.
#include <cstdint>

namespace nvudps_internal {

// Where searches and setups without a proxy are sent (255.255.255.255:9999 by default).
void set_broadcast_target(const char* ip, uint16_t port);
// The silence that ends a search without and with a proxy (1000 and 3000 ms), and the wait
// after a setup packet before the name is set (6000 ms).
void set_waits(int search_ms, int proxy_search_ms, int setup_ms);
// Drops the proxy set by nvudps_set_proxy; requests are broadcast again.
void clear_proxy();
// True while a worker thread runs (from nvudps_init until the worker has ended).
bool worker_running();
// Holds and releases the library's lock, so that a caller can keep the worker from
// starting a request it has just posted.
void lock();
void unlock();

} // namespace nvudps_internal
