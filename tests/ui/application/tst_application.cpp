// Guards the application object: errors escaping handlers become one error box and the loop goes on,
// posted messages arrive later and in order, and the cursor table falls back to the arrow.

#include "ui/application/application.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

#include <malloc.h>

using namespace ui;

namespace {

// One error box as the hook saw it: the caption shown and the text after the full-stop rule.
struct Box
{
    QString caption;
    QString text;
};

// A widget that records the messages it is given and can be told to fail on one.
class Receiver : public QWidget, public TMessageHandler
{
public:
    using QWidget::QWidget;
    // Throws before recording, so a failing message never appears in received; the test checks
    // that the one posted after it still does.
    void WndProc(int msg, qintptr wParam, qintptr lParam) override
    {
        if (msg == failOn) {
            throw std::runtime_error("Resource FSArrow1 not found");
        }
        received.append({msg, wParam, lParam});
    }
    struct Message
    {
        int msg;
        qintptr wParam;
        qintptr lParam;
    };
    QList<Message> received;
    // -1 means no message fails.
    int failOn = -1;
};

// Receives messages through event() rather than the mixin.
class EventReceiver : public QObject
{
public:
    // Takes only message events and answers true so they count as handled; every other event goes
    // to QObject as usual.
    bool event(QEvent* e) override
    {
        if (e->type() == TMessageEvent::EventType()) {
            received.append(static_cast<TMessageEvent*>(e)->Msg);
            return true;
        }
        return QObject::event(e);
    }
    QList<int> received;
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with no boxes and with the hook in place of the real modal box, so an error
    // is recorded instead of waiting for a click. Any warning containing "escaped" fails the test
    // unless the test expects it, as the escaped row does.
    void init()
    {
        boxes.clear();
        Application()->SetTitle(QStringLiteral("Квелор"));
        Application()->SetErrorBoxHook([this](const QString& caption, const QString& text) {
            boxes.append({caption, text});
        });
        QTest::failOnWarning(QRegularExpression(QStringLiteral("escaped")));
    }

    // The rows fix the expected text. A full stop is added after letters, digits, Cyrillic and a
    // slash, but not after a full stop, an exclamation mark, a closing parenthesis or a quote. An
    // empty message stays empty.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "x"
                                << "x.";
        QTest::newRow("full stop") << "x."
                                   << "x.";
        QTest::newRow("exclamation, 33") << "abc!"
                                         << "abc!";
        QTest::newRow("parenthesis, 41") << "a)"
                                         << "a)";
        QTest::newRow("slash, 47") << "a/"
                                   << "a/.";
        QTest::newRow("digit") << "Invalid data in line 7"
                               << "Invalid data in line 7.";
        QTest::newRow("quote, 39") << "Failed to set data for 'TrueAnswersCount'"
                                   << "Failed to set data for 'TrueAnswersCount'";
        QTest::newRow("cyrillic") << "Ошибка"
                                  << "Ошибка.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(TApplication::ErrorBoxText(message), shown);
    }

