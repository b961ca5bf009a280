/*
 * Converts between the devices' 48-byte UDP blocks and nvudps_module records, and builds the small
 * HTTP and proxy messages that go with them. A reply's raw block becomes a record in
 * udps_reply_to_record, which takes the remaining fields either from options after the block (type
 * code 31) or from tables keyed by type. udps_build_setup goes the other way, combining wanted
 * settings with raw bytes kept from the reply, and signs the result with the same TEA-based code
 * that udps_mac_valid checks. The functions keep no state between calls; callers own all buffers.
 */
#include "testterm/discovery/udps_codec.h"

#include "testterm/discovery/tea.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>

// A protocol constant, not a secret: the devices sign their replies with these words and
// check setup packets against them, so every device and every copy of the library share them.
const nvudps_tea_key udps_default_key = {0x4E4F5256, 0x494B2055, 0x44505320, 0x4B455931,
                                         UDPS_TEA_DELTA};

const char udps_name_get[] = "GET /values.xml HTTP/1.0\r\n\r\n";

namespace {

// The maker's web domain closes the search request (13 characters).
constexpr char kSearchText[] = "IIIIMMMMFFFFWWWWUC12345678(c)www.norvik.eu";
// The text must fill the block exactly after the six 255 bytes: 42 characters for 48 - 6.
// udps_search_request copies that many bytes without looking for a terminator.
static_assert(sizeof(kSearchText) - 1 == UDPS_BLOCK_SIZE - 6);

// Indexed by type code, so the order is significant and the size must match the bound in
// udps_type_name.
const char* const kTypeNames[27] = {"Unspecified device",
                                    "Development version",
                                    "NVK-100 serial server",
                                    "NVK-110 serial server",
                                    "NVK-120 serial server",
                                    "NVK-130 OEM module",
                                    "NVK-140 serial server",
                                    "NVK-150 embedded module",
                                    "NVK-200 dual serial server",
                                    "NVK-210 embedded module",
                                    "NVK-220 dual serial server",
                                    "NVK-300 quad serial server",
                                    "NVK-310 industrial server",
                                    "NVK-320 industrial server",
                                    "NVK-330 DIN-rail server",
                                    "NVK-340 DIN-rail server",
                                    "NVK-350 I/O server",
                                    "NVK-360 I/O server",
                                    "NVK-400 OEM module",
                                    "NVK-410 OEM module",
                                    "NVK-420 PoE server",
                                    "NVK-430 PoE server",
                                    "NVK-500 Wi-Fi server",
                                    "NVK-510 Wi-Fi server",
                                    "NVK-600 gateway",
                                    "NVK-610 gateway",
                                    "NVK-700 multi-port server"};

// Both ends of a range are inclusive, so a single type is written as a pair such as {8, 8}.
bool inSet(int type, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [low, high] : ranges)
        if (type >= low && type <= high)
            return true;
    return false;
}

void dotted(const uint8_t* p, char* out, size_t size) {
    std::snprintf(out, size, "%i.%i.%i.%i", p[0], p[1], p[2], p[3]);
}

// Option values 4 to 7: one byte, a big-endian 16-bit number, or 0 for any other length.
uint16_t optionNumber(const uint8_t* value, size_t length) {
    if (length == 1)
        return value[0];
    // The high byte comes first: 0x1F 0x90 gives 8080.
    if (length == 2)
        return uint16_t((value[0] << 8) | value[1]);
    return 0;
}

// Cuts the text to capacity - 1 bytes and zeroes the rest, so the result is terminated and no
// older text remains behind it. A 120-byte value in the 100-byte name keeps 99 bytes. The capacity
// must be at least 1, or the subtraction wraps.
void copyText(char* out, size_t capacity, const uint8_t* value, size_t length) {
    const size_t n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(out, value, n);
    std::memset(out + n, 0, capacity - n);
}

