#pragma once

// The question book of one topic and the answer statistics of the game.
// Texts are Windows-1251 bytes and pass through unchanged.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One line of a topic file: its index among the entry lines (from 0) and the whole line as read.
struct TEntry
{
    std::int32_t Number = 0;
    std::string Text;
};

// Every fault the question book detects itself.
class EBookException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Input/output errors of reading a topic file, as the run time reports them:
// "Invalid numeric input" for a bad count, else the system's reason ("File access denied").
class EInOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A count that is negative ("Range check error").
class ERangeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One topic file in memory: its bytes, the count it states, and where its entry lines lie.
// An entry the file counts but does not hold has empty text and takes no memory.
class TTopicFile
{
public:
    TTopicFile() = default;
    // Takes over the file's bytes and reads the count (blanks, tabs and line ends before it skipped).
    // Raises EInOutError "Invalid numeric input" or ERangeError "Range check error".
    explicit TTopicFile(std::string bytes);

    // Finds the entry lines, from the line after the count's line, up to Count of them.
    void ReadEntries();

    std::int32_t Count() const { return FCount; }
    // The entry lines the file holds, at most Count.
    std::size_t LinesHeld() const { return FLines.size(); }
    // The whole line of entry index without its line end; empty for an entry the file lacks.
    std::string_view Text(std::int32_t index) const;

private:
    struct TLine
    {
        std::size_t Begin;
        std::size_t Length;
    };
    std::string FBytes;
    std::vector<TLine> FLines;
    std::int32_t FCount = 0;
    std::size_t FEntriesStart = 0;
};

// The questions and answers of one topic, read from "<n>q.dat" and "<n>a.dat" in its folder.
class TBook
{
public:
    // folder must end with a path separator; no file is touched here.
    explicit TBook(std::string folder);
    ~TBook();
    TBook(const TBook&) = delete;
    TBook& operator=(const TBook&) = delete;

    void Clear();
    // Replaces whatever was loaded; raises EBookException, EInOutError or ERangeError.
    void LoadPart(std::int32_t part);
    // Copies entry index of both files; the answer comes first.
    void GetEntry(std::int32_t index, TEntry& answer, TEntry& question) const;

    std::int32_t Count() const { return FCount; }
    std::int32_t LoadedPart() const { return FLoadedPart; }
    const std::string& Folder() const { return FFolder; }

private:
    // Each file stays in memory as read; GetEntry copies an entry's line out of it.
    TTopicFile Answers;
    TTopicFile Questions;
    std::int32_t FLoadedPart = 0;
    std::int32_t FCount = 0;
    std::string FFolder;
};

// Right and wrong answers of the current set, and the topic's totals over all games,
// kept in the settings store under Software\Tirmond\Kvelor\<n>.
class TStatistik
{
public:
    TStatistik() = default;
    // Stores the totals of the held topic; a failure is reported, the object goes all the same.
    ~TStatistik();
    TStatistik(const TStatistik&) = delete;
    TStatistik& operator=(const TStatistik&) = delete;

    void AddTrueAnswer();
    void AddFalseAnswer();
    // Stores the held topic's totals, zeroes the set and loads the new topic's totals. When storing
    // fails, nothing changes.
    void SetPart(std::int32_t part);
    // Stores zero totals for the held topic and zeroes them in memory.
    void ResetTotals();

    std::int32_t Part = 0;
    std::int32_t CurTrue = 0;
    std::int32_t CurFalse = 0;
    std::int32_t TotalTrue = 0;
    std::int32_t TotalFalse = 0;
};

// Where an error that cannot be raised (a store failure while a TStatistik is destroyed) goes, and the
// notice that a statistics file that could not be read was moved aside. The default prints the
// message to stderr; the application installs its error box.
using TErrorReporter = void (*)(const std::exception&);
// Installs reporter (null restores the default) and returns the one it replaces.
TErrorReporter SetErrorReporter(TErrorReporter reporter);
