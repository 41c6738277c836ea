#include "quizdata/gameclasses.h"

#include "platform/registry/registry.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kTrueName = "TrueAnswersCount";
constexpr const char* kFalseName = "FalseAnswersCount";

void PrintError(const std::exception& error)
{
    std::fprintf(stderr, "%s\n", error.what());
}

TErrorReporter Reporter = PrintError;

std::string PartKey(std::int32_t part)
{
    return "\\Software\\Tirmond\\Kvelor\\" + std::to_string(part) + "\\";
}

// Plain 32-bit two's-complement addition, wrapping without signed overflow.
std::int32_t Inc(std::int32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

// Both totals in one write, so a crash or a failure never leaves one of them updated without the
// other; a failure then names the first, which was not written either.
void StoreTotals(std::int32_t part, std::int32_t totalTrue, std::int32_t totalFalse)
{
    platform::RegistryKey::writeDWords(PartKey(part), {{kTrueName, static_cast<std::uint32_t>(totalTrue)},
                                                       {kFalseName, static_cast<std::uint32_t>(totalFalse)}});
}

std::int32_t ReadCount(const platform::RegistryKey& key, const char* name)
{
    const platform::RegValue value = key.read(name);
    return value.type == platform::RegType::DWord ? static_cast<std::int32_t>(value.dword) : 0;
}

} // namespace

TErrorReporter SetErrorReporter(TErrorReporter reporter)
{
    const TErrorReporter previous = Reporter;
    Reporter = reporter ? reporter : PrintError;
    return previous;
}

TStatistik::~TStatistik()
{
    try {
        SetPart(0);
    } catch (const std::exception& error) {
        try {
            Reporter(error);
        } catch (...) {
            // The object goes all the same; a failing reporter must not end the program.
        }
    } catch (...) {
    }
}

void TStatistik::AddTrueAnswer()
{
    CurTrue = Inc(CurTrue);
    TotalTrue = Inc(TotalTrue);
}

void TStatistik::AddFalseAnswer()
{
    CurFalse = Inc(CurFalse);
    TotalFalse = Inc(TotalFalse);
}

void TStatistik::SetPart(std::int32_t part)
{
    // The set ends only once its totals are stored: after a failure the game goes on with it.
    if (Part != 0) {
        StoreTotals(Part, TotalTrue, TotalFalse);
    }
    CurTrue = 0;
    CurFalse = 0;
    Part = part;
    if (part == 0) {
        return; // only on destruction: the totals keep their values
    }
    const auto key = platform::RegistryKey::openRead(PartKey(part));
    if (!key) {
        TotalTrue = 0;
        TotalFalse = 0;
        return;
    }
    TotalTrue = ReadCount(*key, kTrueName);
    TotalFalse = ReadCount(*key, kFalseName);
}

void TStatistik::ResetTotals()
{
    // With no topic held there is nothing to reset; the game never asks for it then.
    if (Part == 0) {
        return;
    }
    StoreTotals(Part, 0, 0);
    TotalTrue = 0;
    TotalFalse = 0;
}
