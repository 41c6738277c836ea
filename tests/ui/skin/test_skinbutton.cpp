// Guards the skinned button's clicks, modal result, pointer events, states and glyph transparency.

#include "ui/skin/skinbutton.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace ui;

class TestSkinButton : public QObject
{
    Q_OBJECT
private slots:
    // how picks the interaction and clicks is the expected number of OnClick calls. Right clicks,
    // releases outside the button and disabled buttons must not click.
    void clicks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left click") << "left" << 1;
        QTest::newRow("right click") << "right" << 0;
        QTest::newRow("released outside") << "outside" << 0;
        QTest::newRow("disabled") << "disabled" << 0;
        QTest::newRow("by the program") << "program" << 1;
        QTest::newRow("space key") << "space" << 1;
    }

    void clicks()
    {
        QFETCH(QString, how);
        QFETCH(int, clicks);
        QWidget window;
        window.resize(200, 100);
        auto* button = new TSeSkinButton(&window);
        button->setGeometry(10, 10, 105, 41);
        button->SetCaption(QStringLiteral("выбрать"));
        int count = 0;
        // The handler also checks that the sender passed to OnClick is the button itself.
        button->OnClick = [&](QObject* sender) {
            QCOMPARE(sender, button);
            ++count;
        };
        window.show();
        // Waits until the window is exposed so synthetic mouse and key events reach a mapped
        // widget.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (how == QLatin1String("left")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == QLatin1String("right")) {
            QTest::mouseClick(button, Qt::RightButton);
        } else if (how == QLatin1String("outside")) {
            QTest::mousePress(button, Qt::LeftButton);
            QCOMPARE(button->State(), TSeSkinButton::TState::Pressed);
            // The release point is in button coordinates, outside its 105x41 rect, so pressing and
            // then leaving must not click.
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 80));
        } else if (how == QLatin1String("disabled")) {
            button->setEnabled(false);
            QCOMPARE(button->State(), TSeSkinButton::TState::Disabled);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == QLatin1String("program")) {
            button->Click();
        } else {
            // The space key only reaches the button once it has focus.
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        }
        QCOMPARE(count, clicks);
    }

    void modalResultEndsTheDialogAfterOnClick_data()
    {
        QTest::addColumn<int>("modalResult");
        QTest::addColumn<bool>("byProgram");
        QTest::newRow("yes, pressed") << 1 << false;
        QTest::newRow("no, pressed") << 2 << false;
        QTest::newRow("yes, by the program") << 1 << true;
    }

    void modalResultEndsTheDialogAfterOnClick()
    {
        QFETCH(int, modalResult);
        QFETCH(bool, byProgram);
        QDialog dialog;
        dialog.resize(200, 100);
        auto* button = new TSeSkinButton(&dialog);
        button->setGeometry(10, 10, 70, 25);
        button->SetModalResult(modalResult);
        bool visibleInOnClick = false;
        button->OnClick = [&](QObject*) { visibleInOnClick = dialog.isVisible(); };
        // The zero-delay timer holds the click until exec's event loop runs. exec must then return
        // the modal result, and visibleInOnClick shows OnClick ran while the dialog was still
        // open.
        QTimer::singleShot(0, &dialog, [&] {
            if (byProgram) {
                button->Click();
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        QCOMPARE(dialog.exec(), modalResult);
        QVERIFY(visibleInOnClick);
    }

    // Without SetModalResult, Click must not close the dialog.
    void noModalResultLeavesTheDialogOpen()
    {
        QDialog dialog;
        auto* button = new TSeSkinButton(&dialog);
        button->resize(70, 25);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        button->Click();
        QVERIFY(dialog.isVisible());
    }

    void pointerEnterAndLeave()
    {
        QWidget window;
        window.resize(300, 100);
        auto* button = new TSeSkinButton(&window);
        button->setGeometry(10, 10, 105, 41);
        QStringList log;
        button->OnMouseEnter = [&](QObject* sender) { log << (sender == button ? "enter" : "?"); };
        button->OnMouseLeave = [&](QObject* sender) { log << (sender == button ? "leave" : "?"); };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pointer starts outside the button so the next move counts as entering it.
        // QTRY_COMPARE retries because enter and leave may arrive after the move returns.
        QTest::mouseMove(&window, QPoint(250, 80));
        QTest::mouseMove(button, QPoint(20, 20));
        QTRY_COMPARE(log, QStringList{"enter"});
        QCOMPARE(button->State(), TSeSkinButton::TState::Hot);
        QTest::mouseMove(&window, QPoint(250, 80));
        QTRY_COMPARE(log, (QStringList{"enter", "leave"}));
        QCOMPARE(button->State(), TSeSkinButton::TState::Normal);
    }

    // The bottom-left pixel (0, 2) is magenta, so every magenta pixel, (3, 0) too, gets alpha 0
    // while (1, 1) keeps its colour. Blackening the source afterwards must not change the button's
    // glyph, and a null image clears it.
    void glyphIsCopiedAndKeyedByItsBottomLeftPixel()
    {
        QImage glyph(4, 3, QImage::Format_RGB32);
        glyph.fill(QColor(255, 0, 255));
        glyph.setPixel(1, 1, qRgb(10, 20, 30));
        TSeSkinButton button;
        button.SetGlyph(glyph);
        glyph.fill(Qt::black); // the button keeps its own copy
        QCOMPARE(qAlpha(button.Glyph().pixel(0, 2)), 0);
        QCOMPARE(qAlpha(button.Glyph().pixel(3, 0)), 0);
        QCOMPARE(button.Glyph().pixel(1, 1), qRgb(10, 20, 30));
        button.SetGlyph(QImage());
        QVERIFY(button.Glyph().isNull());
        button.SetHint(QStringLiteral("Развернуть во весь экран"));
        QCOMPARE(button.toolTip(), QStringLiteral("Развернуть во весь экран"));
    }
};

QTEST_MAIN(TestSkinButton)
#include "test_skinbutton.moc"
