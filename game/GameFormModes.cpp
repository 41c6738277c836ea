// The game screen's two modes: the question list open (question mode) or the answer list open
// (answer mode), the push between them, and picking questions and answers.

#include "game/GameFormUnit.h"
#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/events.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinpanel.h"
#include "ui/text/text.h"

namespace {

// Same values as the fill ListItems.cpp gives a used list item, so a used item's cell matches its
// panel.
const QColor PanelColor(241, 244, 255);
const QColor Navy(0, 0, 128);

// The key code the question list posts to itself after an arrow key, to read the item it moved to.
constexpr int SelectQuestionKey = 777;

// The band the two panels occupy (7,64 to 539,534) with a pixel or two to spare on each side.
const QRect SwitchArea(QPoint(6, 62), QPoint(539, 535));

// Builds one roll-up skin panel with the screen's shared look: the panel color, a navy caption, a
// 1-pixel bevel, a 3-pixel border and a roll button. The caption bar gets the arrow cursor and the
// roll button the hand cursor. The panel belongs to parent through Qt parenting.
ui::TSeSkinPanel* MakePanel(QWidget* parent, const char* name, const QRect& bounds, const QString& caption)
{
    auto* panel = new ui::TSeSkinPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(bounds);
    panel->SetCaption(caption);
    panel->SetColor(PanelColor);
    panel->SetCaptionFont(ui::MakeFont(QStringLiteral("MS Sans Serif"), -11));
    panel->SetCaptionFontColor(Navy);
    panel->SetBevelWidth(1);
    panel->SetBorderWidth(3);
    panel->SetShowRollButton(true);
    ui::ApplyCursor(panel->CaptionBar(), ui::crArrow20);
    ui::ApplyCursor(panel->RollButton(), ui::crHand21);
    return panel;
}

// Builds a list inside panel. The skin engine comes from MainForm when it exists, else none. The
// 23-pixel default item height stands only until OnMeasureItem, bound in CreateListPanels, gives
// each item its wrapped height.
ui::TSeSkinListBox* MakeList(ui::TSeSkinPanel* panel, const char* name, const QRect& bounds)
{
    auto* list = new ui::TSeSkinListBox(panel);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(bounds);
    list->SetSkinEngine(MainForm ? MainForm->SeSkinEngine : nullptr);
    list->setFont(ui::MakeFont(QStringLiteral("Comic Sans MS"), -15));
    list->SetFontColor(Qt::black);
    list->SetItemHeightDefault(23);
    ui::ApplyCursor(list, ui::crArrow20);
    return list;
}

} // namespace

// The questions panel spans 64 to 509 (64 + 445), so the rolled answers panel at 512 sits just
// below it. Opened, the answers panel is moved to 88 and ends at 534 (88 + 446), the bottom of
// SwitchArea.
void TGameForm::CreateListPanels()
{
    QuestionsPanel = MakePanel(this, "QuestionsPanel", QRect(7, 64, 532, 445), QStringLiteral("Список вопросов"));
    QuestListBox = MakeList(QuestionsPanel, "QuestListBox", QRect(3, 23, 525, 418));

    AnswersPanel = MakePanel(this, "AnswersPanel", QRect(7, 512, 532, 446), QStringLiteral("Список ответов"));
    ui::ApplyCursor(AnswersPanel, ui::crArrow20);
    AnswListBox = MakeList(AnswersPanel, "AnswListBox", QRect(4, 24, 525, 418));
    // Starts rolled, before any handler is bound: 22 high, 446 when open.
    AnswersPanel->SetRolled(true);

    // Both lists share the draw, measure and double-click handlers; these work on whichever list
    // they receive as listBox.
    for (ui::TSeSkinListBox* list : {QuestListBox, AnswListBox}) {
        list->OnDrawItem = [this](ui::TSeSkinListBox* listBox, QPainter& canvas, int index, const QRect& rect,
                                  ui::TOwnerDrawState state) {
            QuestListDrawItem(listBox, canvas, index, rect, state);
        };
        list->OnMeasureItem = [this](ui::TSeSkinListBox* listBox, QPainter& canvas, int index, int& height) {
            QuestListBoxMeasureItem(listBox, canvas, index, height);
        };
        list->OnDblClick = [this](QObject* sender) { ListBoxDblClick(sender); };
    }
    // Only the question list chooses anything on mouse or key. The answer list's mouse handler
    // just checks the item and guides the player.
    QuestListBox->OnMouseDown = [this](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        QuestListBoxMouseDown(sender);
    };
    QuestListBox->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers) {
        QuestListBoxKeyDown(sender, key);
    };
    AnswListBox->OnMouseDown = [this](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        AnswListBoxMouseDown(sender);
    };

    // Either panel's roll fires PanelBeforeRoll, so the band is captured before any panel moves,
    // whichever roll button was used.
    for (ui::TSeSkinPanel* panel : {QuestionsPanel, AnswersPanel}) {
        panel->OnBeforeRoll = [this](QObject* sender) { PanelBeforeRoll(sender); };
    }
    // Only QuestionsPanelRollup switches mode and runs the push. AnswersPanelRollup only rolls the
    // questions panel the opposite way.
    QuestionsPanel->OnRollup = [this](QObject* sender) { QuestionsPanelRollup(sender); };
    AnswersPanel->OnRollup = [this](QObject* sender) { AnswersPanelRollup(sender); };
}

