#pragma once

// The program icon that the game and the launcher share, drawn at build time in the game's look.

#include <QIcon>
#include <QImage>
#include <QList>

namespace media {

// The icon's pictures, one per size, smallest first; they share the program's constant data.
QList<QImage> ProgramIconImages();

// The icon with all its sizes; needs the application object.
QIcon ProgramIcon();

} // namespace media
