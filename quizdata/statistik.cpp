#include "quizdata/gameclasses.h"

#include "platform/registry/registry.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kTrueName = "TrueAnswersCount";
constexpr const char* kFalseName = "FalseAnswersCount";

void PrintError(const std::exception& error)
{
    std::fprintf(stderr, "%s\n", error.what());
}

TErrorReporter Reporter = PrintError;

void Report(const std::exception& error)
{
    try {
        Reporter(error);
    } catch (...) {
        // What is reported has happened all the same; a failing reporter must not end the program.
    }
}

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
// other; a failure then names the first, which was not written either. Returns where the store kept
// a statistics file it could not read, empty when there was none.
std::string StoreTotals(std::int32_t part, std::int32_t totalTrue, std::int32_t totalFalse)
{
    return platform::RegistryKey::writeDWords(PartKey(part), {{kTrueName, static_cast<std::uint32_t>(totalTrue)},
                                                              {kFalseName, static_cast<std::uint32_t>(totalFalse)}});
}

// Told once the operation is over, as the reporter may show a box that runs events meanwhile.
void ReportKept(const std::string& kept)
{
    if (!kept.empty()) {
        Report(std::runtime_error("The statistics file could not be read; it was kept as '" + kept + "'."));
    }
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
        Report(error); // the object goes all the same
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
    std::string kept;
    if (Part != 0) {
        kept = StoreTotals(Part, TotalTrue, TotalFalse);
    }
    CurTrue = 0;
    CurFalse = 0;
    Part = part;
    if (part != 0) {
        // When part is 0 (only on destruction) the totals keep their values.
        const auto key = platform::RegistryKey::openRead(PartKey(part));
        TotalTrue = key ? ReadCount(*key, kTrueName) : 0;
        TotalFalse = key ? ReadCount(*key, kFalseName) : 0;
    }
    ReportKept(kept);
}

void TStatistik::ResetTotals()
{
    // With no topic held there is nothing to reset; the game never asks for it then.
    if (Part == 0) {
        return;
    }
    const std::string kept = StoreTotals(Part, 0, 0);
    TotalTrue = 0;
    TotalFalse = 0;
    ReportKept(kept);
}
