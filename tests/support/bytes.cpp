/*
 * Appends and patches little-endian integers in QByteArrays for binary test fixtures: 16-bit
 * values go low byte first, 32-bit values as two 16-bit halves, low half first, so 0x12345678
 * becomes 78 56 34 12. Patching builds the four bytes apart and overwrites them in place, or on a
 * copy taken by value.
 */
#include "tests/support/bytes.h"

namespace testsupport {

void put16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xff)).append(char(value >> 8));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, quint16(value));
    put16(out, quint16(value >> 16));
}

void set32(QByteArray& data, qsizetype at, quint32 value)
{
    QByteArray bytes;
    put32(bytes, value);
    data.replace(at, 4, bytes);
}

QByteArray withU32(QByteArray data, qsizetype at, quint32 value)
{
    set32(data, at, value);
    return data;
}

QByteArray infoHeader(qint32 width, qint32 height, quint16 bitCount, quint32 compression, quint32 colorsUsed,
                      quint32 headerSize, quint16 planes)
{
    QByteArray out;
    put32(out, headerSize);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, planes);
    put16(out, bitCount);
    put32(out, compression);
    put32(out, 0); // image size
    put32(out, 0); // pixels per metre, across
    put32(out, 0); // and down
    put32(out, colorsUsed);
    put32(out, 0); // important colours
    return out;
}

} // namespace testsupport
