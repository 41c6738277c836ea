#include "media/icon/programicon.h"

#include <QImage>
#include <QPixmap>

namespace media {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QByteArray& png : ProgramIconFiles()) {
        icon.addPixmap(QPixmap::fromImage(QImage::fromData(png, "PNG")));
    }
    return icon;
}

} // namespace media
