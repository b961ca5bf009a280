#pragma once
// nvudps: finds the maker's serial-to-Ethernet devices over UDP port 9999 and changes their
// network settings. A plain C interface: one worker thread runs one request at a time; callers
// start a search or a setup, poll the finish functions or take callbacks, and read the device
// table. Results are 0 for success and -1 for failure; details are in the error record.
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#if defined(NVUDPS_BUILDING)
#define NVUDPS_API __attribute__((visibility("default")))
#else
#define NVUDPS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define MAX_MODULES 1000
#define UDPS_XML_FILE_SIZE 100000

// One device as the library's table holds it (368 bytes; the layout is part of the interface).
// Texts are zero-terminated and zero-filled.
typedef struct nvudps_module {
    uint16_t port;     // TCP data port
    uint16_t web_port; // HTTP port, 0 without a web interface
    char name[100];    // device name, UTF-8
    char ip[16];
    char mask[16];
    char ip_filter[16];
    char ip_filter_mask[16];
    char gateway[16];
    char firmware[12]; // "major.minor.patch"
    uint8_t raw_kept[8];
    uint8_t raw_mac[8]; // MAC code as received
    char type_name[101];
    uint8_t nvt_editable;
    uint16_t setup_port;
    uint8_t raw_fw;
    uint8_t raw_type;
    uint8_t tea_editable;
    uint8_t setup_editable;
    char mac[18]; // "01:23:45:67:89:AB"
    uint8_t name_editable;
    uint8_t restore_supported;
    uint8_t tea_enable;
    uint8_t nvt_enable;
    uint8_t setup_enable;
    uint8_t dhcp_supported;
    uint8_t dhcp_enable;
    uint8_t restore_defaults;
    uint8_t fw_major;
    uint8_t fw_minor;
    uint8_t fw_patch;
    uint8_t reserved1;
    uint16_t type;
    uint8_t web_server;
    uint8_t use_setup_key;
    uint8_t reserved2[2];
    uint8_t raw_flags;
    uint8_t reserved3[3];
    uint8_t raw_29;
    uint8_t reserved4[3];
    uint16_t option7;
    uint8_t filter_editable;
    uint8_t reserved5;
} nvudps_module;

// TEA key: four key words and the round constant.
typedef struct nvudps_tea_key {
    uint32_t k0, k1, k2, k3;
    uint32_t delta;
} nvudps_tea_key;

// The last error (216 bytes): the error number, its description and the library's message.
typedef struct nvudps_error_info {
    int32_t code;
    uint8_t reserved[4];
    char system_text[104];
    char message[104];
} nvudps_error_info;

// Callbacks run on the worker thread while it holds the library's (re-entrant) lock.
typedef struct nvudps_callbacks {
    void (*search_done)(void* owner);
    void (*setup_done)(void* owner);
    void (*search_error)(void* owner, nvudps_error_info* error);
    void (*setup_error)(void* owner, nvudps_error_info* error);
} nvudps_callbacks;

