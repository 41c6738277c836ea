// The game screen made and freed, its buttons, and the set played: topic loaded, set drawn, answer judged.

#include "game/GameFormUnit.h"

#include "game/ListItems.h"
#include "game/MainFormUnit.h"
#include "game/WrapText.h"
#include "game/shared/globals.h"
#include "platform/codepage/codepage.h"
#include "platform/images/images.h"
#include "quizdata/partnames.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/picture.h"
#include "ui/controls/shape.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinpanel.h"
#include "ui/text/text.h"

#include <QPainter>
#include <QThread>

#include <cmath>

namespace {

// Label2 is shown in this color only while a right answer is handled; CheckAnswer sets it back to
// black at the end.
const QColor StatusRed(255, 0, 0);

// One row of the button table. Every button shares top 543 and height 41.
struct TButtonLayout
{
    const char* Name;
    int Left;
    int Width;
    const char* Caption;
};

// The lists' items carry their entry for whoever needs its identity; nothing changes it through them.
void* ItemObject(const TEntry& entry)
{
    return const_cast<TEntry*>(&entry);
}

} // namespace

// Only builds the controls; data, images and statistics come in FormCreate. TransitionAt looks the
// transitions up by position, so they must be added in the order of trListPush, trBackgroundCover
// and trNewSetBlend.
TGameForm::TGameForm(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("GameForm"));
    SetBorderStyle(bsNone);
    setFont(ui::MakeFont(QStringLiteral("MS Sans Serif"), -11));

    Image = new ui::TImage(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->SetCursorNumber(ui::crArrow20);

    PartLabel = new ui::TLabel(this);
    PartLabel->setObjectName(QStringLiteral("PartLabel"));
    PartLabel->SetAutoSize(false);
    PartLabel->setGeometry(0, 8, 800, 45);
    PartLabel->SetAlignment(ui::TAlignment::taCenter);
    PartLabel->setFont(ui::MakeFont(QStringLiteral("Comic Sans MS"), -32));
    PartLabel->SetFontColor(Qt::black);
    PartLabel->SetCursorNumber(ui::crArrow20);

    CreateListPanels();
    CreateInformPanel();
    CreateButtons();

    TransitionList.Add(std::make_unique<TPushTransition>(700));
    TransitionList.Add(std::make_unique<TBlendTransition>(1000));
    TransitionList.Add(std::make_unique<TBlendTransition>(700));
}

// The members that FormCreate filled are released by FormDestroy.
TGameForm::~TGameForm()
{
    FormDestroy();
}

// Row i of the table becomes made[i], and rows 0 to 3 are assigned to the members by position.
// Reordering the table would swap which member holds which button.
void TGameForm::CreateButtons()
{
    const TButtonLayout buttons[] = {
        {"BackButton", 8, 105, "назад"},
        {"ChangeQuestButton", 144, 185, "сменить вопросы"},
        {"HintButton", 551, 105, "подсказка"},
        {"SelectButton", 688, 105, "выбрать"},
    };
    ui::TSeSkinButton* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto* button = new ui::TSeSkinButton(this);
        button->setObjectName(QString::fromLatin1(buttons[i].Name));
        button->SetSkinEngine(MainForm ? MainForm->SeSkinEngine : nullptr);
        button->setGeometry(buttons[i].Left, 543, buttons[i].Width, 41);
        button->setFont(ui::MakeFont(QStringLiteral("MS Sans Serif"), -11));
        button->SetFontColor(Qt::black);
        button->SetCaption(QString::fromUtf8(buttons[i].Caption));
        ui::ApplyCursor(button, ui::crHand21);
        // Every button's hover, not only the back button's, plays the hover sound.
        button->OnMouseEnter = [this](QObject* sender) { BackButtonMouseEnter(sender); };
        made[i] = button;
    }
    BackButton = made[0];
    ChangeQuestButton = made[1];
    HintButton = made[2];
    SelectButton = made[3];
    BackButton->OnClick = [this](QObject* sender) { BackButtonClick(sender); };
    ChangeQuestButton->OnClick = [this](QObject* sender) { ChangeQuestButtonClick(sender); };
    HintButton->OnClick = [this](QObject* sender) { HintButtonClick(sender); };
    SelectButton->OnClick = [this](QObject* sender) { SelectButtonClick(sender); };
}

