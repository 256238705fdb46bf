#pragma once

// GBK's two-byte codes: a lead byte 0x81..0xFE, then a trail byte 0x40..0x7E or 0x80..0xFE.
constexpr int GbkLeadFirst = 0x81;
constexpr int GbkLeadCount = 0xFE - GbkLeadFirst + 1;
constexpr int GbkTrailCount = (0x7E - 0x40 + 1) + (0xFE - 0x80 + 1);

// The character of each two-byte code, by lead byte and trail index; 0 for a code that stands
// for no character. Each row ends with a terminating 0.
extern const char16_t GbkRows[GbkLeadCount][GbkTrailCount + 1];

// The row index of a trail byte, or -1 when the byte cannot follow a lead byte.
constexpr int GbkTrailIndex(unsigned char byte)
{
    if (byte >= 0x40 && byte <= 0x7E)
        return byte - 0x40;
    if (byte >= 0x80 && byte <= 0xFE)
        return byte - 0x80 + (0x7E - 0x40 + 1);
    return -1;
}
