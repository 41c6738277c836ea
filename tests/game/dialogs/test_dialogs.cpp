// Guards the yes/no dialog and the about box: the answers every way of closing gives, their layouts and
// placement over the main window, freeing themselves after closing, the links, and missing pictures.
// With KVELOR_SHOTS_DIR set, both windows are also saved there as PNGs for looking at.

#include "game/AboutFormUnit.h"
#include "game/DialogFormUnit.h"
#include "game/shared/globals.h"
#include "platform/fonts/fonts.h"
#include "platform/shell/shell.h"
#include "tests/support/recordingshell.h"
#include "ui/application/application.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/skin/skinbutton.h"
#include "ui/skin/skinform.h"
#include "ui/text/text.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ui;

namespace {

// Frees what the modal forms asked to have freed after their loop.
void ProcessDeferredDeletes()
{
    // Delivers every pending DeferredDelete event at once, so the forms that asked to be freed
    // after their modal loop are gone and the QPointers the tests hold turn null right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs action on the form once its modal loop is running.
void WhenShown(QWidget* form, std::function<void(QWidget*)> action)
{
    // With a zero delay the timer fires only once control returns to an event loop. Here that is
    // the loop started by Ask or ShowModal, so the form is already visible. Passing form as the
    // context object drops the call if the form is destroyed first. A failing QVERIFY returns from
    // this lambda only, and the failure is still recorded.
    QTimer::singleShot(0, form, [form, action] {
        QVERIFY(form->isVisible());
        action(form);
    });
}

// Closes the form by the route that how names: "frame", "menu", "Escape" or "window system". Any
// other string leaves the form open.
void CloseBy(QWidget* form, const QString& how)
{
    auto* frame = form->findChild<TSeSkinForm*>();
    if (how == "frame") {
        QWidget* frameWidget = form->findChild<QWidget*>(QStringLiteral("SkinFrame"));
        // The click position is the centre of the skin's close icon, in the coordinates of the
        // SkinFrame child that receives the click.
        QTest::mouseClick(frameWidget, Qt::LeftButton, {}, frame->CloseButtonRect().center());
    } else if (how == "menu") {
        // The menu is owned here and deleted at the end of this branch, after its close action has
        // run.
        std::unique_ptr<QMenu> menu(frame->CreateSystemMenu());
        for (QAction* action : menu->actions()) {
            // The action is found by its caption. If no caption matches, nothing is triggered.
            if (action->text() == QStringLiteral("Закрыть")) {
                action->trigger();
            }
        }
    } else if (how == "Escape") {
        QTest::keyClick(form, Qt::Key_Escape);
    } else if (how == "window system") {
        // A plain close() stands in for a close request from the window system.
        form->close();
    }
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Turned off before any form is created, so every form in this run is built with it
        // already off.
        TSeSkinForm::SetAnimationEnabled(false);
        const QString bin = qEnvironmentVariable("KVELOR_BIN_DIR");
        platform::AddFontResource(bin + "/comic.ttf");
        platform::InstallFaceSubstitutions();
        // Forms load their pictures from this global library. The missing-picture tests clear it
        // only while they construct a form.
        MediaLib = platform::LoadLibrary((bin + "/Media.dll").toStdString());
        QVERIFY(MediaLib);
        // Each error box's text goes into boxes instead of being shown. It is cleared in init, so
        // each test function sees only its own boxes.
        Application()->SetErrorBoxHook([this](const QString&, const QString& text) { boxes << text; });
        // Opened addresses are recorded in shell.urls. The shell is unset in cleanupTestCase
        // because shell is a member and dies with the test object.
        platform::SetShell(&shell);

        // Frameless, as the skinned main window is.
        mainForm.setObjectName(QStringLiteral("MainForm"));
        mainForm.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // placedOverTheMainWindow changes this geometry and puts it back afterwards, so later
        // tests see it again.
        mainForm.setGeometry(100, 50, 800, 600);
        mainForm.show();
    }

    void init()
    {
        boxes.clear();
        shell.urls.clear();
    }

    void cleanupTestCase() { platform::SetShell(nullptr); }

    void askAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // how is the objectName of a button where one exists and a CloseBy route otherwise.
        // OkButton gives 1, and every other way of closing gives 2.
        QTest::newRow("да") << "OkButton" << 1;
        QTest::newRow("нет") << "NoButton" << 2;
        QTest::newRow("frame close icon") << "frame" << 2;
        QTest::newRow("system menu") << "menu" << 2;
        QTest::newRow("Escape") << "Escape" << 2;
        QTest::newRow("window system close") << "window system" << 2;
    }