// Restores the start state and loads what the screen needs: the background from MainForm when it
// exists, the book from ExePath + "Data/", the list marks and the two answer pictures from
// MediaLib, and fresh statistics. FCreated is set last, so a load that throws leaves Created()
// false.
void TGameForm::FormCreate()
{
    FPart = 0;
    // The form paints no background of its own: only its controls paint the screen.
    setAutoFillBackground(false);
    if (MainForm) {
        Image->Picture().SetGraphic(MainForm->Background, ui::TGraphicKind::Jpeg);
    }
    FBook = std::make_unique<TBook>(ExePath + "Data/");
    ArrowBmp = platform::LoadBitmapResource(MediaLib, "arrow");
    Arrow2Bmp = platform::LoadBitmapResource(MediaLib, "arrow2");
    CheckBoxBmp = platform::LoadBitmapResource(MediaLib, "CheckBox");
    TrueAnswerPic = std::make_unique<ui::TPicture>();
    TrueAnswerPic->SetGraphic(platform::LoadBitmapResource(MediaLib, "TrueAnswer"));
    FalseAnswerPic = std::make_unique<ui::TPicture>();
    FalseAnswerPic->SetGraphic(platform::LoadBitmapResource(MediaLib, "FalseAnswer"));
    FStatistik = std::make_unique<TStatistik>();
    SetClientWidth(800);
    SetClientHeight(600);
    FCreated = true;
}

void TGameForm::FormDestroy()
{
    Image->Picture().Clear();
    FBook.reset();
    ArrowBmp = QImage();
    Arrow2Bmp = QImage();
    // Storing the totals reports its own failure; the screen goes all the same.
    FStatistik.reset();
    CheckBoxBmp = QImage();
    TrueAnswerPic.reset();
    FalseAnswerPic.reset();
}

// Keeps the background image covering the whole form at any size.
void TGameForm::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    Image->setGeometry(rect());
}

// The book loads the topic before anything else changes. PartNames.at throws std::out_of_range for
// a part with no name. The status line is then reset to its plain look with the prompt to choose a
// question.
void TGameForm::StartPart(std::int32_t n)
{
    FPart = n;
    FBook->LoadPart(FPart);
    PartLabel->SetCaption(platform::FromCp1251(PartNames.at(static_cast<std::size_t>(FPart))));
    NewRound();
    QuestCountL->SetCaption(QString::number(FBook->Count()));
    StatusBackground->SetBrushStyle(ui::TBrushStyle::bsClear);
    FStatusText = QStringLiteral("Выберите вопрос");
    UpdateView(uvStatus);
}

// Fills the question list in the set's order and the answer list through AnswerAt, with each item
// carrying its entry. It then shows the used marks and returns to question mode with item 0 chosen
// and both lists on their first item. This way Select can switch to answers at once.
void TGameForm::NewRound()
{
    // Before the totals are stored: a topic no set can be drawn from changes nothing.
    TQuestionSet::CheckEntryCount(FPart, FBook->Count());
    FStatistik->SetPart(FPart);
    FQuestionText.clear();
    FSet.Draw(*FBook, FPart);

    QuestListBox->Clear();
    for (const TEntry& question : FSet.Questions()) {
        QuestListBox->AddObject(platform::FromCp1251(question.Text), ItemObject(question));
    }
    AnswListBox->Clear();
    for (int i = 0; i < SetSize; ++i) {
        const TEntry& answer = FSet.AnswerAt(i);
        AnswListBox->AddObject(platform::FromCp1251(answer.Text), ItemObject(answer));
    }
    ShowUsed();

    AnswersPanel->SetRolled(true);
    SetQuestionMode(true);
    QuestListBox->SetItemIndex(0);
    SetQuestionText(QuestListBox->Strings(0));
    FSet.ChooseQuestion(0);
    AnswListBox->SetItemIndex(0);
    UpdateView(uvCounters);
}

// Disabled items are drawn by ListItems.cpp with the check-box mark and the used fill.
void TGameForm::ShowUsed()
{
    for (int i = 0; i < FSet.Count(); ++i) {
        QuestListBox->SetItemEnabled(i, !FSet.QuestionUsed(i));
        AnswListBox->SetItemEnabled(i, !FSet.AnswerUsed(i));
    }
}

int TGameForm::FindAnswerIndex(std::int32_t n) const
{
    return FSet.FindAnswerIndex(n);
}

// Needs both a chosen question and a selected answer, and asks for whichever is missing. A right
// answer plays its sound, counts, marks the chosen pair used and flashes the right picture. It
// then reopens the questions panel, which returns to question mode, and clears both selections and
// the choice. A wrong answer stays in answer mode and only refreshes the counters.
void TGameForm::CheckAnswer()
{
    if (FSet.CurrentQuestion() == -1) {
        SetStatusText(QStringLiteral("Сначала выберите вопрос"));
        return;
    }
    const int answer = AnswListBox->ItemIndex();
    if (answer == -1) {
        SetStatusText(QStringLiteral("Необходимо выбрать ответ"));
        return;
    }
    if (FSet.IsRightAnswer(answer)) {
        PlayWaveResource(TrueSound);
        Label2->SetFontColor(StatusRed);
        FStatistik->AddTrueAnswer();
        FSet.CountRightAnswers(FStatistik->CurTrue);
        // The chosen question is the one answered, wherever the left and right arrows, which choose
        // nothing, have moved the question list's selection since.
        FSet.MarkChosenUsed();
        ShowUsed();
        AnswerFlash(*TrueAnswerPic);
        QuestionsPanel->SetRolled(false);
        QuestListBox->SetItemIndex(-1);
        AnswListBox->SetItemIndex(-1);
        FSet.ClearChoice();
        SetQuestionText(QStringLiteral("Выберите вопрос"));
        Label2->SetFontColor(Qt::black);
    } else {
        PlayWaveResource(FalseSound);
        FStatistik->AddFalseAnswer();
        AnswerFlash(*FalseAnswerPic);
        UpdateView(uvCounters);
    }
}

