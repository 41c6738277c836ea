// Guards the game screen as the player meets it: opening a topic from the topic choice, picking
// questions and answers by mouse and keys, the mode switches, right and wrong answers with their
// marks, used items, the 20th right answer, new sets, "назад", the status line and its light, the
// counters with the totals in the settings store and their reset, topics the game cannot play, and a
// topic with a very long question, wrapped once for the list and once for the question view, and
// shown a few lines at a time, as the step-by-step fit shows it.
// With KVELOR_SHOTS_DIR set, the screen is saved there as PNGs in each mode for looking at.

#include "game/ChoiceFormUnit.h"
#include "game/GameFormUnit.h"
#include "game/MainFormUnit.h"
#include "game/WrapText.h"
#include "game/controls/TextOut.h"
#include "game/shared/globals.h"
#include "platform/codepage/codepage.h"
#include "platform/fonts/fonts.h"
#include "platform/registry/registry.h"
#include "platform/sound/sound.h"
#include "tests/game/controls/literal_fit.h"
#include "tests/game/support/media.h"
#include "tests/game/support/recorders.h"
#include "tests/support/files.h"
#include "tests/support/textitems.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/shape.h"
#include "ui/controls/speedbutton.h"
#include "ui/controls/timer.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinform.h"
#include "ui/skin/skinpanel.h"
#include "ui/text/canvas.h"
#include "ui/transitions/formcontainer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

const QString Choose = QStringLiteral("Выберите вопрос");
const QString ChooseAnswer = QStringLiteral("Выберите ответ");
const QString Changing = QStringLiteral("Идет смена вопросов...");
const QString AllAnsweredQuestion = QStringLiteral("Вы ответили на все вопросы");
const QString Congratulation =
    QStringLiteral("Поздравляем Вы ответили на все вопросы. Попробуйте свои силы в другом разделе.");

// Every text the status line shows, in order, as the player reads it (line breaks taken out).
class TStatusRecorder : public QObject
{
public:
    explicit TStatusRecorder(TTextOut* view)
        : m_view(view)
    {
        view->installEventFilter(this);
    }
    QStringList Texts;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint) {
            QString text = m_view->Text();
            text.remove(QStringLiteral("\r\n"));
            if (Texts.isEmpty() || Texts.last() != text) {
                Texts << text;
            }
        }
        return false;
    }

private:
    TTextOut* m_view;
};

// A topic file's text in Windows-1251: the count line, then the lines.
QByteArray TopicText(const QByteArray& count, const QStringList& lines)
{
    QByteArray text = count + "\r\n";
    for (const QString& line : lines) {
        text += QByteArray::fromStdString(platform::ToCp1251(line)) + "\r\n";
    }
    return text;
}

// Topic `part` with `entries` numbered questions and answers; `count` is the count line when given.
bool WriteTopic(const QString& data, int part, int entries, const QByteArray& count = {})
{
    QStringList questions;
    QStringList answers;
    for (int i = 0; i < entries; ++i) {
        questions << QStringLiteral("Вопрос номер %1?").arg(i);
        answers << QStringLiteral("Ответ %1").arg(i);
    }
    if (entries > 3) {
        // One long enough to wrap in the list and in the question view.
        questions[3] = QStringLiteral("Как называется длинный вопрос номер 3, который не помещается в одну "
                                      "строку списка вопросов и переносится?");
    }
    const QByteArray stated = count.isEmpty() ? QByteArray::number(entries) : count;
    return testsupport::writeTopic(data, part, TopicText(stated, questions), TopicText(stated, answers));
}

// Topic `part` with 20 entries, question 7 of them a line of words of about `size` characters.
bool WriteLongTopic(const QString& data, int part, int size)
{
    QStringList questions;
    QStringList answers;
    for (int i = 0; i < 20; ++i) {
        questions << QStringLiteral("Вопрос номер %1?").arg(i);
        answers << QStringLiteral("Ответ %1").arg(i);
    }
    QString words;
    for (int i = 0; words.size() < size; ++i) {
        words += QStringLiteral("Кто написал роман «Война и мир» %1 ").arg(i);
    }
    questions[7] = words + u'?';
    return testsupport::writeTopic(data, part, TopicText("20", questions), TopicText("20", answers));
}

std::int32_t Stored(int part, const char* name)
{
    auto key = platform::RegistryKey::openRead("Software\\Tirmond\\Kvelor\\" + std::to_string(part));
    if (!key) {
        return -1;
    }
    const platform::RegValue value = key->read(name);
    return value.type == platform::RegType::DWord ? static_cast<std::int32_t>(value.dword) : -1;
}

std::int32_t Number(ui::TSeSkinListBox* list, int index)
{
    return static_cast<const TEntry*>(list->Objects(index))->Number;
}

int IndexOf(ui::TSeSkinListBox* list, std::int32_t number)
{
    for (int i = 0; i < list->Count(); ++i) {
        if (Number(list, i) == number) {
            return i;
        }
    }
    return -1;
}

// Pieces of text a paint of the whole screen draws.
int PiecesDrawn(QWidget* screen)
{
    testsupport::TextItemCounter counter(screen->size());
    QPainter painter(&counter);
    screen->render(&painter);
    painter.end();
    return counter.items();
}

void ClickItem(ui::TSeSkinListBox* list, int index)
{
    list->SetTopIndex(index);
    const QRect item = list->ItemRect(index);
    QVERIFY(!item.isEmpty());
    QTest::mouseClick(list, Qt::LeftButton, {}, list->ClientArea().topLeft() + item.center());
}

} // namespace

class TestGameForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheFirstSet();
    void wholeSetPlayedThrough();
    void rightAnswerMarksTheChosenQuestion();
    void modeSwitchesByCaptionButtons();
    void hint();
    void changeQuestions_data();
    void changeQuestions();
    void backAndTotals();
    void resetDialog_data();
    void resetDialog();
    void statusLight();
    void updateViewMasks();
    void topicOfExactlyTwenty();
    void unplayableTopics_data();
    void unplayableTopics();
    // Last: it draws several sets, and the tests above rely on the sets that the seeded generator
    // gives them in this order.
    void changeQuestionsStoreFails_data();
    void changeQuestionsStoreFails();
    // After the tests that rely on the seeded sets.
    void longQuestion();

private:
    TGameForm* OpenGame(int part);
    void Shot(const QString& name);
    // Chooses question number n with the mouse, switches to the answers with "выбрать", picks the
    // answer of number m and judges it with "ответить".
    void Answer(std::int32_t question, std::int32_t answer);

    QTemporaryDir m_folder;
    std::unique_ptr<TRecordingMainForm> m_form;
    QPointer<TGameForm> m_game;
    QStringList m_errors;
    TRecordingSound m_sound;
};

void TestGameForm::initTestCase()
{
    QVERIFY(m_folder.isValid());
    TTransitionEffect::SetTimeScale(0);
    ui::TSeSkinForm::SetAnimationEnabled(false);
    std::srand(4711);

    // A program folder of its own: the media library beside the program and a Data folder.
    const QString bin = qEnvironmentVariable("KVELOR_BIN_DIR");
    QVERIFY(QFile::copy(bin + "/Media.dll", m_folder.filePath("Media.dll")));
    QVERIFY(QDir(m_folder.path()).mkdir("Data"));
    const QString data = m_folder.filePath("Data");
    QVERIFY(WriteTopic(data, 1, 25));
    QVERIFY(WriteTopic(data, 2, 20));
    QVERIFY(WriteTopic(data, 3, 19));
    QVERIFY(WriteTopic(data, 4, 25, "2147483647"));
    QVERIFY(WriteTopic(data, 5, 25, "1000001"));
    QVERIFY(WriteLongTopic(data, 7, 200'000));
    ExePath = m_folder.path().toStdString() + "/";

    platform::AddFontResource(bin + "/comic.ttf");
    platform::InstallFaceSubstitutions();
    MediaLib = platform::LoadLibrary(ExePath + "Media.dll");
    QVERIFY2(MediaLib != nullptr, "build/bin/Media.dll is needed");
    ClickSound = LoadWave("CLICK");
    OverSound = LoadWave("OVER");
    SignalSound = LoadWave("SIGNAL");
    TrueSound = LoadWave("TRUE");
    FalseSound = LoadWave("FALSE");
    QVERIFY(ClickSound && OverSound && SignalSound && TrueSound && FalseSound);
    ui::Application()->SetErrorBoxHook([this](const QString&, const QString& text) { m_errors << text; });
    platform::SetSoundOutput(&m_sound);
}

void TestGameForm::init()
{
    m_errors.clear();
    m_sound.Played.clear();
    std::remove(platform::hivePath().c_str());
}

void TestGameForm::cleanup()
{
    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TGameForm* TestGameForm::OpenGame(int part)
{
    m_form.reset(CreateForm<TRecordingMainForm>(nullptr));
    m_form->show();
    ui::PostMessage(m_form.get(), ui::WM_NAVIGATE, ui::navChoice, 0);
    QCoreApplication::processEvents();
    ui::PostMessage(m_form.get(), ui::WM_NAVIGATE, ui::navGame, part);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_game = qobject_cast<TGameForm*>(m_form->FormContainer->ActiveForm());
    m_sound.Played.clear();
    return m_game;
}

void TestGameForm::Shot(const QString& name)
{
    const QString dir = qEnvironmentVariable("KVELOR_SHOTS_DIR");
    if (!dir.isEmpty() && m_game) {
        m_game->grab().save(dir + "/game_" + name + ".png");
    }
}

void TestGameForm::Answer(std::int32_t question, std::int32_t answer)
{
    TGameForm* game = m_game;
    QVERIFY(game->QuestionMode());
    ClickItem(game->QuestListBox, IndexOf(game->QuestListBox, question));
    QCOMPARE(game->CurrentQuestion(), question);
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QVERIFY(!game->QuestionMode());
    ClickItem(game->AnswListBox, IndexOf(game->AnswListBox, answer));
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
}

void TestGameForm::opensWithTheFirstSet()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(game->size(), QSize(800, 600));
    QCOMPARE(game->Part(), 1);
    QCOMPARE(game->PartLabel->Caption(), QStringLiteral("Литература"));
    QCOMPARE(game->QuestCountL->Caption(), QStringLiteral("25"));
    // The corner buttons: full screen and exit (hidden) on the game screen, the about button off it.
    QCOMPARE(m_form->FSButton->parentWidget(), game);
    QCOMPARE(m_form->ExitButton->parentWidget(), game);
    QVERIFY(m_form->AboutButton->parentWidget() == nullptr);

    // Layout as the player sees it.
    QCOMPARE(game->QuestionsPanel->geometry(), QRect(7, 64, 532, 445));
    QCOMPARE(game->AnswersPanel->geometry(), QRect(7, 512, 532, 22));
    QCOMPARE(game->InformPanel->geometry(), QRect(549, 64, 241, 471));
    QCOMPARE(game->BackButton->geometry(), QRect(8, 543, 105, 41));
    QCOMPARE(game->ChangeQuestButton->geometry(), QRect(144, 543, 185, 41));
    QCOMPARE(game->HintButton->geometry(), QRect(551, 543, 105, 41));
    QCOMPARE(game->SelectButton->geometry(), QRect(688, 543, 105, 41));
    QCOMPARE(game->BackButton->Caption(), QStringLiteral("назад"));
    QCOMPARE(game->ChangeQuestButton->Caption(), QStringLiteral("сменить вопросы"));
    QCOMPARE(game->HintButton->Caption(), QStringLiteral("подсказка"));
    QCOMPARE(game->SelectButton->Caption(), QStringLiteral("выбрать"));
    QCOMPARE(game->ImageP->geometry(), QRect(9, 229, 224, 75));
    QVERIFY(game->ImageP->Picture().Empty());
    QCOMPARE(game->StatusTimer->Interval(), 3000);

    // The set: 20 distinct entries, each question with its own answer in the other list.
    QCOMPARE(game->QuestListBox->Count(), 20);
    QCOMPARE(game->AnswListBox->Count(), 20);
    std::set<std::int32_t> numbers;
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(game->Questions()[i].Number, game->Answers()[i].Number);
        QCOMPARE(Number(game->QuestListBox, i), game->Questions()[i].Number);
        QVERIFY(game->QuestListBox->ItemEnabled(i));
        QVERIFY(game->AnswListBox->ItemEnabled(i));
        QVERIFY(IndexOf(game->AnswListBox, game->Questions()[i].Number) >= 0);
        numbers.insert(game->Questions()[i].Number);
    }
    QCOMPARE(numbers.size(), std::size_t(20));
    QVERIFY(*numbers.begin() >= 0 && *numbers.rbegin() < 25);

    // The first question chosen and shown, the first answer selected, the status unlit and silent.
    QVERIFY(game->QuestionMode());
    QCOMPARE(game->QuestListBox->ItemIndex(), 0);
    QCOMPARE(game->AnswListBox->ItemIndex(), 0);
    QCOMPARE(game->CurrentQuestion(), game->Questions()[0].Number);
    QCOMPARE(game->QuestionText(), game->QuestListBox->Strings(0));
    QCOMPARE(game->StatusText(), Choose);
    QCOMPARE(game->StatusTO->Text(), Choose);
    QCOMPARE(game->StatusBackground->BrushStyle(), ui::TBrushStyle::bsClear);
    QVERIFY(!game->StatusTimer->Enabled());
    for (ui::TLabel* counter : {game->CurTrueAnsE, game->CurFalseAnsE, game->GlobalTrueAnsE, game->GlobalFalseAnsE}) {
        QCOMPARE(counter->Caption(), QStringLiteral("0"));
    }
    Shot("questions");
}

void TestGameForm::wholeSetPlayedThrough()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    ui::TSeSkinListBox* questions = game->QuestListBox;
    ui::TSeSkinListBox* answers = game->AnswListBox;

    // Arrow keys choose: down moves to the second question and makes it current.
    QTest::keyClick(questions, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(questions->ItemIndex(), 1);
    QCOMPARE(game->CurrentQuestion(), Number(questions, 1));
    QCOMPARE(game->QuestionText(), questions->Strings(1));
    // Left and right move the selection without choosing.
    QTest::keyClick(questions, Qt::Key_Right);
    QCoreApplication::processEvents();
    QCOMPARE(questions->ItemIndex(), 2);
    QCOMPARE(game->CurrentQuestion(), Number(questions, 1));
    QTest::keyClick(questions, Qt::Key_Up);
    QCoreApplication::processEvents();
    QCOMPARE(game->CurrentQuestion(), Number(questions, 1));
    const std::int32_t first = game->CurrentQuestion();

    // "выбрать" switches to the answers.
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QVERIFY(!game->QuestionMode());
    QVERIFY(game->QuestionsPanel->Rolled());
    QVERIFY(!game->AnswersPanel->Rolled());
    QCOMPARE(game->AnswersPanel->geometry(), QRect(7, 88, 532, 446));
    QCOMPARE(game->SelectButton->Caption(), QStringLiteral("ответить"));
    QCOMPARE(game->StatusText(), ChooseAnswer);
    Shot("answers");

    // A wrong answer: counted, nothing marked, selections and mode kept.
    const int wrong = IndexOf(answers, Number(questions, (IndexOf(questions, first) + 1) % 20));
    ClickItem(answers, wrong);
    m_sound.Played.clear();
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QCOMPARE(m_sound.Count(FalseSound), 1);
    QCOMPARE(game->Statistik()->CurFalse, 1);
    QCOMPARE(game->CurFalseAnsE->Caption(), QStringLiteral("1"));
    QCOMPARE(game->GlobalFalseAnsE->Caption(), QStringLiteral("1"));
    QCOMPARE(answers->ItemIndex(), wrong);
    QCOMPARE(game->CurrentQuestion(), first);
    QVERIFY(!game->QuestionMode());
    QVERIFY(game->ImageP->Picture().Empty());
    // Judged again, it counts again.
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QCOMPARE(game->Statistik()->CurFalse, 2);

    // The right one: marked used on both sides, back to the questions with none chosen.
    const int right = IndexOf(answers, first);
    ClickItem(answers, right);
    m_sound.Played.clear();
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QCOMPARE(m_sound.Count(TrueSound), 1);
    QCOMPARE(game->Statistik()->CurTrue, 1);
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("1"));
    QVERIFY(!questions->ItemEnabled(IndexOf(questions, first)));
    QVERIFY(!answers->ItemEnabled(right));
    QVERIFY(game->QuestionMode());
    QVERIFY(!game->QuestionsPanel->Rolled());
    QCOMPARE(game->AnswersPanel->geometry(), QRect(7, 512, 532, 22));
    QCOMPARE(questions->ItemIndex(), -1);
    QCOMPARE(answers->ItemIndex(), -1);
    QCOMPARE(game->CurrentQuestion(), -1);
    QCOMPARE(game->QuestionText(), Choose);
    QCOMPARE(game->StatusText(), Choose);
    QCOMPARE(game->Label2->FontColor(), QColor(Qt::black));
    QVERIFY(game->ImageP->Picture().Empty());

    // "выбрать" with no question chosen: only its click.
    m_sound.Played.clear();
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QVERIFY(game->QuestionMode());
    QVERIFY(!game->QuestionsPanel->Rolled());
    QCOMPARE(m_sound.Played, (std::vector<const void*>{platform::LockResource(ClickSound)}));

    // A used question is shown and refused; it stays selected, and "выбрать" then does nothing.
    ClickItem(questions, IndexOf(questions, first));
    QCOMPARE(game->StatusText(), QStringLiteral("Вы уже ответили на этот вопрос, выберите другой."));
    QCOMPARE(game->CurrentQuestion(), -1);
    QCOMPARE(questions->ItemIndex(), IndexOf(questions, first));
    QCOMPARE(game->QuestionText(), questions->Strings(IndexOf(questions, first)));
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QVERIFY(game->QuestionMode());
    Shot("used_items");

    // A used answer: refused with a chosen question, and it never stays selected.
    const std::int32_t second = Number(questions, IndexOf(questions, first) == 0 ? 1 : 0);
    ClickItem(questions, IndexOf(questions, second));
    QCOMPARE(game->CurrentQuestion(), second);
    QTest::mouseDClick(questions, Qt::LeftButton, {},
                       questions->ClientArea().topLeft() + questions->ItemRect(IndexOf(questions, second)).center());
    QVERIFY(!game->QuestionMode());
    ClickItem(answers, right);
    QCOMPARE(game->StatusText(), QStringLiteral("Этот ответ уже использован, выберите другой"));
    QCOMPARE(answers->ItemIndex(), -1);
    // Judging with no answer selected.
    m_sound.Played.clear();
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QCOMPARE(game->StatusText(), QStringLiteral("Необходимо выбрать ответ"));
    QCOMPARE(m_sound.Count(TrueSound) + m_sound.Count(FalseSound), 0);
    // A double click on the right answer judges it.
    const int secondAnswer = IndexOf(answers, second);
    answers->SetTopIndex(secondAnswer);
    QTest::mouseDClick(answers, Qt::LeftButton, {},
                       answers->ClientArea().topLeft() + answers->ItemRect(secondAnswer).center());
    QCOMPARE(game->Statistik()->CurTrue, 2);
    QVERIFY(game->QuestionMode());

    // The rest of the set, one question after another.
    for (int i = 0; i < 20; ++i) {
        const std::int32_t number = game->Questions()[i].Number;
        if (!questions->ItemEnabled(IndexOf(questions, number))) {
            continue;
        }
        Answer(number, number);
        if (game->Statistik()->CurTrue == 19) {
            Shot("nineteen");
        }
    }
    QCOMPARE(game->Statistik()->CurTrue, 20);
    QCOMPARE(game->Statistik()->CurFalse, 2);
    QVERIFY(game->AllAnswered());
    QCOMPARE(game->QuestionText(), AllAnsweredQuestion);
    QCOMPARE(game->StatusText(), Congratulation);
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("20"));
    QCOMPARE(game->GlobalTrueAnsE->Caption(), QStringLiteral("20"));
    for (int i = 0; i < 20; ++i) {
        QVERIFY(!questions->ItemEnabled(i));
        QVERIFY(!answers->ItemEnabled(i));
    }
    Shot("all_answered");

    // No question can be chosen any more, by mouse or keys.
    ClickItem(questions, 5);
    QTest::keyClick(questions, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(game->CurrentQuestion(), -1);
    QCOMPARE(game->QuestionText(), AllAnsweredQuestion);
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::rightAnswerMarksTheChosenQuestion()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    ui::TSeSkinListBox* questions = game->QuestListBox;
    // The right arrow moves the selection to the second question without choosing it.
    const std::int32_t chosen = game->CurrentQuestion();
    QTest::keyClick(questions, Qt::Key_Right);
    QCoreApplication::processEvents();
    QCOMPARE(questions->ItemIndex(), 1);
    QCOMPARE(game->CurrentQuestion(), chosen);

    QTest::mouseClick(game->HintButton, Qt::LeftButton);
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QCOMPARE(game->Statistik()->CurTrue, 1);
    // The question answered is the one marked used, not the one the arrow moved to.
    QVERIFY(!questions->ItemEnabled(0));
    QVERIFY(questions->ItemEnabled(1));
    QVERIFY(!game->AnswListBox->ItemEnabled(IndexOf(game->AnswListBox, chosen)));
}

