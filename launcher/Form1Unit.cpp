#include "launcher/Form1Unit.h"

#include "launcher/glyphs.h"
#include "platform/images/images.h"
#include "platform/shell/shell.h"
#include "ui/application/application.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <exception>
#include <filesystem>
#include <system_error>

TForm1* Form1 = nullptr;

namespace {

// The layout is made in pixels and never scaled.
constexpr int clientWidth = 791;
constexpr int clientHeight = 633;
const QColor stripColour(21, 21, 21);
// The tick that starts the game when nobody did anything.
constexpr qint32 autoStartTick = 30;

QImage Glyph(const QByteArray& file)
{
    return platform::DecodeBitmapFile(file.constData(), static_cast<std::size_t>(file.size()));
}

} // namespace

TForm1::TForm1(const QString& folder)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_folder(folder.isEmpty() ? ui::ProgramFolder() : QFile::encodeName(folder).toStdString())
{
    setWindowTitle(QStringLiteral("Квелор"));
    setFixedSize(clientWidth, clientHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move(desktop.x() + (desktop.width() - clientWidth) / 2, desktop.y() + (desktop.height() - clientHeight) / 2);
    }

    Timer1 = new ui::TTimer(this);

    Image1 = new ui::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, clientWidth, clientHeight);
    Image1->SetAutoSize(true);
    Image1->SetTransparent(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->OnClick = [this](QObject* sender) { SpeedButton1Click(sender); };

    // Created after the picture, so it lies above it; one pixel wider than the window.
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 587, 792, 46);
    Panel1->SetColor(stripColour);

    SpeedButton2 = new ui::TSpeedButton(Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(8, 3, 161, 33);
    SpeedButton2->SetFlat(true);
    SpeedButton2->setCursor(Qt::PointingHandCursor);
    SpeedButton2->SetGlyph(Glyph(launcher::ExitGlyphFile()));
    SpeedButton2->OnClick = [this](QObject* sender) { SpeedButton2Click(sender); };

    SpeedButton1 = new ui::TSpeedButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(520, 3, 257, 33);
    SpeedButton1->SetFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->SetHint(QStringLiteral("Начать игру"));
    SpeedButton1->SetGlyph(Glyph(launcher::StartGlyphFile()));
    SpeedButton1->OnClick = [this](QObject* sender) { SpeedButton1Click(sender); };

    // Interval 1000 ms and enabled are the timer's defaults: it runs from here on.
    Timer1->SetOnTimer([this](QObject* sender) { Timer1Timer(sender); });
}

TForm1::~TForm1()
{
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

std::string TForm1::FileInFolder(const std::string& name) const
{
    // No doubled separator when the folder is the root.
    return m_folder.ends_with('/') ? m_folder + name : m_folder + '/' + name;
}

void TForm1::FormShow(QObject*)
{
    const std::string path = FileInFolder("start_screen.bmp");
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        // A picture larger than the window is cut at its edges: only what shows is read.
        const platform::BitmapPart shown = platform::LoadBitmapFilePart(path, size());
        Image1->Picture().SetCutBitmap(shown.image, shown.bottomLeft);
    }
}

void TForm1::SpeedButton1Click(QObject*)
{
    // Whether the game could be started is not looked at: the launcher ends either way.
    platform::ShellOpenProgram(FileInFolder("Kvelor"), m_folder);
    close();
}

void TForm1::SpeedButton2Click(QObject*)
{
    Tag = 0;
    Timer1->SetEnabled(false);
    const QPointer<TForm1> alive(this);
    const auto answer = AskToExit(QStringLiteral("Вы действительно хотите выйти?"), QStringLiteral("Выход"));
    // A Yes in this or any other question has ended the launcher meanwhile.
    if (!alive || m_ending) {
        return;
    }
    if (answer == QMessageBox::Yes) {
        EndLauncher();
        return;
    }
    // A fresh interval after No.
    Timer1->SetEnabled(true);
}

void TForm1::EndLauncher()
{
    if (m_ending) {
        return;
    }
    m_ending = true;
    Timer1->SetEnabled(false);
    // Closing the window closes every question; their loops end with them, so each asking handler
    // returns and finds the launcher ending.
    close();
    QCoreApplication::quit();
}

void TForm1::Timer1Timer(QObject*)
{
    // Wraps as the platform's 32-bit integer does, without undefined overflow.
    Tag = static_cast<qint32>(static_cast<quint32>(Tag) + 1u);
    if (Tag == autoStartTick) {
        SpeedButton1->PerformClick();
    }
}

QMessageBox::StandardButton TForm1::AskToExit(const QString& text, const QString& caption)
{
    if (m_questionHook) {
        return m_questionHook(text, caption);
    }
    // No owner: the launcher's window stays usable while the question is open, so the box is shown
    // modeless with a loop of its own.
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No);
    box.setWindowModality(Qt::NonModal);
    // The system's box speaks the player's language; Qt's own texts would be English here. The first
    // button is the default one, as in the window system's Yes/No box.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(QMessageBox::Yes);
    m_questions.append(&box);
    // Yes acts at once, even in a question behind another one whose loop runs inside this one's.
    connect(&box, &QMessageBox::buttonClicked, this, [this, &box](QAbstractButton* button) {
        if (box.standardButton(button) == QMessageBox::Yes) {
            EndLauncher();
        }
    });
    QEventLoop loop;
    connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec();
    m_questions.removeAll(&box);
    return box.standardButton(box.clickedButton());
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // A picture that cannot be read is reported, and the window is shown without it.
    try {
        FormShow(this);
    } catch (const std::exception& error) {
        if (ui::TApplication* app = ui::Application()) {
            app->ShowErrorMessage(QString::fromUtf8(error.what()));
        } else {
            qWarning("%s", error.what());
        }
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // An exit question still open when the launcher ends has nothing left to ask about.
    for (const QPointer<QMessageBox>& question : QList<QPointer<QMessageBox>>(m_questions)) {
        if (question) {
            question->done(QMessageBox::No);
        }
    }
    QWidget::closeEvent(event);
}
