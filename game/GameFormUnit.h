#pragma once

// The game screen: the 20 questions of a set in one roll-up panel, their 20 answers shuffled in
// another, only one of them open at a time; the information panel with the question, the status
// line and the counters; and the buttons "назад", "сменить вопросы", "подсказка" and the select
// button. A right match marks both items as used; the 20th right answer ends the set.

#include "game/WrapText.h"
#include "game/sets/QuestionSet.h"
#include "quizdata/gameclasses.h"
#include "ui/forms/form.h"
#include "ui/skin/skinlistbox.h"
#include "ui/transitions/transition.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class TTextOut;

namespace ui {
class TBevel;
class TCanvas;
class TImage;
class TLabel;
class TPicture;
class TSeSkinButton;
class TSeSkinPanel;
class TShape;
class TSpeedButton;
class TTimer;
} // namespace ui

// The class is split by concern, one file each:
//   GameFormUnit.cpp   the screen and its buttons made, FormCreate and FormDestroy, the set (StartPart,
//                      NewRound, CheckAnswer, AnswerFlash) and the handlers BackButtonClick,
//                      BackButtonMouseEnter, ChangeQuestButtonClick and HintButtonClick; QuestListDrawItem
//                      and QuestListBoxMeasureItem hand over to ListItems.cpp, WrapText to WrapText.cpp.
//   GameFormModes.cpp  the two list panels and the two modes (SetQuestionMode, SelectQuestion), with the
//                      handlers PanelBeforeRoll, QuestionsPanelRollup, AnswersPanelRollup,
//                      QuestListBoxMouseDown, QuestListBoxKeyDown, AnswListBoxMouseDown, SelectButtonClick
//                      and ListBoxDblClick.
//   GameFormInfo.cpp   the information panel (SetQuestionText, SetStatusText, UpdateView), with the
//                      handlers StatusTimerTimer and CleanStatistikButtonClick.
//   ListItems.cpp      how a list item is drawn and measured.
class TGameForm : public TForm
{
    Q_OBJECT

public:
    explicit TGameForm(QWidget* parent = nullptr);
    ~TGameForm() override;

    // The screen's controls, named as the tests and the screen's handlers find them.
    ui::TImage* Image;
    ui::TLabel* PartLabel;
    ui::TSeSkinPanel* QuestionsPanel;
    ui::TSeSkinListBox* QuestListBox;
    ui::TSeSkinPanel* AnswersPanel;
    ui::TSeSkinListBox* AnswListBox;
    ui::TSeSkinPanel* InformPanel;
    ui::TShape* StatusBackground;
    ui::TBevel* Bevel1;
    ui::TLabel* Label1;
    ui::TLabel* Label2;
    ui::TBevel* Bevel2;
    ui::TLabel* Label3;
    ui::TBevel* Bevel3;
    TTextOut* QuestionTO;
    ui::TLabel* QuestionLabel;
    ui::TLabel* StatusLabel;
    TTextOut* StatusTO;
    ui::TLabel* Label4;
    ui::TLabel* Label5;
    ui::TLabel* Label7;
    ui::TLabel* Label8;
    ui::TLabel* Label9;
    ui::TLabel* Label10;
    ui::TLabel* CurTrueAnsE;
    ui::TLabel* CurFalseAnsE;
    ui::TLabel* GlobalTrueAnsE;
    ui::TLabel* GlobalFalseAnsE;
    ui::TImage* ImageP;
    ui::TLabel* Label6;
    ui::TLabel* QuestCountL;
    ui::TSpeedButton* CleanStatistikButton;
    ui::TSeSkinButton* BackButton;
    ui::TSeSkinButton* ChangeQuestButton;
    ui::TSeSkinButton* HintButton;
    ui::TSeSkinButton* SelectButton;
    ui::TTimer* StatusTimer;
    // The items of TransitionList: the 700 ms push between the lists; the 1000 ms blend that only
    // covers the background meanwhile; the 700 ms blend of a new set.
    enum : int
    {
        trListPush = 0,
        trBackgroundCover = 1,
        trNewSetBlend = 2
    };
    TTransitionList TransitionList;

