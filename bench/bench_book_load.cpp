// Loading a topic of 1,000,000 entries against reading its two files raw into memory.
// Target: TBook::LoadPart within 3x of the raw read. Prints both times (best of a few runs) and the ratio.

#include "quizdata/gameclasses.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 1'000'000;
constexpr int kEntryBytes = 60; // line end included
constexpr int kRuns = 5;

void WriteTopicFile(const std::string& name, char letter)
{
    std::string bytes = std::to_string(kEntries) + "\r\n";
    bytes.reserve(bytes.size() + std::size_t(kEntries) * kEntryBytes);
    std::string line;
    for (int i = 0; i < kEntries; ++i) {
        line = std::to_string(i) + ' ' + letter;
        // Cyrillic filler in the game's code page, then CR LF.
        line.resize(kEntryBytes - 2, '\xE0');
        bytes += line;
        bytes += "\r\n";
    }
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The plainest fast read: one buffer of the file's size, filled by read(2), no stream layer.
std::size_t ReadRaw(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        std::fprintf(stderr, "cannot read %s\n", name.c_str());
        std::exit(1);
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    const std::unique_ptr<char[]> bytes(new char[size]);
    std::size_t used = 0;
    while (used < size) {
        const ssize_t got = ::read(fd, bytes.get() + used, size - used);
        if (got <= 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // Touch the buffer so that the read cannot be optimised away.
    return used + static_cast<unsigned char>(bytes[used / 2]);
}

template <typename F>
double BestSeconds(F&& run)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string folder = dir.path().toStdString() + "/";
    WriteTopicFile(folder + "1q.dat", 'q');
    WriteTopicFile(folder + "1a.dat", 'a');

    std::size_t sink = 0;
    const double raw = BestSeconds([&] { sink += ReadRaw(folder + "1q.dat") + ReadRaw(folder + "1a.dat"); });
    TBook book(folder);
    const double load = BestSeconds([&] {
        book.LoadPart(1);
        sink += static_cast<std::size_t>(book.Count());
    });
    TEntry answer;
    TEntry question;
    book.GetEntry(kEntries - 1, answer, question);
    if (book.Count() != kEntries || question.Text.size() != kEntryBytes - 2 || answer.Number != kEntries - 1) {
        std::fprintf(stderr, "the topic did not load as written\n");
        return 1;
    }

    const double ratio = load / raw;
    std::printf("topic: 2 files of %d entries, %d bytes a line (checksum %zu)\n", kEntries, kEntryBytes, sink);
    std::printf("raw read of both files: %8.2f ms (best of %d)\n", raw * 1e3, kRuns);
    std::printf("TBook::LoadPart:        %8.2f ms (best of %d)\n", load * 1e3, kRuns);
    std::printf("ratio: %.2f (target <= 3.00) %s\n", ratio, ratio <= 3.0 ? "met" : "MISSED");
    return 0;
}