// Walks the tag, length, value entries that follow the fixed block until tag 255 or the end of the
// data. Fields whose option is absent keep what the record already held, and a repeated tag
// overwrites the earlier value.
void applyOptions(const uint8_t* data, size_t length, nvudps_module& r) {
    size_t pos = UDPS_BLOCK_SIZE;
    while (pos < length && data[pos] != 255) {
        if (pos + 1 >= length)
            break;
        const uint8_t tag = data[pos];
        const size_t size = data[pos + 1];
        const uint8_t* value = data + pos + 2;
        // An entry that claims more bytes than were received ends the walk before its value is
        // read; options already applied stay in the record.
        if (pos + 2 + size > length)
            break;
        switch (tag) {
        case 1:
            if (size >= 1) {
                const uint8_t f = value[0];
                r.use_setup_key = f & 1;
                r.web_server = (f >> 1) & 1;
                r.restore_supported = (f >> 2) & 1;
                r.nvt_editable = (f >> 3) & 1;
                r.tea_editable = (f >> 4) & 1;
                r.setup_editable = (f >> 5) & 1;
                r.filter_editable = (f >> 6) & 1;
            }
            break;
        case 2:
            copyText(r.name, sizeof r.name, value, size);
            r.name_editable = 1;
            break;
        case 3:
            copyText(r.type_name, sizeof r.type_name, value, size);
            break;
        case 4:
            r.type = optionNumber(value, size);
            break;
        case 5:
            r.web_port = optionNumber(value, size);
            break;
        case 6:
            r.setup_port = optionNumber(value, size);
            break;
        case 7:
            r.option7 = optionNumber(value, size);
            break;
        default:
            break;
        }
        // Unknown tags are stepped over by their length too, so they do not hide the options after
        // them.
        pos += 2 + size;
    }
}

// Fills in by type what a device without options cannot report itself. It reads r.type and r.port,
// so both must be set before the call.
void applyTypeCapabilities(nvudps_module& r) {
    const int t = r.type;
    r.web_server = inSet(t, {{2, 6}, {8, 8}, {10, 17}, {20, 26}});
    r.web_port = r.web_server ? r.port : 0;
    r.restore_supported = inSet(t, {{2, 2}, {13, 17}, {20, 20}, {22, 26}});
    const bool legacy = inSet(t, {{0, 0}, {7, 7}, {9, 9}, {18, 19}});
    r.nvt_editable = legacy;
    r.tea_editable = legacy;
    r.setup_editable = 1;
    r.setup_port = 99;
    r.name_editable = udps_name_capable(t);
    r.filter_editable = legacy;
    r.option7 = 0;
}

uint32_t parseAddress(const char* text, size_t capacity) {
    char copy[32] = {};
    std::memcpy(copy, text, capacity < sizeof copy - 1 ? capacity : sizeof copy - 1);
    in_addr addr{};
    if (inet_pton(AF_INET, copy, &addr) != 1)
        return 0xFFFFFFFF;
    return ntohl(addr.s_addr);
}

} // namespace

void udps_tea_encipher(uint32_t& y, uint32_t& z, const nvudps_tea_key& key) {
    const uint32_t k[4] = {key.k0, key.k1, key.k2, key.k3};
    tea::encipher(y, z, k, key.delta);
}

// Chains five 8-byte groups from a zero start, each XORed into the previous result before
// enciphering, so the code depends on all of the first 40 bytes and their order.
void udps_cbc_mac(const uint8_t* block40, const nvudps_tea_key& key, uint8_t mac[8]) {
    const uint32_t k[4] = {key.k0, key.k1, key.k2, key.k3};
    uint32_t y = 0, z = 0;
    for (int group = 0; group < 5; ++group)
        tea::xorEncipher(y, z, block40 + ptrdiff_t(8) * group, k, key.delta);
    tea::writeBE32(mac, y);
    tea::writeBE32(mac + 4, z);
}

// Needs 48 readable bytes: the code over bytes 0 to 39 is compared with the one stored at 40 to
// 47.
bool udps_mac_valid(const uint8_t* block48, const nvudps_tea_key& key) {
    uint8_t mac[8];
    udps_cbc_mac(block48, key, mac);
    return std::memcmp(mac, block48 + 40, 8) == 0;
}