// Without MainForm the picture is swapped in and out with no animation. Each flash is captured
// before the picture changes, so it animates from the old picture to the new. The sleep blocks the
// event loop. For example, a time scale of 0.1 holds for 50 ms, and a negative scale holds for 0.
void TGameForm::AnswerFlash(const ui::TPicture& picture)
{
    TTransitionEffect* flash = MainForm ? MainForm->TransitionList.TransitionAt(TMainForm::trAnswerFlash) : nullptr;
    const QRect area = ImageP->rect();
    if (flash) {
        flash->CaptureArea(ImageP, area);
    }
    ImageP->Picture().Assign(picture);
    if (flash) {
        flash->Animate();
        flash->DropCapture();
    }
    // The picture stays a moment; tests shorten it with the transitions' time scale.
    QThread::msleep(static_cast<unsigned long>(std::lround(500 * std::max(0.0, TTransitionEffect::TimeScale()))));
    if (flash) {
        flash->CaptureArea(ImageP, area);
    }
    ImageP->Picture().Clear();
    if (flash) {
        flash->Animate();
        flash->DropCapture();
    }
}

// In question mode it first rolls the questions panel up, which reaches answer mode only when a
// question is chosen. It then selects the item FindAnswerIndex gives for the current question; -1
// leaves no item selected.
void TGameForm::HintButtonClick(QObject*)
{
    PlayWaveResource(ClickSound);
    if (FQuestionMode) {
        QuestionsPanel->SetRolled(true);
    }
    AnswListBox->SetItemIndex(FindAnswerIndex(FSet.CurrentQuestion()));
}

// Returns to question mode first, so the new set starts with the questions open. The blend
// captures the old question list before NewRound refills it, then fades to the new list.
void TGameForm::ChangeQuestButtonClick(QObject*)
{
    PlayWaveResource(ClickSound);
    SetStatusText(QStringLiteral("Идет смена вопросов..."));
    if (!FQuestionMode) {
        QuestionsPanel->SetRolled(false);
    }
    // Again on purpose: rolling the questions back has just shown "Выберите вопрос", so the message
    // comes back, with its signal and a fresh light, for the fade. When nothing rolled it is shown
    // already, and only the congratulation text of a finished set lights up anew.
    SetStatusText(QStringLiteral("Идет смена вопросов..."));
    TTransitionEffect* blend = TransitionList.TransitionAt(trNewSetBlend);
    blend->CaptureArea(QuestListBox, QuestListBox->rect());
    try {
        NewRound();
    } catch (...) {
        // The set stays as it was and goes on (storing its totals failed, so it was not ended): uncover
        // it and ask on before the error is shown.
        blend->DropCapture();
        UpdateView(uvCounters);
        SetStatusText(QStringLiteral("Выберите вопрос"));
        throw;
    }
    blend->Animate();
    blend->DropCapture();
    SetStatusText(QStringLiteral("Выберите вопрос"));
}

// Only posts the request; MainForm switches screens after this handler has returned.
void TGameForm::BackButtonClick(QObject*)
{
    PlayWaveResource(ClickSound);
    ui::PostMessage(MainForm, ui::WM_NAVIGATE, ui::navChoice, 0);
}

void TGameForm::BackButtonMouseEnter(QObject*)
{
    PlayWaveResource(OverSound);
}

// The three marks go to the drawing by reference; wrapped text is reused from m_wraps.
void TGameForm::QuestListDrawItem(ui::TSeSkinListBox* ListBox, QPainter& Canvas, int Index, const QRect& Rect,
                                  ui::TOwnerDrawState State)
{
    const game::TListMarks marks{ArrowBmp, Arrow2Bmp, CheckBoxBmp};
    game::DrawListItem(ListBox, Canvas, Index, Rect, State, marks, m_wraps);
}

// The item height is the height of the text wrapped in the painter's font to the client width less
// 22 pixels.
void TGameForm::QuestListBoxMeasureItem(ui::TSeSkinListBox* ListBox, QPainter& Canvas, int Index, int& Height)
{
    Height = game::MeasureListItem(ListBox, Canvas, Index, m_wraps);
}

int TGameForm::WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text)
{
    return game::WrapText(canvas, rect, text);
}