void TestGameForm::modeSwitchesByCaptionButtons()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);

    // With a question chosen: the answers panel's roll button opens the answers (state A).
    m_sound.Played.clear();
    QTest::mouseClick(game->AnswersPanel->RollButton(), Qt::LeftButton);
    QVERIFY(!game->QuestionMode());
    QVERIFY(game->QuestionsPanel->Rolled());
    QCOMPARE(game->AnswersPanel->geometry(), QRect(7, 88, 532, 446));
    QCOMPARE(game->StatusText(), ChooseAnswer);
    QCOMPARE(m_sound.Count(SignalSound), 1);
    QVERIFY(!game->TransitionList.TransitionAt(TGameForm::trListPush)->Prepared());

    // The questions panel's roll button brings the questions back.
    QTest::mouseClick(game->QuestionsPanel->RollButton(), Qt::LeftButton);
    QVERIFY(game->QuestionMode());
    QVERIFY(!game->QuestionsPanel->Rolled());
    QCOMPARE(game->AnswersPanel->geometry(), QRect(7, 512, 532, 22));
    QCOMPARE(game->StatusText(), Choose);
    QCOMPARE(game->SelectButton->Caption(), QStringLiteral("выбрать"));

    // Without a chosen question the answers open, but answer mode is refused (state A').
    const std::int32_t first = game->CurrentQuestion();
    Answer(first, first);
    QCOMPARE(game->CurrentQuestion(), -1);
    QTest::mouseClick(game->QuestionsPanel->RollButton(), Qt::LeftButton);
    QVERIFY(game->QuestionsPanel->Rolled());
    QVERIFY(!game->AnswersPanel->Rolled());
    QVERIFY(game->QuestionMode());
    QCOMPARE(game->SelectButton->Caption(), QStringLiteral("выбрать"));
    QCOMPARE(game->StatusText(), ChooseAnswer);
    // Pressing an answer tells the player to choose a question first; "выбрать" changes nothing.
    ClickItem(game->AnswListBox, 0);
    QCOMPARE(game->StatusText(), QStringLiteral("Сначала выберите вопрос"));
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QVERIFY(game->QuestionsPanel->Rolled());
    QVERIFY(game->QuestionMode());

    // The collapsed question list still has the focus: an arrow key chooses a question in answer
    // layout, and the status asks for its answer.
    game->QuestListBox->setFocus();
    QTest::keyClick(game->QuestListBox, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(game->QuestListBox->ItemIndex(), 0);
    QCOMPARE(game->CurrentQuestion(), Number(game->QuestListBox, 0) == first ? -1 : Number(game->QuestListBox, 0));

    // The answers panel's roll button goes back to the questions.
    QTest::mouseClick(game->AnswersPanel->RollButton(), Qt::LeftButton);
    QVERIFY(!game->QuestionsPanel->Rolled());
    QVERIFY(game->AnswersPanel->Rolled());
    QVERIFY(game->QuestionMode());
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::hint()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    const std::int32_t first = game->CurrentQuestion();

    // In question mode the hint opens the answers with the right one selected.
    m_sound.Played.clear();
    QTest::mouseClick(game->HintButton, Qt::LeftButton);
    QCOMPARE(m_sound.Count(ClickSound), 1);
    QVERIFY(!game->QuestionMode());
    QCOMPARE(game->AnswListBox->ItemIndex(), IndexOf(game->AnswListBox, first));
    QCOMPARE(game->Statistik()->CurTrue, 0);
    // In answer mode it selects it again, and the mode stays.
    game->AnswListBox->SetItemIndex(-1);
    QTest::mouseClick(game->HintButton, Qt::LeftButton);
    QVERIFY(!game->QuestionMode());
    QCOMPARE(game->AnswListBox->ItemIndex(), IndexOf(game->AnswListBox, first));
    Shot("hint");
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    QCOMPARE(game->Statistik()->CurTrue, 1);
    QCOMPARE(game->Statistik()->CurFalse, 0);

    // With no question chosen the answer list loses its selection and nothing is counted.
    game->AnswListBox->SetItemIndex(3);
    QTest::mouseClick(game->HintButton, Qt::LeftButton);
    QCOMPARE(game->AnswListBox->ItemIndex(), -1);
    QVERIFY(game->QuestionMode());
    QCOMPARE(game->Statistik()->CurTrue, 1);
    QCOMPARE(game->FindAnswerIndex(-1), -1);
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::changeQuestions_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("signalCount");
    QTest::newRow("question mode") << "questions" << QStringList{Changing, Choose} << 2;
    QTest::newRow("answer mode") << "answers" << QStringList{Changing, Choose, Changing, Choose} << 4;
    QTest::newRow("all answered") << "all answered" << QStringList{Congratulation, Choose} << 3;
}

