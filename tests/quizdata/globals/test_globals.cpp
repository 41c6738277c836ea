// Guards the shared state: the topic names' bytes and how a sound handle reaches the one voice.

#include "platform/codepage/codepage.h"
#include "platform/sound/sound.h"
#include "quizdata/globals.h"

#include <QTest>

#include <vector>

namespace {

// Records what reaches the voice instead of playing it.
class RecordingOutput : public platform::SoundOutput
{
public:
    void play(const void* data, std::size_t size) override { played.push_back({data, size}); }
    void release() override {}
    std::vector<std::pair<const void*, std::size_t>> played;
};

} // namespace

class TestGlobals : public QObject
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

    void playWaveResource()
    {
        RecordingOutput output;
        platform::SoundOutput* previous = platform::SetSoundOutput(&output);
        // A null handle reaches the voice as null data: it only stops what is playing.
        PlayWaveResource(0);
        // A handle that was never loaded is treated like null, never dereferenced.
        PlayWaveResource(12345);
        platform::SetSoundOutput(previous);

        QCOMPARE(output.played.size(), std::size_t(2));
        for (const auto& [data, size] : output.played) {
            QCOMPARE(data, nullptr);
            QCOMPARE(size, std::size_t(0));
        }
    }

    void playWaveResourceFromMediaLibrary()
    {
        const std::string dll = qEnvironmentVariable("KVELOR_BIN_DIR").toStdString() + "/Media.dll";
        platform::HMODULE media = platform::LoadLibrary(dll);
        QVERIFY(media);
        platform::HGLOBAL click = platform::LoadResource(media, platform::FindResource(media, "CLICK", "WAVE"));
        QVERIFY(click != 0);

        RecordingOutput output;
        platform::SoundOutput* previous = platform::SetSoundOutput(&output);
        PlayWaveResource(click);
        platform::SetSoundOutput(previous);

        QCOMPARE(output.played.size(), std::size_t(1));
        const auto [data, size] = output.played.front();
        QCOMPARE(size, std::size_t(platform::ResourceSize(click)));
        QCOMPARE(QByteArray(static_cast<const char*>(data), 4), QByteArray("RIFF"));
        platform::FreeResource(click);
        platform::FreeLibrary(media);
    }
};

QTEST_GUILESS_MAIN(TestGlobals)
#include "test_globals.moc"