NVUDPS_API int nvudps_init(void);
NVUDPS_API int nvudps_uninit(void);
NVUDPS_API int nvudps_search(int mode, void* owner);
NVUDPS_API int nvudps_search_finish(void);
NVUDPS_API int nvudps_setup(const nvudps_module* record, int mode, void* owner);
NVUDPS_API int nvudps_setup_finish(void);
NVUDPS_API int nvudps_count(void);
NVUDPS_API int nvudps_record(nvudps_module** record);
NVUDPS_API int nvudps_record_copy(nvudps_module* record);
NVUDPS_API void nvudps_rewind(void);
NVUDPS_API int nvudps_error(nvudps_error_info* error);
NVUDPS_API int nvudps_error_print(void);
NVUDPS_API int nvudps_callback(const nvudps_callbacks* callbacks);
NVUDPS_API int nvudps_clr_callback_struct(nvudps_callbacks* callbacks);
NVUDPS_API int nvudps_clr_ptr(void* owner);
NVUDPS_API void nvudps_set_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
NVUDPS_API void nvudps_set_setup_tea_keys(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
NVUDPS_API void nvudps_set_proxy(const char* host, int port, const char* client);

// Thread wrappers. The mutex is re-entrant for the thread that holds it; the semaphore
// starts at 0 and holds at most one wake-up.
typedef struct nv_thread_mutex {
    pthread_mutex_t handle;
} nv_thread_mutex;

typedef struct nv_sem {
    void* handle;
} nv_sem;

NVUDPS_API int nv_thread_mutex_init(nv_thread_mutex* mutex);
NVUDPS_API int nv_thread_mutex_lock(nv_thread_mutex* mutex);
NVUDPS_API int nv_thread_mutex_unlock(nv_thread_mutex* mutex);
NVUDPS_API void nv_thread_mutex_destroy(nv_thread_mutex* mutex);
NVUDPS_API int nv_sem_init(nv_sem* sem);
NVUDPS_API int nv_sem_post(nv_sem* sem);
NVUDPS_API int nv_sem_wait(nv_sem* sem);
NVUDPS_API int nv_sem_destroy(nv_sem* sem);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(nvudps_module) == 368);
static_assert(offsetof(nvudps_module, web_port) == 2);
static_assert(offsetof(nvudps_module, name) == 4);
static_assert(offsetof(nvudps_module, ip) == 104);
static_assert(offsetof(nvudps_module, mask) == 120);
static_assert(offsetof(nvudps_module, ip_filter) == 136);
static_assert(offsetof(nvudps_module, ip_filter_mask) == 152);
static_assert(offsetof(nvudps_module, gateway) == 168);
static_assert(offsetof(nvudps_module, firmware) == 184);
static_assert(offsetof(nvudps_module, raw_kept) == 196);
static_assert(offsetof(nvudps_module, raw_mac) == 204);
static_assert(offsetof(nvudps_module, type_name) == 212);
static_assert(offsetof(nvudps_module, nvt_editable) == 313);
static_assert(offsetof(nvudps_module, setup_port) == 314);
static_assert(offsetof(nvudps_module, raw_fw) == 316);
static_assert(offsetof(nvudps_module, raw_type) == 317);
static_assert(offsetof(nvudps_module, tea_editable) == 318);
static_assert(offsetof(nvudps_module, setup_editable) == 319);
static_assert(offsetof(nvudps_module, mac) == 320);
static_assert(offsetof(nvudps_module, name_editable) == 338);
static_assert(offsetof(nvudps_module, restore_supported) == 339);
static_assert(offsetof(nvudps_module, tea_enable) == 340);
static_assert(offsetof(nvudps_module, nvt_enable) == 341);
static_assert(offsetof(nvudps_module, setup_enable) == 342);
static_assert(offsetof(nvudps_module, dhcp_supported) == 343);
static_assert(offsetof(nvudps_module, dhcp_enable) == 344);
static_assert(offsetof(nvudps_module, restore_defaults) == 345);
static_assert(offsetof(nvudps_module, fw_major) == 346);
static_assert(offsetof(nvudps_module, fw_minor) == 347);
static_assert(offsetof(nvudps_module, fw_patch) == 348);
static_assert(offsetof(nvudps_module, type) == 350);
static_assert(offsetof(nvudps_module, web_server) == 352);
static_assert(offsetof(nvudps_module, use_setup_key) == 353);
static_assert(offsetof(nvudps_module, raw_flags) == 356);
static_assert(offsetof(nvudps_module, raw_29) == 360);
static_assert(offsetof(nvudps_module, option7) == 364);
static_assert(offsetof(nvudps_module, filter_editable) == 366);
static_assert(sizeof(nvudps_tea_key) == 20);
static_assert(sizeof(nvudps_error_info) == 216);
static_assert(offsetof(nvudps_error_info, system_text) == 8);
static_assert(offsetof(nvudps_error_info, message) == 112);
#endif
