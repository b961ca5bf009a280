#pragma once
// The device's eight digital I/O pins D0-D7, driven and read over Telnet: each command is
// a 7-byte sub-negotiation of option 44 (IAC SB 44 command value IAC SE), and the device
// answers reads with frames of the same shape.
#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

namespace kestrum {

inline constexpr int kIOFrameSize = 7;
inline constexpr uint8_t kIOOption = 44;
inline constexpr uint8_t kPinCommand = 50;      // drive one pin, or a read request
inline constexpr uint8_t kWriteAllCommand = 51; // write all eight outputs at once
inline constexpr uint8_t kPinLow = 0x20;        // | pin: drive it to logic 0
inline constexpr uint8_t kPinHigh = 0x10;       // | pin: drive it to logic 1
inline constexpr std::array<uint8_t, 2> kReadRequests{0x00, 0x30};
inline constexpr uint8_t kInputsReply = 150;
inline constexpr uint8_t kInputsReplyAlt = 52;
inline constexpr uint8_t kOutputsReply = 151;

using PinStates = std::array<bool, 8>;

// IAC SB 44 command value IAC SE.
QByteArray ioFrameBytes(uint8_t command, uint8_t value);
// The frame the window keeps before its first command (command 50, value 0).
inline QByteArray initialIoFrame() {
    return ioFrameBytes(kPinCommand, 0);
}

// The value of command 50 for a pin box click: with `inverse` off a checked box drives
// the pin to logic 0, an unchecked one to logic 1; `inverse` swaps them.
uint8_t writePinValue(int pin, bool checked, bool inverse);
// The value of command 51: bit i set for a checked box Di, complemented unless `inverse`.
uint8_t writeTogetherValue(const PinStates& checked, bool inverse);

// A reply from the device: input levels (kind 150 or 52) or output levels (151).
struct IOReply {
    enum Kind { Inputs, Outputs } kind;
    uint8_t value;
};
// A complete NVT command of at least 7 bytes whose byte 2 is 44 and byte 6 is 240, with a
// reply kind in byte 3; std::nullopt for anything else (the terminal's own frames too).
std::optional<IOReply> parseIoReply(QByteArrayView command);

// Which input LEDs are lit for an input-levels value: bit 1 lights with `inverseLed`,
// bit 0 without.
PinStates litLeds(uint8_t inputs, bool inverseLed);
// The pin box states for an output-levels value: a box is checked for logic 0 unless
// `inverse`, for logic 1 with it (the states WritePinValue sends).
PinStates pinBoxStates(uint8_t outputs, bool inverse);

// Telnet IAC NOP, sent every 10 s to keep an idle connection open.
QByteArray keepAliveBytes();
inline constexpr int kKeepAliveIntervalMs = 10000;

} // namespace kestrum
