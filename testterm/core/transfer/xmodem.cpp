/*
 * Builds the byte strings an XMODEM-1K sender writes: framed data blocks with their CRC, and the
 * abort sequence. No state is kept between calls.
 */
#include "testterm/core/transfer/xmodem.h"

namespace kestrum::xmodem {

std::uint16_t crc16(QByteArrayView data) {
    std::uint16_t crc = 0;
    for (char c : data) {
        crc ^= std::uint16_t(static_cast<unsigned char>(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t((crc << 1) ^ 0x1021) : std::uint16_t(crc << 1);
    }
    return crc;
}

QByteArray block(int number, QByteArrayView data) {
    // Block 256 goes out as number 0 with complement 255.
    const auto n = static_cast<unsigned char>(number & 0xFF);
    QByteArray payload = data.first(qMin<qsizetype>(data.size(), kBlockData)).toByteArray();
    // Padding comes before the CRC, which covers it: 100 data bytes get 924 padding bytes.
    payload.append(kBlockData - payload.size(), kPadding);
    const std::uint16_t crc = crc16(payload);
    QByteArray out;
    out.reserve(kBlockSize);
    out.append(kStx);
    out.append(static_cast<char>(n));
    out.append(static_cast<char>(255 - n));
    out.append(payload);
    out.append(static_cast<char>(crc >> 8));
    out.append(static_cast<char>(crc & 0xFF));
    return out;
}

QByteArray cancelSequence() {
    return QByteArray(kCancelCount, kCan);
}

} // namespace kestrum::xmodem