    // What UpdateView redraws, as bits of its mask.
    enum : int
    {
        uvQuestion = 1,
        uvStatus = 2,
        uvCounters = 4
    };

    // Handlers of the controls' events, bound where the controls are made.
    void BackButtonClick(QObject* Sender);
    void ChangeQuestButtonClick(QObject* Sender);
    void QuestListDrawItem(ui::TSeSkinListBox* ListBox, QPainter& Canvas, int Index, const QRect& Rect,
                           ui::TOwnerDrawState State);
    void QuestionsPanelRollup(QObject* Sender);
    void AnswersPanelRollup(QObject* Sender);
    void QuestListBoxMouseDown(QObject* Sender);
    void SelectButtonClick(QObject* Sender);
    void AnswListBoxMouseDown(QObject* Sender);
    void QuestListBoxKeyDown(QObject* Sender, int& Key);
    void QuestListBoxMeasureItem(ui::TSeSkinListBox* ListBox, QPainter& Canvas, int Index, int& Height);
    void HintButtonClick(QObject* Sender);
    void PanelBeforeRoll(QObject* Sender);
    void ListBoxDblClick(QObject* Sender);
    void BackButtonMouseEnter(QObject* Sender);
    void StatusTimerTimer(QObject* Sender);
    void CleanStatistikButtonClick(QObject* Sender);

    // Loads topic n and draws its first set; the book's errors and NewRound's pass out.
    void StartPart(std::int32_t n);
    // Draws a new set of 20 and fills both lists. Raises EBookException for a topic with fewer than
    // 20 entries or more than MaxPartEntries, before anything has changed.
    void NewRound();
    // Judges the answer list's selected item against the chosen question.
    void CheckAnswer();
    // Index of the first answer-list item with entry number n; -1 when none.
    int FindAnswerIndex(std::int32_t n) const;
    void SetQuestionMode(bool value);
    // Takes the question list's selected item as the current question.
    void SelectQuestion(ui::TSeSkinListBox* List);
    void SetQuestionText(const QString& text);
    void SetStatusText(const QString& text);
    // Redraws the parts whose bits (uvQuestion, uvStatus, uvCounters) mask holds.
    void UpdateView(int mask);
    // Wraps text to rect's width in canvas's font; returns its height.
    static int WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text);

    // State, readable for the information panel's owner and the tests.
    std::int32_t Part() const { return FPart; }
    std::int32_t CurrentQuestion() const { return FSet.CurrentQuestion(); }
    bool QuestionMode() const { return FQuestionMode; }
    bool AllAnswered() const { return FSet.AllAnswered(); }
    const QString& QuestionText() const { return FQuestionText; }
    const QString& StatusText() const { return FStatusText; }
    const TStatistik* Statistik() const { return FStatistik.get(); }
    const TBook* Book() const { return FBook.get(); }
    const std::array<TEntry, SetSize>& Questions() const { return FSet.Questions(); }
    const std::array<TEntry, SetSize>& Answers() const { return FSet.Answers(); }
    // True once the creation handler has run to its end.
    bool Created() const { return FCreated; }

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateListPanels();
    void CreateInformPanel();
    void CreateButtons();
    // Fades picture in over the status line, holds it 500 ms and fades it out.
    void AnswerFlash(const ui::TPicture& picture);
    // Sets both lists' items enabled or not from the set's used pairs.
    void ShowUsed();

    std::int32_t FPart = 0;
    // The set played: its entries, the chosen question, the used pairs; the two lists show it.
    TQuestionSet FSet;
    std::unique_ptr<TBook> FBook;
    QImage ArrowBmp;
    QImage Arrow2Bmp;
    QImage CheckBoxBmp;
    std::unique_ptr<ui::TPicture> TrueAnswerPic;
    std::unique_ptr<ui::TPicture> FalseAnswerPic;
    QString FQuestionText;
    QString FStatusText;
    bool FQuestionMode = false;
    std::unique_ptr<TStatistik> FStatistik;
    bool FCreated = false;
    // The lists' items and the panel's texts, wrapped once for each font and width they are shown at.
    game::TWrapCache m_wraps;
};
