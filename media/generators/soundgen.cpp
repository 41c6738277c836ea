// Synthesises the sounds of Media.dll as RIFF WAVE files (16-bit PCM, mono, 22050 Hz).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds five short effect sounds in memory as buffers of doubles, then writes each one as a WAV
// file into the folder named on the command line. Each generator starts from a silent buffer,
// mixes tones (and for the click, noise) into it with addTone, and calls normalise last, so every
// sound's peak is set by its own call. writeWave clamps samples and stores them as little-endian
// 16-bit values. The first file that fails to write stops the run with exit code 1.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples silence(double seconds)
{
    // The length is truncated: 0.05 s gives 1102.5, so 1102 samples.
    return Samples(std::size_t(seconds * kRate), 0.0);
}

// Adds a decaying tone at a start time; frequency may glide from `from` to `to`.
void addTone(Samples& out, double start, double length, double from, double to, double decay, double amplitude)
{
    const std::size_t first = std::size_t(start * kRate);
    const std::size_t count = std::size_t(length * kRate);
    double phase = 0;
    // Samples past the buffer's end are dropped, so a tone that runs too long is cut off.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double frequency = from + (to - from) * (t / length);
        // Accumulating phase keeps the wave continuous while the frequency glides.
        phase += 2 * kPi * frequency / kRate;
        const double attack = std::min(1.0, t / 0.004); // no click at the start
        // Fades to zero over the last 10 ms of the tone.
        const double release = std::min(1.0, (length - t) / 0.01);
        const double envelope = attack * release * std::exp(-t * decay);
        // Adds the tone with += so that overlapping tones mix, plus a second harmonic at a quarter
        // of the amplitude.
        out[first + i] += amplitude * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
}

// Scales to the wanted peak, so no sound clips and their loudness is set here alone.
void normalise(Samples& s, double peak)
{
    double highest = 0;
    for (double v : s)
        highest = std::max(highest, std::abs(v));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (highest > 0)
        for (double& v : s)
            v *= peak / highest;
}

Samples click()
{
    Samples s = silence(0.05);
    unsigned noise = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A linear congruential step with a fixed seed, so the noise is the same on every run;
        // unsigned overflow wraps.
        noise = noise * 1103515245u + 12345u;
        const double t = double(i) / kRate;
        // Maps the value 0..2000 to about -1..1, then decays it quickly.
        s[i] = ((noise >> 16) % 2001 / 1000.0 - 1.0) * std::exp(-t * 400) * 0.3;
    }
    addTone(s, 0, 0.05, 1800, 1500, 90, 0.6);
    normalise(s, 0.5);
    return s;
}

Samples over()
{
    Samples s = silence(0.03);
    addTone(s, 0, 0.03, 3200, 3000, 160, 1.0);
    normalise(s, 0.15);
    return s;
}

Samples signal()
{
    Samples s = silence(0.38);
    addTone(s, 0, 0.17, 659.25, 659.25, 10, 1.0); // E5
    // Starts at 0.15 s, overlapping the last 20 ms of the first note.
    addTone(s, 0.15, 0.23, 880.0, 880.0, 9, 1.0); // A5
    normalise(s, 0.5);
    return s;
}

Samples rightAnswer()
{
    Samples s = silence(0.85);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        addTone(s, i * 0.12, i == 3 ? 0.49 : 0.3, notes[i], notes[i], i == 3 ? 5 : 9, 1.0);
    normalise(s, 0.55);
    return s;
}

Samples wrongAnswer()
{
    Samples s = silence(0.62);
    addTone(s, 0, 0.62, 330, 150, 3, 1.0);
    addTone(s, 0, 0.62, 336, 153, 3, 0.6); // slightly detuned: a dull, sour tone
    normalise(s, 0.5);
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
    // Counts the 36 header bytes after this field plus the sample data.
    put32(f, 36 + dataSize);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kRate);
    // Byte rate is 22050 samples times 2 bytes each.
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
