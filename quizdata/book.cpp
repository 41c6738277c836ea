// The question book: a topic's two files read whole, their counts checked and their lines taken as entries.

#include "quizdata/gameclasses.h"

#include "platform/common/filebytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

const char* const kInvalidNumericInput = "Invalid numeric input";

// No topic needs more than 2 GB: twice a topic of a million entries of a kilobyte, and past the largest
// size a 32-bit signed number holds.
constexpr std::size_t kMaxTopicFileSize = std::size_t(2) << 30;

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The count's token: "[+|-]digits", or "$hex", "xhex", "0xhex" without a sign.
std::int64_t ParseCountToken(std::string_view token)
{
    if (token.empty()) {
        return 0; // the file ends before any count: no entries
    }
    std::size_t i = 0;
    int base = 10;
    bool negative = false;
    if (token[0] == '$' || token[0] == 'x' || token[0] == 'X') {
        base = 16;
        i = 1;
    } else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i == token.size()) {
        throw EInOutError(kInvalidNumericInput);
    }
    // Accumulated as a magnitude so that -2147483648 fits.
    const std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; i < token.size(); ++i) {
        const int digit = base == 16 ? HexDigit(token[i]) : (token[i] >= '0' && token[i] <= '9' ? token[i] - '0' : -1);
        if (digit < 0) {
            throw EInOutError(kInvalidNumericInput);
        }
        value = value * base + digit;
        if (value > limit) {
            throw EInOutError(kInvalidNumericInput);
        }
    }
    return negative ? -value : value;
}

// Drops every CR from a line (a CR before the LF belongs to the line end, a lone CR is left out)
// by moving the rest down in place; returns the new length.
std::size_t DropCarriageReturns(char* begin, std::size_t length)
{
    void* cr = std::memchr(begin, '\r', length);
    if (cr == nullptr) {
        return length;
    }
    char* out = static_cast<char*>(cr);
    for (const char* in = out + 1; in != begin + length; ++in) {
        if (*in != '\r') {
            *out++ = *in;
        }
    }
    return static_cast<std::size_t>(out - begin);
}

[[noreturn]] void RaiseSystemError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        throw EInOutError("File access denied");
    case ENOENT:
    case ENOTDIR:
        throw EInOutError("File not found");
    case EMFILE:
    case ENFILE:
        throw EInOutError("Too many open files");
    default:
        throw EInOutError(std::strerror(error));
    }
}

// A name counts only when it is there and is no folder.
bool FileExists(const std::string& name)
{
    struct stat info;
    return ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The whole file in one buffer, read in one go. A pipe or device could wait for its bytes or give them
// without end, so only a regular file of a topic's size is read.
std::string ReadTopicFile(const std::string& name)
{
    std::string bytes;
    switch (const int error = platform::ReadWholeFile(name, bytes, kMaxTopicFileSize, platform::FileKind::Regular)) {
    case 0:
        return bytes;
    case EINVAL:
        throw EInOutError("Topic file \"" + name + "\" is not a regular file");
    case EFBIG:
        throw EInOutError("Topic file \"" + name + "\" is larger than 2 GB");
    default:
        RaiseSystemError(error);
    }
}

} // namespace

TTopicFile::TTopicFile(std::string bytes)
    : FBytes(std::move(bytes))
{
    const std::string_view view = FBytes;
    std::size_t pos = 0;
    while (pos < view.size() && IsBlank(view[pos])) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < view.size() && !IsBlank(view[pos])) {
        ++pos;
    }
    const std::int64_t count = ParseCountToken(view.substr(start, pos - start));
    if (count < 0) {
        throw ERangeError("Range check error");
    }
    FCount = static_cast<std::int32_t>(count);
    // The rest of the count's line is ignored.
    const std::size_t lf = view.find('\n', pos);
    FEntriesStart = lf == std::string_view::npos ? view.size() : lf + 1;
}

void TTopicFile::ReadEntries()
{
    FLines.clear();
    char* const data = FBytes.data();
    const std::size_t size = FBytes.size();
    std::size_t pos = FEntriesStart;
    // One line takes at least one byte, so this is never more than the file can hold.
    FLines.reserve(std::min(static_cast<std::size_t>(FCount), size - pos));
    for (std::int32_t i = 0; i < FCount && pos < size; ++i) {
        const void* lf = std::memchr(data + pos, '\n', size - pos);
        const std::size_t end = lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        FLines.push_back({pos, DropCarriageReturns(data + pos, end - pos)});
        pos = end + 1;
    }
    // A count far beyond the file's lines reserved too much.
    if (FLines.capacity() > 2 * FLines.size() + 16) {
        FLines.shrink_to_fit();
    }
}

std::string_view TTopicFile::Text(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= FLines.size()) {
        return {};
    }
    const TLine& line = FLines[static_cast<std::size_t>(index)];
    return std::string_view(FBytes).substr(line.Begin, line.Length);
}

TBook::TBook(std::string folder)
    : FFolder(std::move(folder))
{}

TBook::~TBook()
{
    Clear();
}

void TBook::Clear()
{
    if (FLoadedPart == 0) {
        return;
    }
    Answers = TTopicFile();
    Questions = TTopicFile();
    FLoadedPart = 0;
    FCount = 0;
}

void TBook::LoadPart(std::int32_t part)
{
    const std::string number = std::to_string(part);
    const std::string questionFile = FFolder + number + "q.dat";
    const std::string answerFile = FFolder + number + "a.dat";
    // 0 stands for no topic, so no topic number below 1 has files.
    if (part <= 0 || !FileExists(questionFile) || !FileExists(answerFile)) {
        throw EBookException("Can't find data files for " + number + " part!");
    }
    Clear();

    // Built in locals, so that a failure anywhere leaves the book unloaded.
    TTopicFile questions(ReadTopicFile(questionFile));
    questions.ReadEntries();
    const char* const mismatch = "Number of entrys in question and answer files must be eqval!";
    TTopicFile answers;
    try {
        answers = TTopicFile(ReadTopicFile(answerFile));
    } catch (const ERangeError&) {
        // A negative count differs from the question file's, which is never negative.
        throw EBookException(mismatch);
    }
    if (answers.Count() != questions.Count()) {
        throw EBookException(mismatch);
    }
    answers.ReadEntries();

    Answers = std::move(answers);
    Questions = std::move(questions);
    FCount = Questions.Count();
    FLoadedPart = part;
}

void TBook::GetEntry(std::int32_t index, TEntry& answer, TEntry& question) const
{
    if (FLoadedPart == 0) {
        throw EBookException("You must load a part first!");
    }
    if (index < 0 || index >= FCount) {
        throw EBookException("Can't find entry with number " + std::to_string(index));
    }
    answer.Number = index;
    answer.Text.assign(Answers.Text(index));
    question.Number = index;
    question.Text.assign(Questions.Text(index));
}
