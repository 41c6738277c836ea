#pragma once

// The program icon that the game and the launcher share, drawn at build time in the game's look.

#include <QByteArray>
#include <QIcon>
#include <QList>

namespace media {

// The icon's pictures as PNG files, one per size, smallest first.
QList<QByteArray> ProgramIconFiles();

// The icon with all its sizes; needs the application object.
QIcon ProgramIcon();

} // namespace media
