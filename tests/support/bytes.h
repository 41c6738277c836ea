#pragma once

// Writers of little-endian binary fixtures: the fields of bitmaps, cursors, sounds and their damaged
// forms.

#include <QByteArray>

namespace testsupport {

void put16(QByteArray& out, quint16 value);
void put32(QByteArray& out, quint32 value);
// Overwrites the four bytes at `at`.
void set32(QByteArray& data, qsizetype at, quint32 value);
QByteArray withU32(QByteArray data, qsizetype at, quint32 value);

// A BITMAPINFOHEADER; the fields not named are zero.
QByteArray infoHeader(qint32 width, qint32 height, quint16 bitCount, quint32 compression = 0, quint32 colorsUsed = 0,
                      quint32 headerSize = 40, quint16 planes = 1);

} // namespace testsupport
