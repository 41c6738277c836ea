// The game screen's information panel: the question view, the status line that lights up for three
// seconds with every new message, and the counters with the reset of the topic's totals.

#include "game/DialogFormUnit.h"
#include "game/GameFormUnit.h"
#include "game/controls/TextOut.h"
#include "game/shared/globals.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/shape.h"
#include "ui/controls/speedbutton.h"
#include "ui/controls/timer.h"
#include "ui/skin/skinpanel.h"
#include "ui/text/text.h"

namespace {

// PanelColor fills both the panel and the status background; Navy colours the panel caption and a
// fresh status message.
const QColor PanelColor(241, 244, 255);
const QColor Navy(0, 0, 128);
const QColor Grey(79, 79, 79);
const QColor WindowText(Qt::black);

// These texts replace whatever is passed in once the question set reports that every question has
// been answered.
const QString AllAnsweredQuestion = QStringLiteral("Вы ответили на все вопросы");
const QString AllAnsweredStatus =
    QStringLiteral("Поздравляем Вы ответили на все вопросы. Попробуйте свои силы в другом разделе.");

// The height goes to MakeFont unchanged, with bold and italic applied on top.
QFont Comic(int height, bool bold = false, bool italic = false)
{
    QFont font = ui::MakeFont(QStringLiteral("Comic Sans MS"), height);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A label of the panel: sized to its caption unless fixed.
ui::TLabel* MakeLabel(QWidget* parent, const char* name, const QRect& bounds, const QString& caption, const QFont& font,
                      const QColor& color, bool autoSize = true)
{
    // Autosize stays off while the bounds, font and caption go in, and is switched to its final
    // value last, so an auto-sized label is fitted once, to its final font and caption.
    auto* label = new ui::TLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetAutoSize(false);
    label->setGeometry(bounds);
    label->setFont(font);
    label->SetFontColor(color);
    label->SetCursorNumber(ui::crArrow20);
    label->SetCaption(caption);
    label->SetAutoSize(autoSize);
    return label;
}

// A right-aligned number of fixed size.
ui::TLabel* MakeCounter(QWidget* parent, const char* name, const QRect& bounds, const QFont& font, const QColor& color)
{
    ui::TLabel* label = MakeLabel(parent, name, bounds, QString(), font, color, false);
    // Counters keep their fixed box and right-align the number in it; UpdateView fills them from
    // FStatistik.
    label->SetAlignment(ui::TAlignment::taRightJustify);
    return label;
}

ui::TBevel* MakeBevel(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* bevel = new ui::TBevel(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setGeometry(bounds);
    bevel->SetStyle(ui::TBevelStyle::bsLowered);
    bevel->SetCursorNumber(ui::crArrow20);
    return bevel;
}

TTextOut* MakeTextOut(QWidget* parent, const char* name, const QRect& bounds, int maxFontSize)
{
    auto* text = new TTextOut(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setGeometry(bounds);
    text->setFont(Comic(-16));
    text->SetFontColor(WindowText);
    text->SetCursorNumber(ui::crArrow20);
    // MaxFontSize is passed through as given: 0 for the question view and 12 for the status view.
    text->MaxFontSize = maxFontSize;
    return text;
}

} // namespace

void TGameForm::CreateInformPanel()
{
    // The panel is a child of the form at its right edge: x 549 plus width 241 ends at 790.
    InformPanel = new ui::TSeSkinPanel(this);
    InformPanel->setObjectName(QStringLiteral("InformPanel"));
    InformPanel->setGeometry(549, 64, 241, 471);
    InformPanel->SetCaption(QStringLiteral("Информация"));
    InformPanel->SetColor(PanelColor);
    InformPanel->SetCaptionFont(ui::MakeFont(QStringLiteral("MS Sans Serif"), -11));
    InformPanel->SetCaptionFontColor(Navy);
    InformPanel->SetBorderWidth(3);
    InformPanel->SetBevelWidth(1);
    InformPanel->SetShowRollButton(true);
    ui::ApplyCursor(InformPanel, ui::crArrow20);
    ui::ApplyCursor(InformPanel->CaptionBar(), ui::crArrow20);
    ui::ApplyCursor(InformPanel->RollButton(), ui::crHand21);
    QWidget* p = InformPanel;

    // Made first, so it lies beneath the bevels and text of the status area; SetStatusText and
    // StatusTimerTimer switch its brush between solid and clear.
    StatusBackground = new ui::TShape(p);
    StatusBackground->setObjectName(QStringLiteral("StatusBackground"));
    StatusBackground->setGeometry(10, 231, 221, 72);
    StatusBackground->SetBrushColor(PanelColor);
    StatusBackground->SetPenStyle(ui::TPenStyle::psClear);
    StatusBackground->SetCursorNumber(ui::crArrow20);

    const QFont heading = Comic(-19);
    const QFont body = Comic(-16);
    const QFont small = Comic(-13, true, true);
    const QFont counter = Comic(-13, true);
    Bevel1 = MakeBevel(p, "Bevel1", QRect(9, 48, 222, 153));
    Label1 = MakeLabel(p, "Label1", QRect(11, 24, 72, 26), QStringLiteral("Вопрос:"), heading, Qt::black);
    Label2 = MakeLabel(p, "Label2", QRect(11, 206, 65, 26), QStringLiteral("Статус:"), heading, Qt::black);
    Bevel2 = MakeBevel(p, "Bevel2", QRect(9, 230, 222, 73));
    Label3 = MakeLabel(p, "Label3", QRect(11, 312, 107, 26), QStringLiteral("Статистика:"), heading, Qt::black);
    Bevel3 = MakeBevel(p, "Bevel3", QRect(9, 336, 221, 122));
    // QuestionTO is the visible question view. QuestionLabel, made next with almost the same
    // bounds, stays hidden and only gives UpdateView the font and width for line breaks.
    QuestionTO = MakeTextOut(p, "QuestionTO", QRect(16, 48, 209, 154), 0);
    QuestionLabel = MakeLabel(p, "QuestionLabel", QRect(10, 49, 222, 152), QString(), body, Qt::black, false);
    QuestionLabel->hide();
    // Hidden in the same way: its Arial font and 207 px width decide where status lines break,
    // while StatusTO, made after it, draws them.
    StatusLabel = MakeLabel(p, "StatusLabel", QRect(9, 234, 207, 74), QString(),
                            ui::MakeFont(QStringLiteral("Arial"), -16), Qt::black, false);
    StatusLabel->hide();
    StatusTO = MakeTextOut(p, "StatusTO", QRect(10, 230, 206, 73), 12);
    Label4 = MakeLabel(p, "Label4", QRect(16, 421, 114, 19), QStringLiteral("за текущую игру:"), small, Grey);
    Label5 = MakeLabel(p, "Label5", QRect(16, 434, 83, 19), QStringLiteral("за все игры:"), small, Grey);
    Label7 = MakeLabel(p, "Label7", QRect(17, 388, 83, 19), QStringLiteral("за все игры:"), small, Grey);
    Label8 = MakeLabel(p, "Label8", QRect(17, 375, 114, 19), QStringLiteral("за текущую игру:"), small, Grey);
    Label9 = MakeLabel(p, "Label9", QRect(13, 404, 182, 23), QStringLiteral("Неправильных ответов:"), body, Qt::black);
    Label10 = MakeLabel(p, "Label10", QRect(13, 358, 167, 23), QStringLiteral("Правильных ответов:"), body, Qt::black);
    CurTrueAnsE = MakeCounter(p, "CurTrueAnsE", QRect(192, 375, 34, 27), counter, Grey);
    CurFalseAnsE = MakeCounter(p, "CurFalseAnsE", QRect(190, 420, 35, 24), counter, Grey);
    GlobalTrueAnsE = MakeCounter(p, "GlobalTrueAnsE", QRect(192, 388, 33, 21), counter, Grey);
    GlobalFalseAnsE = MakeCounter(p, "GlobalFalseAnsE", QRect(192, 434, 33, 34), counter, Grey);

    ImageP = new ui::TImage(p);
    ImageP->setObjectName(QStringLiteral("ImageP"));
    ImageP->setGeometry(9, 229, 224, 75);
    ImageP->SetCursorNumber(ui::crArrow20);

    Label6 = MakeLabel(p, "Label6", QRect(13, 338, 131, 23), QStringLiteral("Вопросов в теме:"), body, Qt::black);
    QuestCountL = MakeCounter(p, "QuestCountL", QRect(194, 338, 31, 24), body, Qt::black);

    CleanStatistikButton = new ui::TSpeedButton(p);
    CleanStatistikButton->setObjectName(QStringLiteral("CleanStatistikButton"));
    CleanStatistikButton->setGeometry(160, 315, 70, 18);
    CleanStatistikButton->SetFlat(true);
    CleanStatistikButton->SetCaption(QStringLiteral("Обнулить"));
    CleanStatistikButton->setFont(Comic(-13));
    CleanStatistikButton->SetFontColor(Grey);
    CleanStatistikButton->SetCursorNumber(ui::crHand21);
    CleanStatistikButton->OnClick = [this](QObject* sender) { CleanStatistikButtonClick(sender); };

    // Owned by the form and disabled until the first status message; 3000 ms is how long a message
    // stays highlighted.
    StatusTimer = new ui::TTimer(this);
    StatusTimer->setObjectName(QStringLiteral("StatusTimer"));
    StatusTimer->SetEnabled(false);
    StatusTimer->SetInterval(3000);
    StatusTimer->SetOnTimer([this](QObject* sender) { StatusTimerTimer(sender); });
}

void TGameForm::SetQuestionText(const QString& text)
{
    // The comparison is with the stored text, which may already be the all-answered text; an equal
    // value changes and repaints nothing.
    if (text == FQuestionText) {
        return;
    }
    // Once every question is answered, any new text is replaced by AllAnsweredQuestion.
    FQuestionText = FSet.AllAnswered() ? AllAnsweredQuestion : text;
    UpdateView(uvQuestion);
}

void TGameForm::SetStatusText(const QString& text)
{
    // A repeated message neither plays the signal nor restarts the highlight.
    if (text == FStatusText) {
        return;
    }
    // The highlight is the signal sound, navy text and a solid background; StatusTimerTimer undoes
    // all of it.
    PlayWaveResource(SignalSound);
    StatusTO->SetFontColor(Navy);
    StatusBackground->SetBrushStyle(ui::TBrushStyle::bsSolid);
    StatusBackground->SetBrushColor(PanelColor);
    // Off and on again: the 3000 ms start anew.
    StatusTimer->SetEnabled(false);
    StatusTimer->SetEnabled(true);
    FStatusText = FSet.AllAnswered() ? AllAnsweredStatus : text;
    UpdateView(uvStatus);
}

void TGameForm::StatusTimerTimer(QObject*)
{
    // Undoes the highlight with a clear brush and black text; repaint shows the change at once.
    StatusBackground->SetBrushStyle(ui::TBrushStyle::bsClear);
    StatusTO->SetFontColor(Qt::black);
    StatusTO->repaint();
    // Disabled after one tick, so the timer fires only once per message; the next SetStatusText
    // starts it again.
    StatusTimer->SetEnabled(false);
}

// mask combines uvQuestion, uvStatus and uvCounters, each refreshing one part. For example,
// uvQuestion | uvStatus rewraps both texts and leaves the counters alone.
void TGameForm::UpdateView(int mask)
{
    // Lines are broken in the measuring label's font at its width, whatever size the view then takes.
    const auto show = [this](const QString& source, const ui::TLabel* measure, TTextOut* view) {
        // m_wraps breaks the text into lines, and its Lines are joined back into one string for
        // the view.
        const QString wrapped = m_wraps.Wrap(source, measure->font(), measure->rect().width()).Lines.Text();
        view->SetText(wrapped);
    };
    if (mask & uvQuestion) {
        show(FQuestionText, QuestionLabel, QuestionTO);
    }
    if (mask & uvStatus) {
        show(FStatusText, StatusLabel, StatusTO);
    }
    // The counters are skipped while no statistics object is set.
    if ((mask & uvCounters) && FStatistik) {
        CurTrueAnsE->SetCaption(QString::number(FStatistik->CurTrue));
        CurFalseAnsE->SetCaption(QString::number(FStatistik->CurFalse));
        GlobalTrueAnsE->SetCaption(QString::number(FStatistik->TotalTrue));
        GlobalFalseAnsE->SetCaption(QString::number(FStatistik->TotalFalse));
    }
}

void TGameForm::CleanStatistikButtonClick(QObject*)
{
    // Each click makes a new dialog stored in the global DialogForm; the dialog frees itself when
    // closed.
    DialogForm = CreateDialogForm();
    // 1 is the "да" answer; any other way of closing leaves the totals as they are.
    if (DialogForm->Ask(QStringLiteral("Вы хотите обнулить статистику?")) == 1) {
        // Only the totals are reset here; UpdateView(uvCounters) then shows every counter again.
        FStatistik->ResetTotals();
        UpdateView(uvCounters);
    }
}
