#pragma once
// TEA block encipherment (32 rounds), shared by the discovery packets' authentication
// code and the terminal's authorization codes. Plain C++, no Qt.
#include <cstdint>

namespace tea {

// Enciphers the 64-bit block (y, z) in place under key k0..k3 with round constant delta.
inline void encipher(uint32_t& y, uint32_t& z, const uint32_t key[4], uint32_t delta) {
    uint32_t sum = 0;
    for (int round = 0; round < 32; ++round) {
        sum += delta;
        y += ((z << 4) + key[0]) ^ (z + sum) ^ ((z >> 5) + key[1]);
        z += ((y << 4) + key[2]) ^ (y + sum) ^ ((y >> 5) + key[3]);
    }
}

// Big-endian 32-bit word from 4 bytes and back.
inline uint32_t readBE32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void writeBE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// One CBC step: XOR 8 bytes (two big-endian words) into (y, z), then encipher.
inline void xorEncipher(uint32_t& y, uint32_t& z, const uint8_t* block8, const uint32_t key[4],
                        uint32_t delta) {
    y ^= readBE32(block8);
    z ^= readBE32(block8 + 4);
    encipher(y, z, key, delta);
}

} // namespace tea
