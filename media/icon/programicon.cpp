/*
 * Builds one QIcon holding a pixmap for each picture ProgramIconImages returns.
 */
#include "media/icon/programicon.h"

#include <QPixmap>

namespace media {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QImage& image : ProgramIconImages()) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace media
