// Guards the program icon of the game and the launcher: each small size is drawn for itself, decodes,
// and shows a light mark on a dark tile with see-through corners.

#include "media/icon/programicon.h"

#include <QImage>
#include <QtTest>

class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void drawnAtSize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48}) {
            QTest::addRow("%d px", size) << size;
        }
    }
    void drawnAtSize()
    {
        QFETCH(int, size);
        const QIcon icon = media::ProgramIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
        int light = 0;
        int dark = 0;
        for (int y = size / 4; y < size * 3 / 4; ++y) {
            for (int x = size / 4; x < size * 3 / 4; ++x) {
                const QRgb pixel = image.pixel(x, y);
                QCOMPARE(qAlpha(pixel), 255);
                light += qGray(pixel) > 200 ? 1 : 0;
                dark += qGray(pixel) < 110 ? 1 : 0;
            }
        }
        QVERIFY2(light > 0 && dark > 0, qPrintable(QStringLiteral("%1 light, %2 dark").arg(light).arg(dark)));
    }
};

QTEST_MAIN(TestProgramIcon)

#include "test_program_icon.moc"
