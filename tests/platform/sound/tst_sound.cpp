// Guards the one voice: a new sound cuts the one playing, null and broken sounds only silence, kept
// sounds are dropped by ReleaseSounds, and a machine without audio stays silent without errors.

#include "platform/sound/sound.h"

#include "tests/support/bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>

#include <algorithm>
#include <vector>

using namespace platform;
using namespace testsupport;

namespace {

constexpr int kRate = 44100;

// A RIFF WAVE image, 16-bit stereo at 44100 Hz, every sample `value`.
std::vector<char> wave(qint16 value, int seconds)
{
    const quint32 frames = quint32(kRate * seconds);
    const quint32 dataBytes = frames * 4;
    QByteArray b;
    b.reserve(44 + qsizetype(dataBytes));
    b.append("RIFF");
    put32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 2);
    put32(b, kRate);
    put32(b, kRate * 4);
    put16(b, 4);
    put16(b, 16);
    b.append("data");
    put32(b, dataBytes);
    for (quint32 i = 0; i < frames * 2; ++i) {
        put16(b, quint16(value));
    }
    return std::vector<char>(b.begin(), b.end());
}

void play(const std::vector<char>& sound)
{
    PlayWaveMemory(sound.data(), sound.size());
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newSoundCutsTheOnePlaying();
    void brokenSoundsAreSilent_data();
    void brokenSoundsAreSilent();
    void releaseDropsKeptSounds();
    void noDeviceIsSilent();
    void cleanupTestCase();

private:
    // Left-channel samples written so far by the disk driver.
    std::vector<qint16> output() const;
    // Waits until `value` is written after sample `from`; returns its first index or -1.
    qsizetype waitFor(qint16 value, qsizetype from) const;
    // Waits until at least `length` samples are written.
    bool waitForLength(qsizetype length) const;

    QTemporaryDir m_dir;
    QString m_file;
};

void TestSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath("out.raw");
    // The disk driver writes the mixed output to a file, a few times faster than real time.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_file));
    qputenv("SDL_DISKAUDIODELAY", "5");
}

std::vector<qint16> TestSound::output() const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    std::vector<qint16> samples;
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        samples.push_back(qint16(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
    }
    return samples;
}

qsizetype TestSound::waitFor(qint16 value, qsizetype from) const
{
    for (int attempt = 0; attempt < 400; ++attempt) {
        const std::vector<qint16> samples = output();
        for (qsizetype i = from; i < qsizetype(samples.size()); ++i) {
            if (samples[std::size_t(i)] == value) {
                return i;
            }
        }
        QTest::qWait(25);
    }
    return -1;
}

bool TestSound::waitForLength(qsizetype length) const
{
    for (int attempt = 0; attempt < 400; ++attempt) {
        if (qsizetype(output().size()) >= length) {
            return true;
        }
        QTest::qWait(25);
    }
    return false;
}

void TestSound::newSoundCutsTheOnePlaying()
{
    const std::vector<char> first = wave(1000, 10);
    const std::vector<char> second = wave(-2000, 10);

    play(first);
    const qsizetype firstAt = waitFor(1000, 0);
    QVERIFY(firstAt >= 0);
    play(second);
    const qsizetype secondAt = waitFor(-2000, firstAt);
    QVERIFY(secondAt >= 0);
    PlayWaveMemory(nullptr, 0);
    const qsizetype stoppedAt = qsizetype(output().size());
    QVERIFY(waitForLength(stoppedAt + kRate / 2));

    // Distinct sample values in order of writing: silence, the first sound, the second, silence.
    const std::vector<qint16> samples = output();
    std::vector<qint16> order;
    qsizetype firstCount = 0, secondCount = 0;
    for (qint16 s : samples) {
        if (order.empty() || order.back() != s) {
            order.push_back(s);
        }
        firstCount += s == 1000;
        secondCount += s == -2000;
    }
    order.erase(std::remove(order.begin(), order.end(), qint16(0)), order.end());
    QCOMPARE(order, (std::vector<qint16>{1000, -2000}));
    QVERIFY(firstCount < 10 * kRate);
    QVERIFY(secondCount < 10 * kRate);
    for (qsizetype i = stoppedAt + kRate / 4; i < qsizetype(samples.size()); ++i) {
        QCOMPARE(samples[std::size_t(i)], qint16(0));
    }
}

void TestSound::brokenSoundsAreSilent_data()
{
    QTest::addColumn<QByteArray>("data");

    const std::vector<char> good = wave(500, 1);
    const QByteArray whole(good.data(), qsizetype(good.size()));
    QTest::newRow("garbage") << QByteArray("not a sound at all, just some text");
    QTest::newRow("riff header only") << whole.left(12);
    QTest::newRow("bad format chunk") << whole.left(20) + QByteArray(24, '\xFF') + whole.mid(44);
    QTest::newRow("not riff") << QByteArray("ID3\x04\0\0\0\0\0\0", 10) + whole.mid(10);
}

// A broken sound stops the one playing and plays nothing.
void TestSound::brokenSoundsAreSilent()
{
    QFETCH(QByteArray, data);
    const std::vector<char> tone = wave(3000, 10);

    play(tone);
    const qsizetype toneAt = waitFor(3000, qsizetype(output().size()));
    QVERIFY(toneAt >= 0);
    PlayWaveMemory(data.constData(), std::size_t(data.size()));
    const qsizetype stoppedAt = qsizetype(output().size());
    QVERIFY(waitForLength(stoppedAt + kRate / 2));
    const std::vector<qint16> samples = output();
    for (qsizetype i = stoppedAt + kRate / 4; i < qsizetype(samples.size()); ++i) {
        QCOMPARE(samples[std::size_t(i)], qint16(0));
    }
}

// A sound is kept by its address; once released, new data at that address is read afresh.
void TestSound::releaseDropsKeptSounds()
{
    std::vector<char> sound = wave(4000, 10);
    play(sound);
    QVERIFY(waitFor(4000, qsizetype(output().size())) >= 0);

    ReleaseSounds();
    const std::vector<char> changed = wave(-4000, 10);
    std::copy(changed.begin(), changed.end(), sound.begin());
    play(sound);
    QVERIFY(waitFor(-4000, qsizetype(output().size())) >= 0);
    ReleaseSounds();
}

void TestSound::noDeviceIsSilent()
{
    CloseSound();
    QVERIFY(!SDL_WasInit(SDL_INIT_AUDIO));
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    const std::vector<char> sound = wave(1000, 1);
    play(sound);
    play(sound);
    PlayWaveMemory(nullptr, 0);
    ReleaseSounds();
    QVERIFY(!SDL_WasInit(SDL_INIT_AUDIO));
}

void TestSound::cleanupTestCase()
{
    CloseSound();
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