    void askAnswers()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QPointer<TDialogForm> dialog = CreateDialogForm();
        QCOMPARE(DialogForm, dialog.data());
        // how is captured by value because the lambda runs later, inside Ask.
        WhenShown(dialog, [how](QWidget* form) {
            if (auto* button = form->findChild<TSeSkinButton*>(how)) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                CloseBy(form, how);
            }
        });
        // Ask runs the modal loop and returns its modal result. It returns only after the lambda
        // above has closed the form.
        QCOMPARE(dialog->Ask(QStringLiteral("Вы хотите выйти в Windows?")), result);
        // Still there for the caller, freed at the next turn of the loop.
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        ProcessDeferredDeletes();
        QVERIFY(!dialog);
        QVERIFY(boxes.isEmpty());
    }

    void dialogLayout()
    {
        QPointer<TDialogForm> dialog = CreateDialogForm();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Квелор"));
        QCOMPARE(dialog->SeSkinForm->Caption(), QStringLiteral("Квелор [1.0]"));
        QCOMPARE(dialog->SeSkinForm->BorderIcons(), TSeSkinForm::kbiClose | TSeSkinForm::kbiSystemMenu);
        QVERIFY(!dialog->SeSkinForm->Movable());
        QCOMPARE(dialog->SeSkinForm->ClientSize(), QSize(330, 95));
        QCOMPARE(dialog->Image->geometry(), QRect(0, 0, 330, 95));
        QCOMPARE(dialog->Image->Picture().Empty(), false);
        QCOMPARE(dialog->MainLabel->geometry(), QRect(0, 20, 329, 26));
        QCOMPARE(dialog->MainLabel->font().pixelSize(), 19);
        QCOMPARE(dialog->OkButton->geometry(), QRect(168, 60, 71, 24));
        QCOMPARE(dialog->OkButton->Caption(), QStringLiteral("да"));
        QCOMPARE(dialog->OkButton->ModalResult(), 1);
        QCOMPARE(dialog->NoButton->geometry(), QRect(86, 59, 70, 25));
        QCOMPARE(dialog->NoButton->Caption(), QStringLiteral("нет"));
        QCOMPARE(dialog->NoButton->ModalResult(), 2);
        QCOMPARE(dialog->OkButton->cursor().shape(), Application()->Cursor(crHand21).shape());

        WhenShown(dialog, [](QWidget* form) {
            Shoot(form, "dialog.png");
            form->close();
        });
        QCOMPARE(dialog->Ask(QStringLiteral("Вы хотите выйти в Windows?")), 2);

        // A question wider than the label stays one line of the label's height.
        const QString longQuestion = QStringLiteral("Вы действительно хотите обнулить всю статистику по всем темам?");
        QPointer<TDialogForm> second = CreateDialogForm();
        // The lambda can capture locals by reference because Ask does not return until the loop
        // that runs the lambda has ended.
        WhenShown(second, [&](QWidget*) {
            QCOMPARE(second->MainLabel->geometry(), QRect(0, 20, 329, 26));
            QCOMPARE(second->MainLabel->Caption(), longQuestion);
            // Click gives OkButton's modal result, 1.
            second->OkButton->Click();
        });
        QCOMPARE(second->Ask(longQuestion), 1);
        ProcessDeferredDeletes();
        QVERIFY(!dialog && !second);
    }

    void placedOverTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("windowed") << QRect(100, 50, 800, 600) << false;
        QTest::newRow("full screen") << QRect(0, 0, 1024, 768) << false;
        // The centred spot would be negative here. x is -300 + (200 - w) / 2, at most -200 for any
        // width w, and y is at most -150. The form is expected at (0, 0) instead.
        QTest::newRow("main window off the top left") << QRect(-300, -200, 200, 100) << true;
    }

    void placedOverTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(bool, clamped);
        mainForm.setGeometry(main);
        // The loop runs twice: the yes/no dialog on the first pass and the about box over mainForm
        // on the second.
        for (int kind = 0; kind < 2; ++kind) {
            TModalForm* form = kind == 0 ? static_cast<TModalForm*>(CreateDialogForm())
                                         : static_cast<TModalForm*>(CreateAboutForm(&mainForm));
            QPoint pos;
            WhenShown(form, [&pos](QWidget* shown) {
                pos = shown->pos();
                shown->close();
            });
            // The size is read before showing, so the expected position assumes ShowModal does not
            // resize the form.
            const QSize size = form->size();
            form->ShowModal();
            // Centred with integer division. In the windowed row, x = 100 + (800 - w) / 2.
            const QPoint centred(main.left() + (main.width() - size.width()) / 2,
                                 main.top() + (main.height() - size.height()) / 2);
            QCOMPARE(pos, clamped ? QPoint(0, 0) : centred);
        }
        ProcessDeferredDeletes();
        // Restored to initTestCase's geometry for the tests that follow.
        mainForm.setGeometry(100, 50, 800, 600);
    }

    void missingDialogBackground()
    {
        const platform::HMODULE media = MediaLib;
        // The library is cleared only while the form is constructed, so only the background load
        // fails. It is put back before the form is shown.
        MediaLib = nullptr;
        QPointer<TDialogForm> dialog = CreateDialogForm();
        MediaLib = media;
        // Exactly one error box is expected, naming the missing resource.
        QCOMPARE(boxes, QStringList{QStringLiteral("Resource DialogBackground not found.")});
        QVERIFY(dialog->Image->Picture().Empty());
        WhenShown(dialog, [](QWidget* form) {
            QTest::mouseClick(form->findChild<TSeSkinButton*>("OkButton"), Qt::LeftButton);
        });
        QCOMPARE(dialog->Ask(QStringLiteral("Вы хотите обнулить статистику?")), 1);
        ProcessDeferredDeletes();
        QVERIFY(!dialog);
    }

    void aboutLinks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("urls");
        // Clicking a link opens its address through the shell and ends the loop with 2. Closing by
        // the frame icon also gives 2 but opens nothing.
        QTest::newRow("e-mail") << "emaillabel" << QStringList{"mailto:kvelor@example.org"};
        QTest::newRow("web") << "InternetLabel" << QStringList{"http://www.example.org"};
        QTest::newRow("frame close") << "" << QStringList{};
    }

    void aboutLinks()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, urls);
        QPointer<TAboutForm> about = CreateAboutForm(&mainForm);
        QCOMPARE(AboutForm, about.data());
        WhenShown(about, [&](QWidget* form) {
            if (label.isEmpty()) {
                CloseBy(form, "frame");
                return;
            }
            auto* link = form->findChild<TLabel*>(label);
            QCOMPARE(link->cursor().shape(), Application()->Cursor(crHand21).shape());
            QTest::mouseClick(link, Qt::LeftButton);
        });
        QCOMPARE(about->ShowModal(), 2);
        // The shell must have received exactly these addresses, in this order.
        QCOMPARE(shell.urls, urls);
        QVERIFY(about && !about->isVisible());
        ProcessDeferredDeletes();
        QVERIFY(!about);
        QVERIFY(boxes.isEmpty());
    }

    void aboutLayout()
    {
        QPointer<TAboutForm> about = CreateAboutForm(&mainForm);
        QCOMPARE(about->SeSkinForm1->ClientSize(), QSize(454, 517));
        QCOMPARE(about->SeSkinForm1->Caption(), QStringLiteral("О разработчиках"));
        QCOMPARE(about->LogoImage->geometry(), QRect(2, 0, 450, 257));
        QCOMPARE(about->LogoImage->Picture().Width(), 450);
        QCOMPARE(about->InternetLabel->Caption(), QStringLiteral("www.example.org"));
        // Every text fits inside the box, and the self-sizing lines keep their places.
        const QRect client(0, 0, 454, 517);
        // Every label must lie inside the client area. A self-sizing label must be exactly as
        // large as its caption measured on one line.
        for (TLabel* label : about->findChildren<TLabel*>()) {
            QVERIFY2(client.contains(label->geometry()), qPrintable(label->objectName() + label->Caption()));
            if (label->AutoSize()) {
                // A zero rect with DT_CALCRECT is grown to the extent of the caption.
                QRect needed(0, 0, 0, 0);
                DrawText(nullptr, label->font(), label->Caption(), needed, DT_CALCRECT);
                QCOMPARE(label->size(), needed.size());
            }
        }
        for (TLabel* paragraph : {about->Label6, about->Label8}) {
            QRect needed(0, 0, paragraph->width(), 0);
            // For the two paragraphs the width is fixed and DT_WORDBREAK wraps the caption to it.
            // The height this needs must not exceed the label's height.
            DrawText(nullptr, paragraph->font(), paragraph->Caption(), needed, DT_CALCRECT | DT_WORDBREAK);
            QVERIFY2(needed.height() <= paragraph->height(), qPrintable(paragraph->Caption()));
        }
        // The titles end before their links, which keep their places.
        QCOMPARE(about->emaillabel->geometry().topLeft(), QPoint(272, 456));
        QCOMPARE(about->InternetLabel->geometry().topLeft(), QPoint(272, 472));
        // The comparison is strict, so a title that reaches the link's first column fails.
        QVERIFY(about->Label4->geometry().right() < about->emaillabel->x());
        QVERIFY(about->Label5->geometry().right() < about->InternetLabel->x());
        QCOMPARE(about->Label2->geometry().topLeft(), QPoint(160, 496));
        WhenShown(about, [](QWidget* form) {
            Shoot(form, "about.png");
            form->close();
        });
        about->ShowModal();
        ProcessDeferredDeletes();
        QVERIFY(!about);
    }

    void missingAboutLogo()
    {
        const platform::HMODULE media = MediaLib;
        MediaLib = nullptr;
        QPointer<TAboutForm> about = CreateAboutForm(&mainForm);
        MediaLib = media;
        QCOMPARE(boxes, QStringList{QStringLiteral("Resource ABOUT_LOGO not found.")});
        QVERIFY(about->LogoImage->Picture().Empty());
        bool shown = false;
        WhenShown(about, [&shown](QWidget* form) {
            shown = true;
            form->close();
        });
        about->ShowModal();
        QVERIFY(shown);
        // Without the logo the client area keeps its full size.
        QCOMPARE(about->SeSkinForm1->ClientSize(), QSize(454, 517));
        ProcessDeferredDeletes();
        QVERIFY(!about);
    }

private:
    // Saves a picture of the form only when KVELOR_SHOTS_DIR is set. A failing save ends only this
    // function, and the failure is recorded.
    static void Shoot(QWidget* form, const char* name)
    {
        const QString dir = qEnvironmentVariable("KVELOR_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QVERIFY(form->grab().save(dir + "/" + name));
        }
    }

    // Texts of the error boxes shown during the current test function.
    QStringList boxes;
    testsupport::RecordingShell shell;
    // The window that the dialogs are centred over, and the parent of the about box.
    QWidget mainForm;
};

int main(int argc, char** argv)
{
    // The application is created before test, because test holds mainForm, and a widget needs the
    // application to exist first.
    TApplication app(argc, argv);
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogs.moc"
