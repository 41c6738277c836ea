// A click in the question list with a 1 MB question in the set, against the same click with short
// questions only. Two topics of 20 entries, the questions of topic 1 of build/bin: one as they are,
// one whose first question is a line of words of 1,000,000 characters. Each is opened on the game
// screen, every question is chosen once (a text is wrapped for the question view the first time it
// is shown), and then every question is chosen again, round after round: scrolled to the top of the
// list, clicked, and the screen painted. The two take turns, three each, and the best round of each is
// taken, as other work on the machine only ever slows a round. Target: a click with the 1 MB question in the set costs
// at most 2x a click with short questions; the long question's lines fill the list and the question view where short
// ones leave them mostly empty, so more is painted. Prints the opening times too (transitions run
// instantly, so they are the game's own work). Offscreen unless QT_QPA_PLATFORM is set; the totals go
// to a temporary settings folder.

#include "game/GameFormUnit.h"
#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "platform/codepage/codepage.h"
#include "platform/fonts/fonts.h"
#include "platform/resourcelib/resourcelib.h"
#include "ui/application/application.h"
#include "ui/transitions/formcontainer.h"
#include "ui/transitions/transition.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Turns = 3;
constexpr int Rounds = 10;
constexpr double Target = 2.0;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lets the screen paint and the posted work run.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The lines of a topic file after its count line.
QList<QByteArray> Entries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeFirst();
    for (QByteArray& line : lines) {
        line = line.trimmed();
    }
    lines.removeAll(QByteArray());
    return lines;
}

bool WriteTopic(const QString& data, int part, const QList<QByteArray>& questions, const QList<QByteArray>& answers)
{
    for (const auto& [suffix, lines] : {std::pair{"q", questions}, std::pair{"a", answers}}) {
        QFile file(data + QStringLiteral("/%1%2.dat").arg(part).arg(QString::fromLatin1(suffix)));
        QByteArray bytes = "20\r\n";
        for (const QByteArray& line : lines) {
            bytes += line + "\r\n";
        }
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return false;
        }
    }
    return true;
}

struct Times
{
    double open = 0;
    double click = 0; // a click, in the best round
};

// Opens topic part and chooses each question in turn, round after round.
bool Play(int part, Times& times)
{
    std::unique_ptr<TMainForm> form(CreateForm<TMainForm>(nullptr));
    form->show();
    form->WMNavigate(ui::navChoice, 0);
    Settle();
    auto start = Clock::now();
    form->WMNavigate(ui::navGame, part);
    Settle();
    times.open = Seconds(start);
    auto* game = qobject_cast<TGameForm*>(form->FormContainer->ActiveForm());
    if (game == nullptr) {
        std::fprintf(stderr, "topic %d did not open\n", part);
        return false;
    }
    ui::TSeSkinListBox* list = game->QuestListBox;
    const auto choose = [list](int index) {
        list->SetTopIndex(index);
        const QPoint top = list->ClientArea().topLeft() + list->ItemRect(index).topLeft() + QPoint(100, 5);
        QTest::mouseClick(list, Qt::LeftButton, {}, top);
        Settle();
    };
    for (int i = 0; i < list->Count(); ++i) {
        choose(i);
    }
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        start = Clock::now();
        for (int i = 0; i < list->Count(); ++i) {
            choose(i);
            if (game->QuestListBox->ItemIndex() != i) {
                std::fprintf(stderr, "question %d was not chosen\n", i);
                return false;
            }
        }
        best = std::min(best, Seconds(start));
    }
    times.click = best / list->Count();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString runtime = folder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("SDL_AUDIODRIVER", "dummy");
    ui::TApplication app(argc, argv);
    TTransitionEffect::SetTimeScale(0);
    const QString bin = QStringLiteral(KVELOR_BIN_DIR);

    // A program folder of its own: the media library and the two topics.
    const QString data = folder.filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    QFile::copy(bin + QStringLiteral("/Media.dll"), folder.filePath(QStringLiteral("Media.dll")));
    const QList<QByteArray> questions = Entries(bin + QStringLiteral("/Data/1q.dat")).mid(0, 20);
    const QList<QByteArray> answers = Entries(bin + QStringLiteral("/Data/1a.dat")).mid(0, 20);
    if (questions.size() != 20 || answers.size() != 20) {
        std::fprintf(stderr, "%s/Data/1q.dat and 1a.dat are needed\n", qPrintable(bin));
        return 1;
    }
    QList<QByteArray> withLong = questions;
    QByteArray words;
    for (int i = 0; words.size() < 1'000'000; i = (i + 1) % 20) {
        words += questions[i] + ' ';
    }
    words.truncate(1'000'000);
    withLong[0] = words;
    if (!WriteTopic(data, 1, questions, answers) || !WriteTopic(data, 2, withLong, answers)) {
        std::fprintf(stderr, "cannot write the topics in %s\n", qPrintable(data));
        return 1;
    }
    ExePath = folder.path().toStdString() + "/";
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    if (!MediaLib) {
        std::fprintf(stderr, "%s/Media.dll is needed\n", qPrintable(bin));
        return 1;
    }
    platform::AddFontResource(bin + QStringLiteral("/comic.ttf"));
    platform::InstallFaceSubstitutions();

    // In turns, so that both see the machine alike; the best of each.
    Times shortTimes{1e9, 1e9};
    Times longTimes{1e9, 1e9};
    for (int turn = 0; turn < Turns; ++turn) {
        for (auto [part, best] : {std::pair{1, &shortTimes}, std::pair{2, &longTimes}}) {
            Times times;
            if (!Play(part, times)) {
                return 1;
            }
            best->open = std::min(best->open, times.open);
            best->click = std::min(best->click, times.click);
        }
    }
    std::printf("short questions      opening %8.1f ms  a click %7.2f ms\n", shortTimes.open * 1000,
                shortTimes.click * 1000);
    std::printf("a 1 MB question      opening %8.1f ms  a click %7.2f ms\n", longTimes.open * 1000,
                longTimes.click * 1000);
    const double ratio = longTimes.click / shortTimes.click;
    std::printf("a click with the 1 MB question against short ones: %.2fx (target <= %.2f) %s\n", ratio, Target,
                ratio <= Target ? "met" : "MISSED");
    return 0;
}
