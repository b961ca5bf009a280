// libFuzzer entry: one input is a datagram a device sent in answer to a search, and the
// reply of its web interface to the name request.
#include "tests/fuzz/fuzz_check.h"
#include "testterm/discovery/udps_codec.h"

#include <cstring>
#include <string_view>

namespace {
template <size_t N> void checkTerminated(const char (&field)[N]) {
    FUZZ_CHECK(std::memchr(field, '\0', N) != nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The search takes a reply of a whole block, into a cleared record.
    if (size >= UDPS_BLOCK_SIZE) {
        nvudps_module record{};
        uint8_t mac[6];
        udps_reply_to_record(bytes, size, record, mac);
        checkTerminated(record.name);
        checkTerminated(record.ip);
        checkTerminated(record.mask);
        checkTerminated(record.ip_filter);
        checkTerminated(record.ip_filter_mask);
        checkTerminated(record.gateway);
        checkTerminated(record.firmware);
        checkTerminated(record.type_name);
        checkTerminated(record.mac);
    }

    char name[100];
    std::memset(name, 0x55, sizeof name);
    if (udps_xml_name(std::string_view(reinterpret_cast<const char*>(bytes), size), name))
        FUZZ_CHECK(std::memchr(name, '\0', sizeof name) != nullptr);
    return 0;
}
