/*
 * Turns pin choices into Telnet frames and the device's level bytes back into LED and box states.
 * No state is kept: the two write functions compute a value byte for ioFrameBytes to wrap, and
 * parseIoReply extracts the byte that litLeds or pinBoxStates spreads over eight flags, bit i for
 * pin i.
 */
#include "testterm/core/links/io_pins.h"

namespace kestrum {

namespace {
constexpr uint8_t kIAC = 255, kSB = 250, kSE = 240, kNOP = 241;
}

QByteArray ioFrameBytes(uint8_t command, uint8_t value) {
    const char frame[kIOFrameSize] = {char(kIAC),  char(kSB),  char(kIOOption), char(command),
                                      char(value), char(kIAC), char(kSE)};
    return QByteArray(frame, kIOFrameSize);
}

uint8_t writePinValue(int pin, bool checked, bool inverse) {
    // Pin 3 checked gives 0x23, or 0x13 with inverse. The mask keeps a larger pin number out of
    // the level bits.
    const bool low = checked != inverse;
    return uint8_t((low ? kPinLow : kPinHigh) | (pin & 7));
}

uint8_t writeTogetherValue(const PinStates& checked, bool inverse) {
    uint8_t value = 0;
    for (int i = 0; i < 8; ++i)
        if (checked[i])
            value |= uint8_t(1u << i);
    // With only box 0 checked the value is 0x01, sent as 0xFE without inverse: pin 0 goes low, the
    // others high.
    return inverse ? value : uint8_t(~value);
}

std::optional<IOReply> parseIoReply(QByteArrayView command) {
    // The size comes first because bytes up to 6 are read. Bytes 0, 1 and 5 are not checked, and
    // anything after byte 6 is ignored.
    if (command.size() < kIOFrameSize || uint8_t(command[2]) != kIOOption ||
        uint8_t(command[6]) != kSE)
        return std::nullopt;
    const uint8_t kind = uint8_t(command[3]);
    const uint8_t value = uint8_t(command[4]);
    if (kind == kInputsReply || kind == kInputsReplyAlt)
        return IOReply{IOReply::Inputs, value};
    if (kind == kOutputsReply)
        return IOReply{IOReply::Outputs, value};
    return std::nullopt;
}

PinStates litLeds(uint8_t inputs, bool inverseLed) {
    PinStates lit{};
    for (int i = 0; i < 8; ++i)
        lit[i] = (((inputs >> i) & 1) != 0) == inverseLed;
    return lit;
}

PinStates pinBoxStates(uint8_t outputs, bool inverse) {
    PinStates boxes{};
    for (int i = 0; i < 8; ++i) {
        const bool bitSet = ((outputs >> i) & 1) != 0;
        boxes[i] = inverse ? bitSet : !bitSet;
    }
    return boxes;
}

QByteArray keepAliveBytes() {
    const char bytes[] = {char(kIAC), char(kNOP)};
    return QByteArray(bytes, sizeof bytes);
}

} // namespace kestrum
