#pragma once
// Names of the control characters 0-31, used wherever the terminal writes or reads a
// control character by name ("<LF>", "<ESC>").
#include <array>
#include <string_view>

namespace kestrum {

inline constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

} // namespace kestrum
