// Word wrapping, two checks.
//
// Long texts: a 100 KB and a 1 MB text, of words and of one word without blanks, wrapped at 222
// pixels in the questions' font. Each is set against measuring each of its characters once in the
// same font (its wrapped lines measured one by one, as DrawText measures them). Targets: the 1 MB
// text within 3x of measuring its characters, and within 12x of the 100 KB text.
//
// Against the step-by-step form, which shortens the whole rest one character at a time for every
// line. Wraps a 10,000-character text and every topic text both ways, checks that the wrapped texts
// and heights are identical, and prints the times and the speed ratio. Target: at least 20x on the
// long text.
// The step-by-step form grows with the cube of the length: at 10,000 characters it runs for tens of
// minutes (2,000 take seconds). A shorter length may be given as the first argument.
//
// Prints the ratios and whether each target is met; exits non-zero when any wrapped text differs.

#include "game/WrapText.h"
#include "platform/codepage/codepage.h"
#include "platform/fonts/fonts.h"
#include "tests/game/wrap/literal_wrap.h"
#include "ui/text/canvas.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

struct Job
{
    QFont font;
    int width;
    QString text;
};

struct Result
{
    double seconds = 0;
    QStringList texts;
    QList<int> heights;
};

using WrapFunction = std::function<int(ui::TCanvas&, const QRect&, QString&)>;

Result Run(const QList<Job>& jobs, const WrapFunction& wrap)
{
    Result result;
    ui::TCanvas canvas;
    const auto start = Clock::now();
    for (const Job& job : jobs) {
        canvas.Font = job.font;
        QString text = job.text;
        result.heights << wrap(canvas, QRect(0, 0, job.width, 100), text);
        result.texts << text;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

// Best of a few runs of the fast wrapping, one run of the slow one; false when they differ.
bool Compare(const char* name, const QList<Job>& jobs, int fastRuns)
{
    const WrapFunction wrap = [](ui::TCanvas& canvas, const QRect& rect, QString& text) {
        return game::WrapText(canvas, rect, text);
    };
    Result fast = Run(jobs, wrap);
    for (int i = 1; i < fastRuns; ++i) {
        const Result again = Run(jobs, wrap);
        fast.seconds = std::min(fast.seconds, again.seconds);
    }
    const Result literal = Run(jobs, wraptest::LiteralWrapText);
    const bool same = fast.texts == literal.texts && fast.heights == literal.heights;
    std::printf("%-28s %6lld texts  WrapText %10.3f ms  step by step %10.3f ms  ratio %8.1fx  %s\n", name,
                static_cast<long long>(jobs.size()), fast.seconds * 1000, literal.seconds * 1000,
                literal.seconds / fast.seconds, same ? "identical" : "DIFFERENT");
    return same;
}

struct LongTimes
{
    double wrap = 0;
    double measure = 0;
};

// Best of a few runs each: wrapping text, and measuring each of its wrapped lines once.
LongTimes TimeLongText(const QFont& font, int width, const QString& text)
{
    constexpr int Runs = 3;
    ui::TCanvas canvas;
    canvas.Font = font;
    LongTimes best{1e9, 1e9};
    QString wrapped;
    for (int i = 0; i < Runs; ++i) {
        wrapped = text;
        const auto start = Clock::now();
        game::WrapText(canvas, QRect(0, 0, width, 100), wrapped);
        best.wrap = std::min(best.wrap, std::chrono::duration<double>(Clock::now() - start).count());
    }
    const QStringList lines = wrapped.split(QStringLiteral("\r\n"));
    long long sink = 0;
    for (int i = 0; i < Runs; ++i) {
        const auto start = Clock::now();
        for (const QString& line : lines) {
            QRect r(0, 0, 0, 0);
            canvas.DrawText(line, r, ui::DT_CALCRECT);
            sink += r.width();
        }
        best.measure = std::min(best.measure, std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (sink < 0) {
        std::printf("?\n");
    }
    return best;
}

// The 100 KB and the 1 MB text of one kind; false when a target is missed.
bool CheckLongTexts(const char* kind, const QFont& font, const QString& source)
{
    const int width = 222;
    const LongTimes small = TimeLongText(font, width, source.left(100'000));
    const LongTimes large = TimeLongText(font, width, source.left(1'000'000));
    for (const auto& [length, times] : {std::pair{100'000, small}, std::pair{1'000'000, large}}) {
        std::printf("%-10s %9d characters at %d  WrapText %10.3f ms  measuring each character once %9.3f ms\n", kind,
                    length, width, times.wrap * 1000, times.measure * 1000);
    }
    const double toMeasuring = large.wrap / large.measure;
    const double toSmall = large.wrap / small.wrap;
    const bool met = toMeasuring <= 3.0 && toSmall <= 12.0;
    std::printf("%-10s 1 MB against measuring its characters: %5.2fx (target <= 3.00) %s\n", kind, toMeasuring,
                toMeasuring <= 3.0 ? "met" : "MISSED");
    std::printf("%-10s 1 MB against 100 KB:                  %5.2fx (target <= 12.00) %s\n", kind, toSmall,
                toSmall <= 12.0 ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    if (platform::AddFontResource(bin + QStringLiteral("/comic.ttf")) == 0) {
        std::fprintf(stderr, "cannot add %s/comic.ttf\n", qPrintable(bin));
        return 1;
    }
    platform::InstallFaceSubstitutions();
    const QStringList texts = wraptest::TopicTexts(bin + QStringLiteral("/Data"));
    if (texts.isEmpty()) {
        std::fprintf(stderr, "no topic texts in %s/Data\n", qPrintable(bin));
        return 1;
    }

    const QFont question = platform::MakeFont(QStringLiteral("Comic Sans MS"), -16);
    const QFont list = platform::MakeFont(QStringLiteral("Comic Sans MS"), -15);
    const QFont status = platform::MakeFont(QStringLiteral("Arial"), -16);

    // Topic texts one after another: words, and without their blanks one word.
    QString words;
    for (int i = 0; words.size() < 1'000'000; i = (i + 1) % int(texts.size())) {
        words += texts[i] + u' ';
    }
    QString word = words;
    word.remove(u' ');
    while (word.size() < 1'000'000) {
        word += word;
    }
    CheckLongTexts("words", question, words);
    CheckLongTexts("one word", question, word);

    // The long text's length may be given as the first argument.
    const int length = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QString longText;
    for (int i = 0; longText.size() < length; i = (i + 1) % int(texts.size())) {
        longText += texts[i] + u' ';
    }
    longText.truncate(length);

    QList<Job> topics;
    for (const QString& text : texts) {
        topics << Job{question, 222, text} << Job{list, 499, text} << Job{status, 207, text};
    }

    const QByteArray name = QByteArray::number(length) + " characters at 222";
    bool same = Compare(name.constData(), {Job{question, 222, longText}}, 5);
    same = Compare("topic texts, three widths", topics, 5) && same;
    return same ? 0 : 1;
}
