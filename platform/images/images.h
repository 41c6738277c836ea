#pragma once

// Pictures as the game's class library reads them: JPEG streams (libjpeg), device-independent bitmaps
// without file header (BITMAP resources) and .bmp files. Every function either returns a valid image or
// raises one of the errors of errors.h; damaged data never crashes.

#include "platform/images/errors.h"
#include "platform/resourcelib/resourcelib.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <string>

namespace platform {

// Decodes a whole JPEG stream (RGB888 result; grayscale expanded, CMYK converted). Raises EJPEGError.
// A truncated stream decodes as far as it goes, as libjpeg does; libjpeg's warnings are dropped.
QImage DecodeJpeg(const void* data, std::size_t size);

// Decodes a DIB: BITMAPINFOHEADER (or BITMAPCOREHEADER), colour masks, palette and pixels.
// Raises EInvalidGraphic.
QImage DecodeDib(const void* data, std::size_t size);

// Decodes the image of a .bmp file (BITMAPFILEHEADER followed by a DIB). Raises EInvalidGraphic.
QImage DecodeBitmapFile(const void* data, std::size_t size);

// Reads a .bmp file. Raises EFOpenError when it cannot be read, EInvalidGraphic when it is no bitmap.
// The path is the system's bytes; a QString path is encoded as QFile does.
QImage LoadBitmapFile(const std::string& path);
QImage LoadBitmapFile(const QString& path);

// The part of a .bmp file's picture that an area of `area` shows from the picture's top-left corner:
// the picture cut at the area's edges, and the colour of the whole picture's bottom-left pixel, which
// its transparency keys on. Only the rows that show are read, so that a picture of any size takes the
// memory of the area; a compressed one is decoded whole. Raises as LoadBitmapFile.
struct BitmapPart
{
    QImage image;
    QRgb bottomLeft = 0;
};
BitmapPart LoadBitmapFilePart(const std::string& path, QSize area);

// The whole data of the RCDATA resource `name` as a JPEG stream. Raises EResNotFound (also for a null
// module) with the name as given, or EJPEGError.
QImage LoadJpegResource(HMODULE module, const std::string& name);

// The BITMAP resource `name`. Raises EResNotFound (also for a null module) or EInvalidGraphic.
QImage LoadBitmapResource(HMODULE module, const std::string& name);

} // namespace platform
