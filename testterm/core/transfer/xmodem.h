#pragma once
// XMODEM-1K as the firmware upload speaks it: 1024-byte blocks with a CRC-16.
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace kestrum::xmodem {

inline constexpr char kStx = 0x02;
inline constexpr char kEot = 0x04;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr char kCan = 0x18;
inline constexpr char kCrcRequest = 'C';
inline constexpr char kPadding = 0x1A;
inline constexpr int kBlockData = 1024;
inline constexpr int kBlockSize = 3 + kBlockData + 2; // 1029
// Bytes written in one go to abort a transfer.
inline constexpr int kCancelCount = 8;

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection.
std::uint16_t crc16(QByteArrayView data);

// Block `number` (1 for the first, modulo 256) with up to 1024 bytes of `data`, padded
// with 0x1A: STX, n, 255 - n, the data, the CRC high byte first.
QByteArray block(int number, QByteArrayView data);

// The eight CAN bytes that abort a transfer.
QByteArray cancelSequence();

} // namespace kestrum::xmodem
