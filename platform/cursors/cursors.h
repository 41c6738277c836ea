#pragma once

// Windows cursor files (.cur): an icon directory of type 2 whose entries carry a hot spot, each image a
// device-independent bitmap with XOR and AND masks or an embedded PNG. The files are outside input: every
// offset and size is checked, and a damaged file yields nothing.

#include <QByteArrayView>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>

namespace platform {

struct CursorImage
{
    QImage image; // ARGB32, premultiplied
    QPoint hotSpot;
};

// The image nearest to 32×32 pixels; nothing when the data is no valid cursor file. Needs no application.
std::optional<CursorImage> DecodeCursor(QByteArrayView data);

// LoadCursorFromFile: the cursor in the file; nothing when the file is missing or damaged. Needs a
// QGuiApplication. The path is the system's bytes; a QString path is encoded as QFile does.
std::optional<QCursor> LoadCursorFromFile(const std::string& path);
std::optional<QCursor> LoadCursorFromFile(const QString& path);

} // namespace platform