// Does nothing when the mode is unchanged. It refuses to enter answer mode while no question is
// chosen (CurrentQuestion() == -1). It puts the matching caption on the select button and redraws
// the counters.
void TGameForm::SetQuestionMode(bool value)
{
    if (value == FQuestionMode) {
        return;
    }
    if (!value && FSet.CurrentQuestion() == -1) {
        return;
    }
    FQuestionMode = value;
    SelectButton->SetCaption(value ? QStringLiteral("выбрать") : QStringLiteral("ответить"));
    UpdateView(uvCounters);
}

// A push that is already prepared keeps its snapshot. This way a second roll within the same
// switch does not recapture the half-moved layout.
void TGameForm::PanelBeforeRoll(QObject*)
{
    TTransitionEffect* push = TransitionList.TransitionAt(trListPush);
    if (push->Prepared()) {
        return;
    }
    // Hides the background while the panels move; only the push is animated.
    TransitionList.TransitionAt(trBackgroundCover)->CoverArea(Image, Image->rect());
    push->CaptureArea(this, SwitchArea);
}

// Runs after the questions panel has rolled. Rolled: the answers panel opens at 88, just under the
// questions caption (64 + 22 = 86), and the push goes up. Opened: the answers panel rolls back to
// 512 and the push goes down. The push animates from the snapshot to the new layout, then the
// snapshot and the background cover are released. The status text follows the panel state, not
// FQuestionMode.
void TGameForm::QuestionsPanelRollup(QObject*)
{
    auto* push = static_cast<TPushTransition*>(TransitionList.TransitionAt(trListPush));
    if (QuestionsPanel->Rolled()) {
        AnswersPanel->SetTop(88);
        AnswersPanel->SetRolled(false);
        SetQuestionMode(false);
        push->SetDirection(tedUp);
    } else {
        AnswersPanel->SetTop(512);
        AnswersPanel->SetRolled(true);
        SetQuestionMode(true);
        push->SetDirection(tedDown);
    }
    push->Animate();
    push->DropCapture();
    TransitionList.TransitionAt(trBackgroundCover)->UncoverArea();
    SetStatusText(QuestionsPanel->Rolled() ? QStringLiteral("Выберите ответ") : QStringLiteral("Выберите вопрос"));
}

// Keeps the two panels opposite. Answers rolled sends them back to 512 and opens the questions.
// Answers opened moves them to 88 and rolls the questions.
void TGameForm::AnswersPanelRollup(QObject*)
{
    if (AnswersPanel->Rolled()) {
        AnswersPanel->SetTop(512);
        QuestionsPanel->SetRolled(false);
    } else {
        AnswersPanel->SetTop(88);
        QuestionsPanel->SetRolled(true);
    }
}

// Does nothing once the whole set is answered or when nothing is selected. An unused item becomes
// the chosen question. A used item is still shown, but the choice is cleared, so
// SetQuestionMode(false) and CheckAnswer both refuse until another question is picked. The index
// comes from QuestListBox and the text from List.
void TGameForm::SelectQuestion(ui::TSeSkinListBox* List)
{
    if (FSet.AllAnswered()) {
        return;
    }
    const int index = QuestListBox->ItemIndex();
    if (index == -1) {
        return;
    }
    if (!FSet.QuestionUsed(index)) {
        SetQuestionText(List->Strings(index));
        FSet.ChooseQuestion(index);
        SetStatusText(FQuestionMode ? QStringLiteral("Выберите вопрос") : QStringLiteral("Выберите ответ"));
    } else {
        SetQuestionText(List->Strings(index));
        SetStatusText(QStringLiteral("Вы уже ответили на этот вопрос, выберите другой."));
        FSet.ClearChoice();
    }
}

void TGameForm::QuestListBoxMouseDown(QObject*)
{
    SelectQuestion(QuestListBox);
}

// Other keys, the left and right arrows among them, choose nothing.
void TGameForm::QuestListBoxKeyDown(QObject*, int& Key)
{
    if (Key == ui::VK_UP || Key == ui::VK_DOWN) {
        // Comes back once the list has moved its selection for this arrow.
        QuestListBox->PostKey(SelectQuestionKey);
    } else if (Key == SelectQuestionKey) {
        SelectQuestion(QuestListBox);
    }
}

// Chooses nothing itself; the list's selection is what CheckAnswer later judges. A used answer has
// its selection cleared, so it cannot be submitted. The message about it shows only when a
// question is chosen.
void TGameForm::AnswListBoxMouseDown(QObject*)
{
    const int index = AnswListBox->ItemIndex();
    if (index == -1) {
        return;
    }
    if (!FSet.AnswerUsed(index)) {
        SetStatusText(FSet.CurrentQuestion() == -1 ? QStringLiteral("Сначала выберите вопрос")
                                                   : QStringLiteral("Выберите ответ"));
    } else {
        if (FSet.CurrentQuestion() != -1) {
            SetStatusText(QStringLiteral("Этот ответ уже использован, выберите другой"));
        }
        AnswListBox->SetItemIndex(-1);
    }
}

// In answer mode it judges the selected answer. In question mode, with a question chosen, it rolls
// the questions panel up, which switches to answer mode through QuestionsPanelRollup. Otherwise
// only the click sound plays.
void TGameForm::SelectButtonClick(QObject*)
{
    PlayWaveResource(ClickSound);
    if (!FQuestionMode) {
        CheckAnswer();
    } else if (FSet.CurrentQuestion() != -1) {
        QuestionsPanel->SetRolled(true);
    }
}

// A double click on either list acts exactly like the select button, sound included, by firing its
// click.
void TGameForm::ListBoxDblClick(QObject*)
{
    SelectButton->Click();
}
