// Guards the topic names: their Windows-1251 bytes, by topic number.

#include "platform/codepage/codepage.h"
#include "quizdata/partnames.h"

#include <QTest>

// Checks topics 1 through 8 by decoding PartNames[part] from Windows-1251 and comparing it with
// the expected name written in UTF-8, one data row per topic; index 0 is never checked.
class TestPartNames : public QObject
{
    Q_OBJECT

private slots:
    void partNames_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("name");
        const char* names[] = {"Литература", "Живопись",  "Архитектура", "Кино, Театр",
                               "Приметы",    "Мифология", "Мода",        "Кулинария"};
        for (int i = 1; i <= 8; ++i)
            QTest::addRow("%d", i) << i << QString::fromUtf8(names[i - 1]);
    }

    void partNames()
    {
        QFETCH(int, part);
        QFETCH(QString, name);
        QCOMPARE(platform::FromCp1251(PartNames[part]), name);
    }
};

QTEST_GUILESS_MAIN(TestPartNames)
#include "test_partnames.moc"
