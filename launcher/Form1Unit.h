#pragma once

// The launcher's only window: the start picture with a dark strip holding an exit and a start button.
// Starting opens the game program of the launcher's folder and ends the launcher; without input the
// start comes by itself at the timer's 30th tick.

#include "launcher/panel.h"
#include "ui/controls/image.h"
#include "ui/controls/speedbutton.h"
#include "ui/controls/timer.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // folder: where the picture and the game program are looked for; empty means the folder of the
    // launcher's own program file, named by the system's bytes.
    explicit TForm1(const QString& folder = QString());
    ~TForm1() override;

    ui::TTimer* Timer1;
    ui::TImage* Image1;
    TPanel* Panel1;
    ui::TSpeedButton* SpeedButton2;
    ui::TSpeedButton* SpeedButton1;

    // Counts the timer's ticks since creation or since the last exit question.
    qint32 Tag = 0;

    // The exit action: asks whether to leave; the timer is off and the count restarts meanwhile.
    void SpeedButton2Click(QObject* Sender);
    // The start action: opens the game program through the shell and closes the window.
    void SpeedButton1Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    // Loads the start picture when the file exists.
    void FormShow(QObject* Sender);

    // The launcher's folder and the full name of a file in it, as the system's bytes: a folder's name
    // need not be UTF-8.
    std::string LauncherFolder() const { return m_folder; }
    std::string FileInFolder(const std::string& name) const;

    // Stands in for the exit question's message box (text, caption → the answer), so tests need
    // not block; null shows the window system's box.
    using QuestionHook = std::function<QMessageBox::StandardButton(const QString& text, const QString& caption)>;
    void SetQuestionHook(QuestionHook hook) { m_questionHook = std::move(hook); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QMessageBox::StandardButton AskToExit(const QString& text, const QString& caption);
    // Yes to any exit question: every other question goes, the timer stays off and the launcher ends.
    void EndLauncher();

    std::string m_folder;
    QuestionHook m_questionHook;
    // The exit questions open now; the window stays usable, so a second click can ask again.
    QList<QPointer<QMessageBox>> m_questions;
    bool m_ending = false;
};

// The launcher's window while it runs.
extern TForm1* Form1;