void TestGameForm::changeQuestions()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, texts);
    QFETCH(int, signalCount);
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    if (mode == "answers") {
        QTest::mouseClick(game->SelectButton, Qt::LeftButton);
        QVERIFY(!game->QuestionMode());
    } else if (mode == "all answered") {
        for (int i = 0; i < 20; ++i) {
            Answer(game->Questions()[i].Number, game->Questions()[i].Number);
        }
        QVERIFY(game->AllAnswered());
    }
    // The status line is lit now (or unlit for the first set's first text); the light runs anyway.
    const std::array<TEntry, SetSize> before = game->Questions();
    const std::int32_t totalTrue = game->Statistik()->TotalTrue;

    TStatusRecorder recorder(game->StatusTO);
    m_sound.Played.clear();
    QTest::mouseClick(game->ChangeQuestButton, Qt::LeftButton);
    QCOMPARE(recorder.Texts, texts);
    QCOMPARE(m_sound.Count(SignalSound), signalCount);
    QCOMPARE(m_sound.Count(ClickSound), 1);

    // A new set: counters of the set at 0, every item open, question mode, the first question shown.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        differs = differs || game->Questions()[i].Number != before[i].Number;
        QCOMPARE(game->Questions()[i].Number, game->Answers()[i].Number);
        QVERIFY(game->QuestListBox->ItemEnabled(i));
        QVERIFY(game->AnswListBox->ItemEnabled(i));
    }
    QVERIFY(differs);
    QVERIFY(!game->AllAnswered());
    QVERIFY(game->QuestionMode());
    QVERIFY(!game->QuestionsPanel->Rolled());
    QVERIFY(game->AnswersPanel->Rolled());
    QCOMPARE(game->QuestListBox->ItemIndex(), 0);
    QCOMPARE(game->AnswListBox->ItemIndex(), 0);
    QCOMPARE(game->CurrentQuestion(), game->Questions()[0].Number);
    QCOMPARE(game->QuestionText(), game->QuestListBox->Strings(0));
    QCOMPARE(game->StatusText(), Choose);
    QCOMPARE(game->Statistik()->CurTrue, 0);
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("0"));
    QCOMPARE(game->Statistik()->TotalTrue, totalTrue);
    QCOMPARE(Stored(1, "TrueAnswersCount"), totalTrue);
    QVERIFY(!game->TransitionList.TransitionAt(TGameForm::trNewSetBlend)->Prepared());
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::backAndTotals()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    const std::int32_t first = game->CurrentQuestion();
    Answer(first, first);
    // A wrong answer: an open one that belongs to another question.
    Answer(game->Questions()[1].Number, game->Questions()[2].Number);
    QCOMPARE(game->Statistik()->CurTrue, 1);
    QCOMPARE(game->Statistik()->CurFalse, 1);
    // Nothing stored before a new set or the screen's end.
    QCOMPARE(Stored(1, "TrueAnswersCount"), -1);

    m_sound.Played.clear();
    m_form->Navigations.clear();
    QTest::mouseClick(game->BackButton, Qt::LeftButton);
    QCOMPARE(m_sound.Played, (std::vector<const void*>{platform::LockResource(ClickSound)}));
    // Posted: the screen is still there until the loop runs.
    QVERIFY(m_game);
    QCoreApplication::processEvents();
    QCOMPARE(m_form->Navigations, (TNavigations{{1, 0}}));
    QVERIFY(qobject_cast<TChoiceForm*>(m_form->FormContainer->ActiveForm()) != nullptr);
    QCOMPARE(m_form->AboutButton->parentWidget(), m_form->FormContainer->ActiveForm());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_game);
    QCOMPARE(Stored(1, "TrueAnswersCount"), 1);
    QCOMPARE(Stored(1, "FalseAnswersCount"), 1);

    // The next game of the topic starts from the stored totals.
    game = OpenGame(1);
    QVERIFY(game != nullptr);
    QCOMPARE(game->GlobalTrueAnsE->Caption(), QStringLiteral("1"));
    QCOMPARE(game->GlobalFalseAnsE->Caption(), QStringLiteral("1"));
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("0"));
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::resetDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("reset");
    QTest::newRow("да") << "OkButton" << true;
    QTest::newRow("нет") << "NoButton" << false;
}

