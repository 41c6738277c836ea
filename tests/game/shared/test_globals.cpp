// Guards the program's run-time state: how a sound handle reaches the one voice.

#include "game/shared/globals.h"
#include "platform/sound/sound.h"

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
