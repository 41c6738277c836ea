/*
 * Shows the intro picture over the whole form on a black background. It hands over to the topic
 * choice by posting navChoice to MainForm when the picture is clicked or when OffTimer fires after
 * 5000 ms. A key press only stops the timer, so after a key the screen waits for a click. The
 * image follows the form's size in the constructor and on each resize. FormCreate loads the
 * picture and sets the 800×600 client size.
 */
#include "game/IntroFormUnit.h"

#include "game/MainFormUnit.h"
#include "game/shared/globals.h"
#include "platform/images/images.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/timer.h"

#include <QKeyEvent>

TIntroForm::TIntroForm(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("IntroForm"));
    SetBorderStyle(bsNone);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Every key that reaches the screen holds it, so the screen takes the focus itself.
    setFocusPolicy(Qt::StrongFocus);
    // A provisional size; FormCreate sets the 800×600 client size, and resizeEvent refits the
    // image.
    resize(790, 534);

    Image = new ui::TImage(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->SetCursorNumber(ui::crArrow20);
    Image->setGeometry(rect());
    Image->OnClick = [this](QObject* sender) { ImageClick(sender); };

    OffTimer = new ui::TTimer(this);
    OffTimer->setObjectName(QStringLiteral("OffTimer"));
    OffTimer->SetInterval(5000);
    OffTimer->SetOnTimer([this](QObject* sender) { OffTimerTimer(sender); });
}

void TIntroForm::FormCreate()
{
    Image->Picture().Clear();
    Image->Picture().SetGraphic(platform::LoadJpegResource(MediaLib, "INTRO"), ui::TGraphicKind::Jpeg);
    SetClientWidth(800);
    SetClientHeight(600);
}

// Stopping the timer first keeps a tick from posting a second request after a click.
void TIntroForm::RequestChoice()
{
    OffTimer->SetEnabled(false);
    ui::PostMessage(MainForm, ui::WM_NAVIGATE, ui::navChoice, 0);
}

void TIntroForm::ImageClick(QObject*)
{
    RequestChoice();
}

void TIntroForm::OffTimerTimer(QObject*)
{
    RequestChoice();
}

// Only stops the timer; the screen stays until the picture is clicked.
void TIntroForm::FormKeyDown(QObject*, int&, Qt::KeyboardModifiers)
{
    OffTimer->SetEnabled(false);
}

void TIntroForm::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    Image->setGeometry(rect());
}

// The key goes to FormKeyDown before the base handling, inside ui::RunHandler.
void TIntroForm::keyPressEvent(QKeyEvent* event)
{
    ui::RunHandler([&] {
        int key = event->key();
        FormKeyDown(this, key, event->modifiers());
        TForm::keyPressEvent(event);
    });
}

// Takes the focus each time the screen is shown, so keys reach it without a click.
void TIntroForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}