void TestGameForm::resetDialog()
{
    QFETCH(QString, button);
    QFETCH(bool, reset);
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    const std::int32_t first = game->CurrentQuestion();
    Answer(first, first);
    Answer(game->Questions()[1].Number, game->Questions()[2].Number);
    // A new set stores the totals 1 and 1; then one more right answer in this set.
    QTest::mouseClick(game->ChangeQuestButton, Qt::LeftButton);
    Answer(game->Questions()[0].Number, game->Questions()[0].Number);
    QCOMPARE(Stored(1, "TrueAnswersCount"), 1);

    QString question;
    QTimer::singleShot(0, this, [&question, button] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        if (auto* label = dialog->findChild<ui::TLabel*>(QStringLiteral("MainLabel"))) {
            question = label->Caption();
        }
        QTest::mouseClick(dialog->findChild<ui::TSeSkinButton*>(button), Qt::LeftButton);
    });
    m_sound.Played.clear();
    game->CleanStatistikButton->PerformClick();
    QCOMPARE(question, QStringLiteral("Вы хотите обнулить статистику?"));
    QVERIFY(m_sound.Played.empty());
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("1"));
    QCOMPARE(game->CurFalseAnsE->Caption(), QStringLiteral("0"));
    QCOMPARE(game->GlobalTrueAnsE->Caption(), reset ? QStringLiteral("0") : QStringLiteral("2"));
    QCOMPARE(game->GlobalFalseAnsE->Caption(), reset ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(Stored(1, "TrueAnswersCount"), reset ? 0 : 1);
    QCOMPARE(Stored(1, "FalseAnswersCount"), reset ? 0 : 1);
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::statusLight()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    game->StatusTimer->SetInterval(400);
    const QColor navy(0, 0, 128);
    const auto lit = [game] {
        return game->StatusBackground->BrushStyle() == ui::TBrushStyle::bsSolid && game->StatusTimer->Enabled();
    };

    // The text already held: nothing at all.
    game->SetStatusText(Choose);
    QVERIFY(m_sound.Played.empty());
    QVERIFY(!lit());

    // unlit -> lit with a new text.
    QElapsedTimer clock;
    clock.start();
    game->SetStatusText(QStringLiteral("первый"));
    QCOMPARE(m_sound.Count(SignalSound), 1);
    QVERIFY(lit());
    QCOMPARE(game->StatusBackground->BrushColor(), QColor(241, 244, 255));
    QCOMPARE(game->StatusTO->FontColor(), navy);
    QCOMPARE(game->StatusTO->Text(), QStringLiteral("первый"));

    // lit -> lit: a second text restarts the light.
    QTest::qWait(200);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    game->SetStatusText(QStringLiteral("второй"));
    QCOMPARE(m_sound.Count(SignalSound), 2);
    // The same text again neither sounds nor restarts.
    game->SetStatusText(QStringLiteral("второй"));
    QCOMPARE(m_sound.Count(SignalSound), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!lit(), 5000);
    QVERIFY(sinceSecond.elapsed() >= 400);
    QVERIFY(clock.elapsed() >= 600);
    // lit -> unlit: clear brush, black text, timer stopped.
    QCOMPARE(game->StatusBackground->BrushStyle(), ui::TBrushStyle::bsClear);
    QCOMPARE(game->StatusTO->FontColor(), QColor(Qt::black));
    QVERIFY(!game->StatusTimer->Enabled());
    QCOMPARE(game->StatusTO->Text(), QStringLiteral("второй"));

    // A long text is wrapped at Arial −16 to 207 pixels and fitted by the view.
    const QString longText = QStringLiteral("Этот ответ уже использован, выберите другой");
    game->SetStatusText(longText);
    QVERIFY(game->StatusTO->Text().contains(QStringLiteral("\r\n")));
    QCOMPARE(QString(game->StatusTO->Text()).remove(QStringLiteral("\r\n")), longText);
    QCOMPARE(game->StatusText(), longText);
    Shot("status_lit");
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::updateViewMasks()
{
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    const QString question = game->QuestionTO->Text();
    const QString counter = game->CurFalseAnsE->Caption();

    // One wrong answer to have a counter that is not 0.
    QTest::mouseClick(game->SelectButton, Qt::LeftButton);
    const int wrong = (game->AnswListBox->ItemIndex() + 1) % 20 == IndexOf(game->AnswListBox, game->CurrentQuestion())
                          ? (game->AnswListBox->ItemIndex() + 2) % 20
                          : (game->AnswListBox->ItemIndex() + 1) % 20;
    game->AnswListBox->SetItemIndex(wrong);
    game->CheckAnswer();
    QCOMPARE(game->CurFalseAnsE->Caption(), QStringLiteral("1"));

    // Mask 0 redraws nothing; all three bits the question, the status and the counters.
    game->CurFalseAnsE->SetCaption(counter);
    game->QuestionTO->SetText(QString());
    game->StatusTO->SetText(QString());
    game->UpdateView(0);
    QCOMPARE(game->QuestionTO->Text(), QString());
    QCOMPARE(game->CurFalseAnsE->Caption(), counter);
    game->UpdateView(TGameForm::uvQuestion | TGameForm::uvStatus | TGameForm::uvCounters);
    QCOMPARE(game->QuestionTO->Text(), question);
    QCOMPARE(game->StatusTO->Text(), game->StatusText());
    QCOMPARE(game->CurFalseAnsE->Caption(), QStringLiteral("1"));

    // The long question is wrapped at Comic Sans MS −16 to 222 pixels.
    const int index = IndexOf(game->QuestListBox, 3);
    game->SetQuestionText(game->QuestListBox->Strings(index));
    QVERIFY(game->QuestionTO->Text().count(QStringLiteral("\r\n")) >= 2);
    QCOMPARE(game->QuestionText(), game->QuestListBox->Strings(index));
    // The same text again does not redraw.
    game->QuestionTO->SetText(QString());
    game->SetQuestionText(game->QuestListBox->Strings(index));
    QCOMPARE(game->QuestionTO->Text(), QString());
}

void TestGameForm::topicOfExactlyTwenty()
{
    TGameForm* game = OpenGame(2);
    QVERIFY(game != nullptr);
    QCOMPARE(game->QuestCountL->Caption(), QStringLiteral("20"));
    for (int round = 0; round < 3; ++round) {
        std::set<std::int32_t> numbers;
        for (int i = 0; i < 20; ++i) {
            numbers.insert(game->Questions()[i].Number);
            QCOMPARE(game->Questions()[i].Number, game->Answers()[i].Number);
        }
        QCOMPARE(numbers.size(), std::size_t(20));
        QCOMPARE(*numbers.rbegin(), 19);
        QTest::mouseClick(game->ChangeQuestButton, Qt::LeftButton);
    }
    QVERIFY(m_errors.isEmpty());
}

void TestGameForm::unplayableTopics_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("media");
    QTest::addColumn<QString>("error");
    QTest::newRow("19 entries") << 3 << true << "Part 3 has 19 entries, but a game needs at least 20!";
    QTest::newRow("count 2147483647") << 4 << true
                                      << "Part 4 has 2147483647 entries, more than the 1000000 a game can take!";
    QTest::newRow("count 1000001") << 5 << true << "Part 5 has 1000001 entries, more than the 1000000 a game can take!";
    QTest::newRow("no data files") << 6 << true << "Can't find data files for 6 part!";
    QTest::newRow("no media library") << 1 << false << "Resource arrow not found.";
}