// Runs bit by bit, highest bit first, with polynomial 0x1021. From 0, the single byte 0x01 shifts
// up to 0x8000 in seven steps and the eighth gives 0x1021. Passing a result back in as crc
// continues over further data.
uint16_t udps_crc16(uint16_t crc, const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        crc ^= uint16_t(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

void udps_search_request(uint8_t out[UDPS_BLOCK_SIZE]) {
    std::memset(out, 255, 6);
    std::memcpy(out + 6, kSearchText, UDPS_BLOCK_SIZE - 6);
}

void udps_proxy_header(uint8_t kind, const char* client, const uint8_t* payload, size_t length,
                       uint8_t out[UDPS_PROXY_HEADER_SIZE]) {
    std::memset(out, 0, UDPS_PROXY_HEADER_SIZE);
    out[0] = kind;
    // At most 15 characters are copied, so byte 16 stays zero and ends the text; a null client
    // leaves the field zeroed.
    if (client)
        std::memcpy(out + 1, client, strnlen(client, 15));
    const uint16_t crc = udps_crc16(0, payload, length);
    // The checksum covers the payload only and is stored low byte first, unlike the big-endian
    // numbers in the device blocks.
    out[17] = uint8_t(crc & 0xFF);
    out[18] = uint8_t(crc >> 8);
}

const char* udps_type_name(int type) {
    if (type >= 0 && type < 27)
        return kTypeNames[type];
    return "Reserved for future devices";
}

bool udps_name_capable(int type) {
    return inSet(type, {{2, 4}, {6, 6}, {10, 17}, {21, 26}});
}

// Needs at least 48 bytes in d. raw_mac_out receives the hardware address from bytes 0 to 5,
// whereas r.raw_mac holds the authentication code from bytes 40 to 47. The raw fields are kept
// because udps_build_setup sends several of them back.
void udps_reply_to_record(const uint8_t* d, size_t length, nvudps_module& r,
                          uint8_t raw_mac_out[6]) {
    std::snprintf(r.mac, sizeof r.mac, "%02X:%02X:%02X:%02X:%02X:%02X", d[0], d[1], d[2], d[3],
                  d[4], d[5]);
    std::memcpy(raw_mac_out, d, 6);
    dotted(d + 6, r.ip, sizeof r.ip);
    dotted(d + 10, r.mask, sizeof r.mask);
    dotted(d + 14, r.ip_filter, sizeof r.ip_filter);
    dotted(d + 18, r.ip_filter_mask, sizeof r.ip_filter_mask);
    dotted(d + 24, r.gateway, sizeof r.gateway);
    r.raw_flags = d[28];
    r.raw_29 = d[29];
    r.raw_fw = d[22];
    r.raw_type = d[23];
    std::memcpy(r.raw_kept, d + 32, 8);
    std::memcpy(r.raw_mac, d + 40, 8);
    std::memset(r.name, 0, sizeof r.name);
    const uint8_t flags = d[28];
    r.tea_enable = flags & 1;
    r.nvt_enable = (flags >> 1) & 1;
    r.setup_enable = (flags >> 2) & 1;
    r.dhcp_supported = (flags >> 3) & 1;
    r.dhcp_enable = (flags >> 4) & 1;
    r.restore_defaults = (flags >> 5) & 1;
    // Two bytes pack type and version: with d[23] = 0x12 and d[22] = 0x35 the type is 2 and the
    // firmware is "2.3.5".
    r.fw_major = d[23] & 7;
    r.fw_minor = d[22] >> 4;
    r.fw_patch = d[22] & 15;
    r.type = d[23] >> 3;
    std::snprintf(r.type_name, sizeof r.type_name, "%s", udps_type_name(r.type));
    std::snprintf(r.firmware, sizeof r.firmware, "%i.%i.%i", r.fw_major, r.fw_minor, r.fw_patch);
    r.port = uint16_t((d[30] << 8) | d[31]);
    // Type code 31 means that options describe the device. They are applied last because they may
    // replace the type, its name and the device name set above.
    if (r.type == 31)
        applyOptions(d, length, r);
    else
        applyTypeCapabilities(r);
}

// Takes the wanted settings from s and the bytes received from the device from t, and returns the
// number of bytes to send.
size_t udps_build_setup(const nvudps_module& s, nvudps_module& t, const uint8_t raw_mac[6],
                        const nvudps_tea_key& key, uint8_t out[UDPS_MAX_SETUP_SIZE]) {
    std::memset(out, 0, UDPS_MAX_SETUP_SIZE);
    std::memcpy(out, raw_mac, 6);
    tea::writeBE32(out + 6, parseAddress(s.ip, sizeof s.ip));
    tea::writeBE32(out + 10, parseAddress(s.mask, sizeof s.mask));
    tea::writeBE32(out + 14, parseAddress(s.ip_filter, sizeof s.ip_filter));
    tea::writeBE32(out + 18, parseAddress(s.ip_filter_mask, sizeof s.ip_filter_mask));
    tea::writeBE32(out + 24, parseAddress(s.gateway, sizeof s.gateway));
    // Bits 3 (DHCP supported), 6 and 7 are the device's own and go back as received.
    uint8_t flags = t.raw_flags & 0xC8;
    flags |= (s.tea_enable ? 1 : 0) | (s.nvt_enable ? 2 : 0) | (s.setup_enable ? 4 : 0) |
             (s.dhcp_enable ? 16 : 0) | (s.restore_defaults ? 32 : 0);
    // The sent flags are also stored in t, so a later packet built from it starts from them. With
    // 0x0F received and only setup and DHCP enabled, the result is 0x08 | 4 | 16 = 0x1C.
    t.raw_flags = flags;
    out[28] = flags;
    out[29] = t.raw_29;
    out[22] = t.raw_fw;
    out[23] = t.raw_type;
    std::memcpy(out + 32, t.raw_kept, 8);
    out[30] = uint8_t(s.port >> 8);
    out[31] = uint8_t(s.port);
    // Must follow all writes to bytes 0 to 39, since the code is computed over them.
    udps_cbc_mac(out, key, out + 40);
    // Tests the raw byte because option 4 may have replaced the type number in the record. Other
    // devices get the bare block, without a name.
    if ((t.raw_type >> 3) != 31)
        return UDPS_BLOCK_SIZE;
    const size_t nameLength = strnlen(s.name, sizeof s.name - 1);
    out[48] = 2;
    out[49] = uint8_t(nameLength);
    std::memcpy(out + 50, s.name, nameLength);
    out[50 + nameLength] = 255;
    // The 3 extra bytes are the tag, the length and the closing 255; a 5-byte name gives 56 bytes.
    return UDPS_BLOCK_SIZE + nameLength + 3;
}

// Copies the text between the first opening and first closing tag, cut to 99 bytes. When a tag is
// missing or they are in the wrong order, it returns false and leaves name untouched; an empty
// element succeeds with an empty name.
bool udps_xml_name(std::string_view reply, char name[100]) {
    static constexpr std::string_view kOpen = "<DeviceName>", kClose = "</DeviceName>";
    const size_t start = reply.find(kOpen);
    const size_t end = reply.find(kClose);
    if (start == std::string_view::npos || end == std::string_view::npos ||
        end < start + kOpen.size())
        return false;
    const std::string_view text = reply.substr(start + kOpen.size(), end - start - kOpen.size());
    copyText(name, 100, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return true;
}

// The body is built first because the header states its length in bytes. Reading stops at 99
// bytes, so a full name field without a terminator is not overrun.
std::string udps_name_post(const char* name) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>\n<Network>\n<Name>";
    body.append(name, strnlen(name, 99));
    body += "</Name>\n</Network>\n</Root>";
    return "POST /setup.xml HTTP 1.0\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}
