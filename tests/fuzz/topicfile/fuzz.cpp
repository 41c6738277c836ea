// Arbitrary bytes as a topic file: the parser raises only the book's own errors and keeps its line rules.

#include "quizdata/gameclasses.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TTopicFile file;
    try {
        file = TTopicFile(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const EInOutError&) {
        return 0;
    } catch (const ERangeError&) {
        return 0;
    }
    file.ReadEntries();
    if (file.Count() < 0 || file.LinesHeld() > static_cast<std::size_t>(file.Count()) || file.LinesHeld() > size) {
        std::abort();
    }
    // Every line held, and a few counted past them, which must read as empty.
    const std::int64_t last = std::min<std::int64_t>(file.Count(), std::int64_t(file.LinesHeld()) + 3);
    for (std::int32_t i = 0; i < last; ++i) {
        const std::string_view text = file.Text(i);
        if (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos) {
            std::abort();
        }
        if (static_cast<std::size_t>(i) >= file.LinesHeld() && !text.empty()) {
            std::abort();
        }
    }
    return 0;
}