void TestGameForm::unplayableTopics()
{
    QFETCH(int, part);
    QFETCH(bool, media);
    QFETCH(QString, error);
    m_form.reset(CreateForm<TRecordingMainForm>(nullptr));
    m_form->show();
    ui::PostMessage(m_form.get(), ui::WM_NAVIGATE, ui::navChoice, 0);
    QCoreApplication::processEvents();
    auto* choice = qobject_cast<TChoiceForm*>(m_form->FormContainer->ActiveForm());
    QVERIFY(choice != nullptr);

    const platform::HMODULE library = MediaLib;
    if (!media) {
        MediaLib = nullptr;
    }
    ui::PostMessage(m_form.get(), ui::WM_NAVIGATE, ui::navGame, part);
    QCoreApplication::processEvents();
    MediaLib = library;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(m_errors, QStringList{error});
    QCOMPARE(m_form->FormContainer->ActiveForm(), choice);
    QCOMPARE(m_form->CurrentForm.data(), choice);
    QVERIFY(choice->isVisible());
    QCOMPARE(m_form->AboutButton->parentWidget(), choice);
    QCOMPARE(m_form->FSButton->parentWidget(), choice);
    QVERIFY(m_form->FormContainer->findChildren<TGameForm*>().isEmpty());
    // Nothing was stored for a topic that never started.
    QCOMPARE(Stored(part, "TrueAnswersCount"), -1);

    // The topic choice still works: a playable topic opens.
    ui::PostMessage(m_form.get(), ui::WM_NAVIGATE, ui::navGame, 1);
    QCoreApplication::processEvents();
    QVERIFY(qobject_cast<TGameForm*>(m_form->FormContainer->ActiveForm()) != nullptr);
}

