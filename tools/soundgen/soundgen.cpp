// Synthesises the sounds of Media.dll as RIFF WAVE files (16-bit PCM, mono, 22050 Hz).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    return Samples(std::size_t(seconds * kRate), 0.0);
}

// One partial of a tone: a multiple of the tone's frequency, its level and how fast it dies away.
struct Partial
{
    double ratio;
    double level;
    double decay;
};

// Adds a tone at a start time, made of partials; its frequency may glide from `from` to `to`.
// A short attack and release keep it free of clicks.
void addTone(Samples& out, double start, double length, double from, double to, double amplitude,
             std::initializer_list<Partial> partials)
{
    const std::size_t first = std::size_t(start * kRate);
    const std::size_t count = std::size_t(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double frequency = from + (to - from) * (t / length);
        phase += 2 * kPi * frequency / kRate;
        const double attack = std::min(1.0, t / 0.003);
        const double release = std::min(1.0, (length - t) / 0.015);
        double v = 0;
        for (const Partial& p : partials)
            v += p.level * std::exp(-t * p.decay) * std::sin(p.ratio * phase);
        out[first + i] += amplitude * attack * release * v;
    }
}

// A soft bell: a clear fundamental with quieter, faster-dying overtones.
const std::initializer_list<Partial> kBell = {{1, 1.0, 7}, {2, 0.35, 14}, {3, 0.12, 22}, {4.2, 0.05, 30}};
// A wooden knock: mostly a low, very short body.
const std::initializer_list<Partial> kWood = {{1, 1.0, 120}, {2.7, 0.4, 200}, {4.1, 0.15, 260}};

// Scales to the wanted peak, so no sound clips and their loudness is set here alone.
void normalise(Samples& s, double peak)
{
    double highest = 0;
    for (double v : s)
        highest = std::max(highest, std::abs(v));
    if (highest > 0)
        for (double& v : s)
            v *= peak / highest;
}

// A soft click: a short knock with a breath of noise at its start.
Samples click()
{
    Samples s = silence(0.06);
    unsigned noise = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        const double t = double(i) / kRate;
        s[i] = ((noise >> 16) % 2001 / 1000.0 - 1.0) * std::exp(-t * 600) * 0.25;
    }
    addTone(s, 0, 0.06, 900, 820, 1.0, kWood);
    normalise(s, 0.45);
    return s;
}

// A faint, short tick, well below the click.
Samples over()
{
    Samples s = silence(0.035);
    addTone(s, 0, 0.035, 2400, 2300, 1.0, {{1, 1.0, 180}, {2, 0.2, 260}});
    normalise(s, 0.12);
    return s;
}

// Two bell notes, a fourth apart.
Samples signal()
{
    Samples s = silence(0.39);
    addTone(s, 0, 0.2, 783.99, 783.99, 1.0, kBell);     // G5
    addTone(s, 0.13, 0.26, 1046.5, 1046.5, 1.0, kBell); // C6
    normalise(s, 0.42);
    return s;
}

// A bright rising arpeggio, the last note held.
Samples rightAnswer()
{
    Samples s = silence(0.86);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        addTone(s, i * 0.1, i == 3 ? 0.56 : 0.32, notes[i], notes[i], i == 3 ? 1.0 : 0.8, kBell);
    normalise(s, 0.5);
    return s;
}

// Two low notes sliding down, dull and a little sour.
Samples wrongAnswer()
{
    Samples s = silence(0.66);
    const std::initializer_list<Partial> dull = {{1, 1.0, 3}, {2, 0.3, 6}, {3, 0.1, 9}};
    addTone(s, 0, 0.26, 311, 294, 1.0, dull);    // E flat 4 to D4
    addTone(s, 0.24, 0.42, 262, 196, 1.0, dull); // C4 down to G3
    addTone(s, 0.24, 0.42, 265, 198, 0.5, dull); // slightly off: the sour edge
    normalise(s, 0.45);
    return s;
}

void put16(std::FILE* f, std::uint16_t v)
{
    std::fputc(v & 0xff, f);
    std::fputc(v >> 8, f);
}

void put32(std::FILE* f, std::uint32_t v)
{
    put16(f, v & 0xffff);
    put16(f, v >> 16);
}

bool writeWave(const std::string& path, const Samples& s)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const std::uint32_t dataSize = std::uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataSize);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataSize);
    for (double v : s)
        put16(f, std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct
    {
        const char* file;
        Samples samples;
    } sounds[] = {{"snd_click.wav", click()},
                  {"snd_over.wav", over()},
                  {"snd_signal.wav", signal()},
                  {"snd_true.wav", rightAnswer()},
                  {"snd_false.wav", wrongAnswer()}};
    for (const auto& sound : sounds) {
        if (!writeWave(dir + "/" + sound.file, sound.samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", dir.c_str(), sound.file);
            return 1;
        }
    }
    return 0;
}
