#pragma once
// Byte-level codec of the discovery exchange: device blocks, search request, proxy header,
// TEA MAC code, device-type tables and the two HTTP texts that read and set a device's name.
// No state: every function works on the buffers and records it is handed.
#include "testterm/discovery/nvudps.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t UDPS_BLOCK_SIZE = 48;        // device block and search request
constexpr size_t UDPS_PROXY_HEADER_SIZE = 19; // kind, client name, CRC
constexpr size_t UDPS_MAX_SETUP_SIZE = UDPS_BLOCK_SIZE + 99 + 3;
constexpr uint32_t UDPS_TEA_DELTA = 0x9E3779B9;
constexpr uint8_t UDPS_PROXY_SEARCH = 1;
constexpr uint8_t UDPS_PROXY_SETUP = 2;

// The built-in default key. It is a protocol constant: every device signs its replies with
// it and checks setup packets against it, so it is shared by all of them and is no secret.
extern const nvudps_tea_key udps_default_key;

// "GET /values.xml HTTP/1.0\r\n\r\n"
extern const char udps_name_get[];

void udps_tea_encipher(uint32_t& y, uint32_t& z, const nvudps_tea_key& key);
// TEA CBC-MAC with a zero initial value over the first 40 bytes of a block.
void udps_cbc_mac(const uint8_t* block40, const nvudps_tea_key& key, uint8_t mac[8]);
// True when bytes 40-47 of the block carry the MAC code of bytes 0-39 under the key.
bool udps_mac_valid(const uint8_t* block48, const nvudps_tea_key& key);
// CRC-16/XMODEM.
uint16_t udps_crc16(uint16_t crc, const uint8_t* data, size_t count);

void udps_search_request(uint8_t out[UDPS_BLOCK_SIZE]);
// The proxy header for a payload of the given kind; the client name is cut to 15 characters.
void udps_proxy_header(uint8_t kind, const char* client, const uint8_t* payload, size_t length,
                       uint8_t out[UDPS_PROXY_HEADER_SIZE]);

const char* udps_type_name(int type);
// Types whose name is read over HTTP after a search and set over HTTP after a setup.
bool udps_name_capable(int type);

// Fills the (zeroed) record from a reply of `length` bytes, at least 48; the six raw MAC bytes
// go to raw_mac_out.
void udps_reply_to_record(const uint8_t* data, size_t length, nvudps_module& record,
                          uint8_t raw_mac_out[6]);

// Builds the setup packet from the caller's record and the table's record of the same device
// (whose raw_flags takes the merged flags). Returns the packet length.
size_t udps_build_setup(const nvudps_module& setup, nvudps_module& table, const uint8_t raw_mac[6],
                        const nvudps_tea_key& key, uint8_t out[UDPS_MAX_SETUP_SIZE]);

// The text between the first "<DeviceName>" and the first "</DeviceName>", cut to 99 bytes.
// False ("DeviceName not found") when the tags are missing or out of order.
bool udps_xml_name(std::string_view reply, char name[100]);
// The full POST request that sets the device's name.
std::string udps_name_post(const char* name);