void TestGameForm::changeQuestionsStoreFails_data()
{
    QTest::addColumn<bool>("answerMode");
    QTest::newRow("question mode") << false;
    QTest::newRow("answer mode") << true;
}

// The totals cannot be stored when a new set is asked for: after the error the set goes on as it
// was, and its answers reach the settings store with the next set that can be stored.
void TestGameForm::changeQuestionsStoreFails()
{
    QFETCH(bool, answerMode);
    TGameForm* game = OpenGame(1);
    QVERIFY(game != nullptr);
    const std::int32_t first = game->CurrentQuestion();
    Answer(first, first);
    // A wrong answer leaves the answer mode on.
    Answer(game->Questions()[1].Number, game->Questions()[2].Number);
    if (!answerMode) {
        game->QuestionsPanel->SetRolled(false);
    }
    QCOMPARE(game->QuestionMode(), !answerMode);
    const std::array<TEntry, SetSize> before = game->Questions();

    // A folder where the settings file goes.
    const QString hive = QString::fromStdString(platform::hivePath());
    QVERIFY(QDir().mkpath(hive));
    QTest::mouseClick(game->ChangeQuestButton, Qt::LeftButton);
    QCOMPARE(m_errors, QStringList{QStringLiteral("Failed to set data for 'TrueAnswersCount'")});
    QVERIFY(!game->TransitionList.TransitionAt(TGameForm::trNewSetBlend)->Prepared());

    // The same set with its marks and counters, shown as held, and a status line that asks on.
    QCOMPARE(game->Statistik()->CurTrue, 1);
    QCOMPARE(game->Statistik()->CurFalse, 1);
    for (ui::TLabel* counter : {game->CurTrueAnsE, game->CurFalseAnsE, game->GlobalTrueAnsE, game->GlobalFalseAnsE}) {
        QCOMPARE(counter->Caption(), QStringLiteral("1"));
    }
    for (int i = 0; i < SetSize; ++i) {
        QCOMPARE(game->Questions()[i].Number, before[i].Number);
    }
    QVERIFY(!game->QuestListBox->ItemEnabled(IndexOf(game->QuestListBox, first)));
    QVERIFY(game->QuestionMode());
    QCOMPARE(game->StatusText(), Choose);
    QCOMPARE(game->StatusTO->Text(), Choose);

    // The set can still be played to its end.
    for (int i = 1; i < SetSize; ++i) {
        Answer(game->Questions()[i].Number, game->Questions()[i].Number);
    }
    QVERIFY(game->AllAnswered());
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("20"));

    QVERIFY(QDir(hive).removeRecursively());
    QTest::mouseClick(game->ChangeQuestButton, Qt::LeftButton);
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(Stored(1, "TrueAnswersCount"), 20);
    QCOMPARE(Stored(1, "FalseAnswersCount"), 1);
    QCOMPARE(game->CurTrueAnsE->Caption(), QStringLiteral("0"));
    QCOMPARE(game->StatusText(), Choose);
}

