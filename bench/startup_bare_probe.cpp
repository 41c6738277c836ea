// The baseline: a bare Qt window of the game's size, reporting its first paint.

#include "first_paint_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::InstallFirstPaintProbe("BareWindow");
    QWidget window;
    window.setObjectName(QStringLiteral("BareWindow"));
    window.resize(808, 632);
    window.show();
    return app.exec();
}