    // Each way a handler runs from the loop: the error is shown once, with the title as caption.
    // Handlers run through RunHandler; one that does not is still shown, as a last resort, with a warning.
    void errorInHandlerIsShownAndLoopGoesOn_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("timer") << "timer";
        QTest::newRow("posted message") << "posted";
        QTest::newRow("queued slot") << "queued";
        QTest::newRow("button click") << "click";
        QTest::newRow("not a std::exception") << "other";
        QTest::newRow("escaped into Qt") << "escaped";
    }
    // Every row sets up one failing handler and then a timer 20 ms on. Once that timer has run,
    // the loop has survived the error, and exactly one box must have been shown.
    void errorInHandlerIsShownAndLoopGoesOn()
    {
        QFETCH(QString, source);
        bool before = false;
        bool after = false;
        Receiver receiver;
        QPushButton button;
        QString expected = QStringLiteral("Resource FSArrow1 not found.");
        if (source == "timer") {
            QTimer::singleShot(0, this, [&] {
                RunHandler([&] {
                    before = true;
                    throw std::runtime_error("Resource FSArrow1 not found");
                    // Never reached: the throw ends the handler, which the check on after
                    // confirms.
                    after = true;
                });
            });
        } else if (source == "posted") {
            receiver.failOn = WM_NAVIGATE;
            PostMessage(&receiver, WM_NAVIGATE, 1, 0);
            // Posted behind the failing message, so it only arrives if delivery goes on after the
            // error.
            PostMessage(&receiver, WM_USER + 7, 0, 0);
        } else if (source == "queued") {
            QMetaObject::invokeMethod(
                this,
                [&] {
                    RunHandler([&] {
                        before = true;
                        throw std::runtime_error("Resource FSArrow1 not found");
                    });
                },
                Qt::QueuedConnection);
        } else if (source == "click") {
            connect(&button, &QPushButton::clicked, this, [&] {
                RunHandler([&] {
                    before = true;
                    throw std::runtime_error("Resource FSArrow1 not found");
                });
            });
            button.show();
            QTest::mouseClick(&button, Qt::LeftButton);
        } else if (source == "other") {
            expected = QStringLiteral("Unknown error.");
            QTimer::singleShot(0, this, [&] {
                RunHandler([&] {
                    before = true;
                    throw 42;
                });
            });
        } else {
            // Here the throw has no RunHandler around it and reaches Qt's delivery. It must still
            // be shown once, with a warning; the warning is expected here, so failOnWarning does
            // not fire.
            QTest::ignoreMessage(QtWarningMsg, "An error escaped an event handler into Qt's event delivery");
            QTimer::singleShot(0, this, [&] {
                before = true;
                throw std::runtime_error("Resource FSArrow1 not found");
            });
        }
        bool later = false;
        // Due after the row's zero-delay work; once it has run, the loop is known to be still
        // turning.
        QTimer::singleShot(20, this, [&] { later = true; });

        QTRY_VERIFY_WITH_TIMEOUT(later, 5000);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Квелор"));
        QCOMPARE(boxes[0].text, expected);
        QVERIFY(!after);
        if (source == "posted") {
            // The message after the failing one is still delivered.
            QCOMPARE(receiver.received.size(), 1);
            QCOMPARE(receiver.received[0].msg, WM_USER + 7);
        } else {
            QVERIFY(before);
        }
    }

    // RunCreateHandler catches the error itself. What the handler made before throwing stays, the
    // caller carries on with the next line, and the error is shown once.
    void createHandlerKeepsWhatWasMade()
    {
        QStringList made;
        Application()->RunCreateHandler([&] {
            made << "background";
            throw std::runtime_error("Resource INTRO not found");
            made << "picture";
        });
        made << "shown";
        QCOMPARE(made, (QStringList{"background", "shown"}));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Resource INTRO not found."));
    }

    // Nothing has arrived right after posting, so PostMessage does not deliver during the call.
    // Messages then arrive in posting order with their parameters intact. A plain QObject receives
    // its message through event(), as the mixin does.
    void postedMessagesArriveLaterInOrder()
    {
        Receiver receiver;
        EventReceiver plain;
        PostMessage(&receiver, WM_NAVIGATE, 2, 5);
        PostMessage(&receiver, WM_KEYDOWN, 777, 1);
        PostMessage(&plain, WM_NAVIGATE, 0, 0);
        PostMessage(&receiver, WM_NAVIGATE, 0, 0);
        QVERIFY(receiver.received.isEmpty());
        QVERIFY(plain.received.isEmpty());

        QTRY_COMPARE(receiver.received.size(), 3);
        QCOMPARE(receiver.received[0].msg, WM_NAVIGATE);
        QCOMPARE(receiver.received[0].wParam, qintptr(2));
        QCOMPARE(receiver.received[0].lParam, qintptr(5));
        QCOMPARE(receiver.received[1].msg, WM_KEYDOWN);
        QCOMPARE(receiver.received[1].wParam, qintptr(777));
        QCOMPARE(receiver.received[2].wParam, qintptr(0));
        QCOMPARE(plain.received, QList<int>{WM_NAVIGATE});
    }

    // The target is deleted before the loop runs, so the message must be dropped with no delivery
    // and no error box.
    void messageToDeletedTargetIsDropped()
    {
        auto* receiver = new Receiver;
        PostMessage(receiver, WM_NAVIGATE, 1, 0);
        delete receiver;
        QTest::qWait(20);
        QVERIFY(boxes.isEmpty());
    }

    // Counts are checked without waiting, so BroadcastMessage has delivered before it returns. It
    // reaches the shown window, its child and the never-shown widget alike.
    void broadcastReachesEveryWindowAtOnce()
    {
        Receiver top;
        auto* child = new Receiver(&top);
        Receiver other;
        top.show();
        BroadcastMessage(WM_FONTCHANGE, 0, 0);
        QCOMPARE(top.received.size(), 1);
        QCOMPARE(child->received.size(), 1);
        QCOMPARE(other.received.size(), 1);
        QCOMPARE(child->received[0].msg, WM_FONTCHANGE);
    }

    // The real box: modal, with the title as caption; Ctrl+C copies what it says, OK ends it.
    void errorBoxCopiesItsText()
    {
        // Clearing the hook brings back the real box. ShowErrorMessage blocks in the box's own
        // loop, so the zero-delay timer runs while the box is the active modal widget. The timer
        // reads the caption, presses Ctrl+C and then OK so that the call returns. The expected
        // text is the dashed layout QMessageBox copies: caption, message, buttons.
        Application()->SetErrorBoxHook({});
        QGuiApplication::clipboard()->clear();
        QString copied;
        QString caption;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            box->button(QMessageBox::Ok)->click();
        });
        Application()->ShowErrorMessage(QStringLiteral("Resource FSArrow1 not found"));
        QCOMPARE(caption, QStringLiteral("Квелор"));
        QCOMPARE(copied, QStringLiteral("---------------------------\nКвелор\n---------------------------\n"
                                        "Resource FSArrow1 not found.\n---------------------------\nOK\n"
                                        "---------------------------\n"));
    }

    // ApplyCursor ties a widget to a cursor id. Until the table holds an entry for an id, that id
    // shows the arrow. Setting an entry updates widgets already tied to it and leaves others
    // alone, and clearing it with nullopt goes back to the arrow.
    void cursorTable()
    {
        QWidget picture;
        QWidget button;
        ApplyCursor(&picture, crArrow20);
        ApplyCursor(&button, crHand21);
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);

        Application()->SetCursor(crHand21, QCursor(Qt::PointingHandCursor));
        QCOMPARE(Application()->Cursor(crHand21).shape(), Qt::PointingHandCursor);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(picture.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(Application()->Cursor(crClock22).shape(), Qt::ArrowCursor);

        Application()->SetCursor(crHand21, std::nullopt);
        QCOMPARE(Application()->Cursor(crHand21).shape(), Qt::ArrowCursor);
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    }

#ifdef M_MMAP_THRESHOLD
    // Screen-sized pictures made and freed one after another must not pile up in the heap.
    void freedPicturesGoBackToTheSystem()
    {
        // arena is heap space not taken by mapping, and it may grow by less than a quarter of one
        // picture: each picture is 800 × 600 × 4 = 1,920,000 bytes against the 480,000 allowed.
        // hblkhd counts bytes in mapped blocks, which must all be unmapped again once the pictures
        // are freed.
        const struct mallinfo2 before = mallinfo2();
        for (int i = 0; i < 3; ++i) {
            QImage picture(800, 600, QImage::Format_RGB32);
            picture.fill(Qt::white);
        }
        const struct mallinfo2 after = mallinfo2();
        QVERIFY(after.arena < before.arena + 800 * 600);
        QCOMPARE(after.hblkhd, before.hblkhd);
    }
#endif

private:
    // Error boxes the hook saw in the current test, cleared by init.
    QList<Box> boxes;
};

// The application object must exist before the tests run, since init calls Application() before
// every test.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