void TestGameForm::longQuestion()
{
    TGameForm* game = OpenGame(2);
    QVERIFY(game != nullptr);
    const int shortPieces = PiecesDrawn(game);
    game = OpenGame(7);
    QVERIFY(game != nullptr);
    QVERIFY(m_errors.isEmpty());
    ui::TSeSkinListBox* questions = game->QuestListBox;
    const int longIndex = IndexOf(questions, 7);
    const QString longText = questions->Strings(longIndex);
    QVERIFY(longText.size() > 200'000);
    const int shortIndex = longIndex == 0 ? 1 : 0;

    // Clicked at its top: the long question is chosen, and shown wrapped as the question view wraps.
    const auto click = [questions](int index) {
        questions->SetTopIndex(index);
        const QPoint top = questions->ItemRect(index).topLeft() + QPoint(100, 5);
        QTest::mouseClick(questions, Qt::LeftButton, {}, questions->ClientArea().topLeft() + top);
        QCoreApplication::processEvents();
    };
    click(longIndex);
    QCOMPARE(game->QuestionText(), longText);
    QString expected = longText;
    ui::TCanvas canvas;
    canvas.Font = game->QuestionLabel->font();
    game::WrapText(canvas, game->QuestionLabel->rect(), expected);
    QCOMPARE(game->QuestionTO->Text(), expected);
    const fittest::TLiteralFit fit =
        fittest::LiteralFit(game->QuestionTO->font(), game->QuestionTO->size(), 0, expected);
    QCOMPARE(game->QuestionTO->CanvasFont().pixelSize(), fit.Font.pixelSize());
    QCOMPARE(game->QuestionTO->TextLeft, fit.TextLeft);
    QCOMPARE(game->QuestionTO->TextTop, fit.TextTop);
    // Thousands of lines in the list and in the question view, of which a screenful shows.
    QVERIFY2(PiecesDrawn(game) <= shortPieces + 150, qPrintable(QString::number(PiecesDrawn(game))));

    // Chosen again after another, it is not wrapped again.
    const QString shown = game->QuestionTO->Text();
    click(shortIndex);
    QCOMPARE(game->CurrentQuestion(), Number(questions, shortIndex));
    click(longIndex);
    QCOMPARE(game->CurrentQuestion(), 7);
    QVERIFY(game->QuestionTO->Text().constData() == shown.constData());
    QCOMPARE(game->QuestionTO->TextTop, fit.TextTop);
    QVERIFY(PiecesDrawn(game) <= shortPieces + 150);
    QVERIFY(m_errors.isEmpty());
}

int main(int argc, char** argv)
{
    // The screens rely on the program's application object: its error policy and cursor table.
    ui::TApplication app(argc, argv);
    TestGameForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_gameform.moc"
