// Guards SetDisplayMode's choice among the listed modes and the records it hands to the platform.

#include "platform/display/display.h"
#include "platform/display/fakedisplaybackend.h"

#include <QTest>

#include <vector>

using namespace platform;

namespace {

// Requests made with every field set.
constexpr DWORD kAllFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
// The retry's mask: the same mode without the refresh rate.
constexpr DWORD kNoRate = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;

// Sets only the mask and the four fields the choice and requests use.
DEVMODE mode(DWORD width, DWORD height, DWORD bits, DWORD rate, DWORD fields = kAllFields)
{
    DEVMODE m;
    m.dmFields = fields;
    m.dmBitsPerPel = bits;
    m.dmPelsWidth = width;
    m.dmPelsHeight = height;
    m.dmDisplayFrequency = rate;
    return m;
}

using Modes = std::vector<DEVMODE>;
using Results = std::vector<LONG>;

} // namespace

Q_DECLARE_METATYPE(Modes)
Q_DECLARE_METATYPE(Results)

class TestSetDisplayMode : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<Modes>("listed");
        QTest::addColumn<Results>("results");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<Modes>("requested");

        const DEVMODE m16x60 = mode(800, 600, 16, 60);
        const DEVMODE m16x75 = mode(800, 600, 16, 75);
        const DEVMODE m32x60 = mode(800, 600, 32, 60);
        const DEVMODE m32x75 = mode(800, 600, 32, 75);

        // All four are 800×600. The greatest depth wins, then the greatest rate, giving 32 bits at
        // 75 Hz.
        QTest::newRow("rate then depth raise")
            << Modes{m16x60, m16x75, m32x60, m32x75} << Results{} << true << Modes{m32x75};
        // Depth is compared before rate, whatever the listing order.
        QTest::newRow("later lower rate, greater depth wins")
            << Modes{m16x75, m32x60} << Results{} << true << Modes{m32x60};
        QTest::newRow("later higher rate, lower depth wins")
            << Modes{m32x60, m16x75} << Results{} << true << Modes{m16x75};
        // Only exactly 800×600 counts, so 600×800 and 800×768 are ignored.
        QTest::newRow("other sizes ignored")
            << Modes{mode(1024, 768, 32, 100), m16x60, mode(600, 800, 32, 75), mode(800, 768, 32, 75)} << Results{}
            << true << Modes{m16x60};
        // With no matching mode nothing is requested and the call returns false.
        QTest::newRow("no 800x600") << Modes{mode(1024, 768, 32, 60), mode(640, 480, 32, 60)} << Results{} << false
                                    << Modes{};
        QTest::newRow("nothing listed") << Modes{} << Results{} << false << Modes{};

        // Equal modes: the first listed is kept (told apart by a field the choice does not look at).
        const DEVMODE first = mode(800, 600, 32, 75, kAllFields);
        // The extra 0x1 flag only tells the two modes apart. Since the first is kept, a later mode
        // must be strictly better to replace it.
        const DEVMODE second = mode(800, 600, 32, 75, kAllFields | 0x1);
        QTest::newRow("equal modes keep the first") << Modes{first, second} << Results{} << true << Modes{first};

        // Zero rates: the depth alone decides.
        QTest::newRow("no rates") << Modes{mode(800, 600, 16, 0), mode(800, 600, 32, 0)} << Results{} << true
                                  << Modes{mode(800, 600, 32, 0)};

        // Above 85 Hz: asked for at 85 Hz, then without a rate when refused.
        QTest::newRow("capped at 85") << Modes{mode(800, 600, 32, 100), mode(800, 600, 32, 120)} << Results{} << true
                                      << Modes{mode(800, 600, 32, 85)};
        // The capped request at 85 Hz gets BADMODE, the retry with kNoRate succeeds, and two
        // requests are recorded.
        QTest::newRow("capped, refused, retried without rate")
            << Modes{mode(800, 600, 32, 120)} << Results{DISP_CHANGE_BADMODE, DISP_CHANGE_SUCCESSFUL} << true
            << Modes{mode(800, 600, 32, 85), mode(800, 600, 32, 85, kNoRate)};
        // 85 Hz is not above the cap, so it passes unchanged.
        QTest::newRow("85 exactly is kept")
            << Modes{mode(800, 600, 32, 85)} << Results{} << true << Modes{mode(800, 600, 32, 85)};
        // 60 Hz needs no cap. Both attempts are refused, so the call returns false after two
        // requests.
        QTest::newRow("refused twice") << Modes{m32x60} << Results{DISP_CHANGE_FAILED, DISP_CHANGE_BADMODE} << false
                                       << Modes{m32x60, mode(800, 600, 32, 60, kNoRate)};
        // The retry sets exactly three flags, dropping any others the mode came with.
        QTest::newRow("retry replaces the field mask")
            << Modes{mode(800, 600, 32, 60, 0xFFFFFFFF)} << Results{DISP_CHANGE_FAILED} << true
            << Modes{mode(800, 600, 32, 60, 0xFFFFFFFF), mode(800, 600, 32, 60, kNoRate)};
        // Greater than any signed value: compared unsigned.
        QTest::newRow("unsigned compare") << Modes{mode(800, 600, 32, 60), mode(800, 600, 0x80000000u, 60)} << Results{}
                                          << true << Modes{mode(800, 600, 0x80000000u, 60)};
    }

    void choice()
    {
        QFETCH(Modes, listed);
        QFETCH(Results, results);
        QFETCH(bool, switched);
        QFETCH(Modes, requested);

        FakeDisplayBackend fake;
        fake.modes = listed;
        // The fake answers requests from results in order. Rows with no results expect the first
        // request to succeed.
        fake.results.assign(results.begin(), results.end());
        // The fake is installed for this slot only.
        ScopedDisplayBackend scope(fake);

        QCOMPARE(SetDisplayMode(800, 600), switched);
        QCOMPARE(fake.changes.size(), requested.size());
        for (std::size_t i = 0; i < requested.size(); ++i) {
            QVERIFY(fake.changes[i].mode.has_value());
            QVERIFY2(*fake.changes[i].mode == requested[i], qPrintable(QStringLiteral("request %1").arg(i)));
            // Every request must pass flags 0.
            QCOMPARE(fake.changes[i].flags, DWORD(0));
        }
    }

    void backendIsReplaceable()
    {
        FakeDisplayBackend outer;
        FakeDisplayBackend inner;
        // SetDisplayBackend returns the previous backend, and it is put back at the end.
        DisplayBackend* original = SetDisplayBackend(&outer);
        {
            ScopedDisplayBackend scope(inner);
            QCOMPARE(&CurrentDisplayBackend(), &inner);
            // A null mode is recorded as a change with no mode, which is checked below.
            QCOMPARE(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        }
        // Leaving the scope restores the backend that was current before it, not the original one.
        QCOMPARE(&CurrentDisplayBackend(), &outer);
        QCOMPARE(inner.changes.size(), std::size_t(1));
        QVERIFY(!inner.changes[0].mode.has_value());
        QCOMPARE(SetDisplayBackend(original), &outer);
    }
};

// No application object is created: these slots use only the fake backend.
QTEST_APPLESS_MAIN(TestSetDisplayMode)
#include "tst_setdisplaymode.moc"
