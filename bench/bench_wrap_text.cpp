// Word wrapping against its step-by-step form, which shortens the whole rest one character at a
// time for every line. Wraps a 10,000-character text and every topic text both ways, checks that
// the wrapped texts and heights are identical, and prints the times and the speed ratio.
// Target: at least 20x on the long text. Exits non-zero when any result differs.
// The step-by-step form grows with the cube of the length: at 10,000 characters it runs for tens of
// minutes (2,000 take seconds). A shorter length may be given as the first argument.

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
    Result fast = Run(jobs, game::WrapText);
    for (int i = 1; i < fastRuns; ++i) {
        const Result again = Run(jobs, game::WrapText);
        fast.seconds = std::min(fast.seconds, again.seconds);
    }
    const Result literal = Run(jobs, wraptest::LiteralWrapText);
    const bool same = fast.texts == literal.texts && fast.heights == literal.heights;
    std::printf("%-28s %6lld texts  WrapText %10.3f ms  step by step %10.3f ms  ratio %8.1fx  %s\n", name,
                static_cast<long long>(jobs.size()), fast.seconds * 1000, literal.seconds * 1000,
                literal.seconds / fast.seconds, same ? "identical" : "DIFFERENT");
    return same;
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
