// Guards the launcher's window: when the game program is started (ticks, clicks, the exit question),
// with which file and folder, and how the start picture is loaded, reported and made see-through.

#include "launcher/Form1Unit.h"
#include "platform/shell/shell.h"
#include "tests/support/bytes.h"
#include "tests/support/recordingshell.h"
#include "ui/application/application.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Colour of the strip along the window's bottom. The tests expect it from row 587 down to row 632,
// and behind both button glyphs, while row 586 above it is still picture or black.
const QColor stripColour(21, 21, 21);

// Returns the widget as rendered. The result is converted to RGB32 so that every shot has one
// format and QColor(pixel) compares by red, green and blue alone.
QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether some pixel of area has a colour for which accept holds.
template <typename Accept>
bool AnyPixel(const QImage& image, const QRect& area, Accept accept)
{
    // Both bounds are inclusive, since QRect's right() and bottom() are the last column and row
    // inside it. For example, a 70-wide rect at left 53 checks x from 53 to 122.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (accept(QColor(image.pixel(x, y)))) {
                return true;
            }
        }
    }
    return false;
}

// Collects the visible message boxes among the top-level widgets, in whatever order
// QApplication::topLevelWidgets() yields them. A box that is hidden but not yet deleted is
// skipped.
QList<QMessageBox*> OpenMessageBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            boxes.append(box);
        }
    }
    return boxes;
}

// The first visible message box, or nullptr when none is open.
QMessageBox* OpenMessageBox()
{
    const QList<QMessageBox*> boxes = OpenMessageBoxes();
    return boxes.isEmpty() ? nullptr : boxes.first();
}

// A bitmap file of width×height pixels of 24 or 32 bits, black but for the rows and columns the window
// shows, painted by colour(x, y), and its bottom-left pixel; sparse, so that it takes room for those
// alone however large it is.
template <typename Colour>
bool WriteLargeBitmap(const QString& path, int width, int height, int bitCount, bool topDown, Colour colour,
                      QRgb bottomLeft)
{
    // Builds the 14-byte file header. The size field is left 0, the two reserved 16-bit words are
    // written as one zero 32-bit value, and the pixel offset is 14 + 40 = 54, right after the
    // 40-byte info header.
    QByteArray head("BM");
    testsupport::put32(head, 0); // the file's size: too large to tell for some
    testsupport::put32(head, 0);
    testsupport::put32(head, 14 + 40);
    // A negative height in the info header marks the rows as stored top-down.
    head += testsupport::infoHeader(width, topDown ? -height : height, quint16(bitCount));
    // Each stored row is padded up to a multiple of 4 bytes. For example, 7000 pixels at 24 bits
    // gives (168000 + 31) / 32 * 4 = 21000 bytes; 32767 pixels at 32 bits gives 131068 bytes.
    const qint64 stride = (qint64(width) * bitCount + 31) / 32 * 4;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // ftruncate extends the file to its full size with zero bytes, so every pixel not written
    // later is black. For 32767×32767 at 32 bits that is 54 + 131068 × 32767, about 4.3 GB.
    // `written` becomes false at the first failing step and stays false.
    bool written = fd >= 0 && ::write(fd, head.constData(), size_t(head.size())) == head.size() &&
                   ::ftruncate(fd, off_t(head.size() + stride * height)) == 0;
    // Picture row y lies at storage row y when the rows are stored top-down, else from the bottom.
    const auto put = [&](int x, int y, int count, auto pixelAt) {
        // Bytes for count pixels starting at column x of picture row y, written at their place in
        // the file with one pwrite.
        QByteArray row;
        for (int i = 0; i < count; ++i) {
            const QRgb pixel = pixelAt(x + i);
            // Bitmap pixels are stored blue, green, red; at 32 bits a zero fourth byte follows
            // each pixel.
            row.append(char(qBlue(pixel))).append(char(qGreen(pixel))).append(char(qRed(pixel)));
            if (bitCount == 32) {
                row.append('\0');
            }
        }
        // For example, with 7000 rows stored bottom-up, picture row 0 is storage row 6999, at 54 +
        // 21000 × 6999 plus x × 3.
        const qint64 at = head.size() + stride * (topDown ? y : height - 1 - y) + qint64(x) * (bitCount / 8);
        // Once `written` is false, the && skips every later pwrite.
        written = written && ::pwrite(fd, row.constData(), size_t(row.size()), off_t(at)) == row.size();
    };
    // Only the rows and columns the 791×633 window can show are painted. The wide-and-low
    // 30000×400 row thus paints 400 rows of 791 pixels.
    for (int y = 0; y < std::min(height, 633); ++y) {
        put(0, y, std::min(width, 791), [&](int x) { return colour(x, y); });
    }
    // The last picture row is the bottom one whichever way rows are stored. Its first pixel gets
    // bottomLeft, the colour the launcher treats as see-through.
    put(0, height - 1, 1, [&](int) { return bottomLeft; });
    // close is called only for a descriptor that opened. True needs the open, every write and the
    // close to succeed.
    return fd >= 0 && ::close(fd) == 0 && written;
}

} // namespace

// Each test builds its own TForm1 on the temporary folder. init installs the recording shell and
// an error-box hook before each test, and cleanup puts back the previous shell and an empty hook
// after it.
class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    // The lists are cleared before the shell is installed, so each test sees only what its own
    // form started or opened. SetShell returns the shell it replaces, which cleanup restores.
    void init()
    {
        shell.programs.clear();
        shell.urls.clear();
        previousShell = platform::SetShell(&shell);
        boxes.clear();
        // Error boxes are recorded as (caption, text) pairs in place of being shown.
        ui::Application()->SetErrorBoxHook([this](const QString& caption, const QString& text) {
            boxes.append({caption, text});
        });
        QVERIFY(folder.isValid());
        // The folder is emptied and made again, so a start_screen.bmp from an earlier row or test
        // never reaches the next form.
        QDir(folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder.path()));
    }

    void cleanup()
    {
        // If the shell replaced in init was this same object, nullptr is installed rather than a
        // pointer back to it.
        platform::SetShell(previousShell == &shell ? nullptr : previousShell);
        ui::Application()->SetErrorBoxHook({});
    }

    void looksAsLaidOut()
    {
        TForm1 form(folder.path());
        form.show();
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form.size(), QSize(791, 633));
        QCOMPARE(form.windowTitle(), QStringLiteral("Квелор"));
        QCOMPARE(form.SpeedButton1->Hint(), QStringLiteral("Начать игру"));
        for (QWidget* hand : {static_cast<QWidget*>(form.Image1), static_cast<QWidget*>(form.SpeedButton1),
                              static_cast<QWidget*>(form.SpeedButton2)}) {
            QCOMPARE(hand->cursor().shape(), Qt::PointingHandCursor);
        }
        // The timer ticks once a second from construction on, and Tag starts at 0.
        QCOMPARE(form.Timer1->Interval(), 1000);
        QVERIFY(form.Timer1->Enabled());
        QCOMPARE(form.Tag, 0);

        // No picture: black above the strip; the glyphs' backgrounds merge with the strip.
        const QImage shot = Grab(&form);
        QCOMPARE(QColor(shot.pixel(400, 300)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(400, 586)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(400, 587)), stripColour);
        QCOMPARE(QColor(shot.pixel(790, 632)), stripColour);
        // Glyph rectangles centred in their buttons. Exit is 70×27 inside the 161-wide button at x
        // 8, so left 8 + 45 = 53, top 593. Start is 113×21 inside the 257-wide button at x 520, so
        // left 592, top 596.
        const QRect exitGlyph(8 + (161 - 70) / 2, 587 + 3 + 3, 70, 27);
        const QRect startGlyph(520 + (257 - 113) / 2, 587 + 3 + 6, 113, 21);
        // The glyphs' bottom-left pixels must be the strip's colour, so their backgrounds do not
        // stand out.
        QCOMPARE(QColor(shot.pixel(exitGlyph.bottomLeft())), stripColour);
        QCOMPARE(QColor(shot.pixel(startGlyph.bottomLeft())), stripColour);
        QVERIFY(AnyPixel(shot, exitGlyph, [](QColor c) { return c == QColor(Qt::white); }));
        // Some pixel of the start glyph is yellowish: strong red and green, little blue.
        QVERIFY(AnyPixel(shot, startGlyph, [](QColor c) { return c.red() > 200 && c.green() > 180 && c.blue() < 60; }));
    }

    // -1 never asks the question. The other rows tick that many times, click exit and answer No.
    // Each must still need exactly 30 further ticks, so answering resets the count.
    void startsAtThirtiethTick_data()
    {
        QTest::addColumn<int>("ticksBeforeExit");
        QTest::newRow("no exit question") << -1;
        QTest::newRow("No at once") << 0;
        QTest::newRow("No after 1 tick") << 1;
        QTest::newRow("No after 29 ticks") << 29;
    }
    void startsAtThirtiethTick()
    {
        QFETCH(int, ticksBeforeExit);
        TForm1 form(folder.path());
        form.SetQuestionHook([](const QString&, const QString&) { return QMessageBox::No; });
        form.show();
        if (ticksBeforeExit >= 0) {
            for (int i = 0; i < ticksBeforeExit; ++i) {
                form.Timer1Timer(form.Timer1);
            }
            form.SpeedButton2Click(form.SpeedButton2);
            // After No the timer is running again.
            QVERIFY(form.Timer1->Enabled());
        }
        // Ticks 1 to 29 start nothing and leave the window shown.
        for (int tick = 1; tick < 30; ++tick) {
            form.Timer1Timer(form.Timer1);
        }
        QVERIFY(shell.programs.isEmpty());
        QVERIFY(form.isVisible());

        // The 30th tick starts Kvelor in the launcher's folder, with that folder as working
        // folder, and hides the window.
        form.Timer1Timer(form.Timer1);
        QCOMPARE(shell.programs.size(), 1);
        QCOMPARE(shell.programs[0].program, folder.path() + "/Kvelor");
        QCOMPARE(shell.programs[0].workingFolder, folder.path());
        QVERIFY(!form.isVisible());

        // Forty more ticks start nothing more: the program is started once only.
        for (int tick = 0; tick < 40; ++tick) {
            form.Timer1Timer(form.Timer1);
        }
        QCOMPARE(shell.programs.size(), 1);
    }

    // Either the start button or the picture starts the program. The root folder yields "/Kvelor"
    // with a single slash, and a folder with spaces and quotes is passed as the same path
    // unchanged. The folders of these rows are never created.
    void clicksStart_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("launcherFolder");
        QTest::addColumn<QString>("program");
        const QString tmp = folder.path();
        QTest::newRow("start button") << "SpeedButton1" << tmp << tmp + "/Kvelor";
        QTest::newRow("picture") << "Image1" << tmp << tmp + "/Kvelor";
        QTest::newRow("root folder") << "SpeedButton1"
                                     << "/"
                                     << "/Kvelor";
        QTest::newRow("spaces and quotes") << "Image1" << tmp + "/a 'b' \"c\"" << tmp + "/a 'b' \"c\"/Kvelor";
    }
    void clicksStart()
    {
        QFETCH(QString, control);
        QFETCH(QString, launcherFolder);
        QFETCH(QString, program);
        TForm1 form(launcherFolder);
        form.show();
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        // (20, 10) lies inside each control, so the click lands on it.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(shell.programs.size(), 1);
        QCOMPARE(shell.programs[0].program, program);
        QCOMPARE(shell.programs[0].workingFolder, launcherFolder);
        QVERIFY(!form.isVisible());
        // Starting opens no address.
        QVERIFY(shell.urls.isEmpty());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("Yes") << QMessageBox::Yes;
        QTest::newRow("No") << QMessageBox::No;
    }
    void exitQuestion()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        TForm1 form(folder.path());
        form.show();
        // Twelve ticks first, so that Tag is not 0 when the question is asked and the hook's check
        // shows the count was reset.
        for (int i = 0; i < 12; ++i) {
            form.Timer1Timer(form.Timer1);
        }
        int asked = 0;
        form.SetQuestionHook([&](const QString& text, const QString& caption) {
            ++asked;
            // The count restarts and the timer rests while the question is open.
            [&] {
                QCOMPARE(text, QStringLiteral("Вы действительно хотите выйти?"));
                QCOMPARE(caption, QStringLiteral("Выход"));
                QCOMPARE(form.Tag, 0);
                QVERIFY(!form.Timer1->Enabled());
            }();
            return answer;
        });
        QTest::mouseClick(form.SpeedButton2, Qt::LeftButton, {}, QPoint(80, 16));
        QCOMPARE(asked, 1);
        // Yes hides the window; No keeps it shown.
        QCOMPARE(form.isVisible(), answer == QMessageBox::No);
        // After No the timer runs again; after Yes it stays off for good.
        QCOMPARE(form.Timer1->Enabled(), answer == QMessageBox::No);
        // Neither answer starts the program.
        QVERIFY(shell.programs.isEmpty());
    }

    // The window system's box: information icon, Yes and No, no owner, and the launcher stays usable.
    void exitQuestionBox_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("formVisible");
        QTest::addColumn<int>("started");
        QTest::newRow("Yes") << "Yes" << false << 0;
        QTest::newRow("No") << "No" << true << 0;
        QTest::newRow("start while asking") << "start" << false << 1;
    }
    // Unlike the other tests, no hook is set, so a real message box appears. SpeedButton2Click
    // returns only after the question is over, so the zero timer runs while it waits. If no box is
    // open then, the form is closed, `seen` stays empty, and QVERIFY2 fails.
    void exitQuestionBox()
    {
        QFETCH(QString, action);
        QFETCH(bool, formVisible);
        QFETCH(int, started);
        TForm1 form(folder.path());
        form.show();
        // A copy of the box's properties taken while it is open, since the box is gone once
        // SpeedButton2Click returns.
        struct Seen
        {
            QString text, caption;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons buttons;
            QWidget* owner = nullptr;
            Qt::WindowModality modality = Qt::ApplicationModal;
            QString yes, no;
            bool yesIsDefault = false;
        };
        std::optional<Seen> seen;
        QPointer<QMessageBox> shown;
        QTimer::singleShot(0, this, [&] {
            QMessageBox* box = OpenMessageBox();
            if (box == nullptr) {
                form.close();
                return;
            }
            shown = box;
            seen = Seen{box->text(),
                        box->windowTitle(),
                        box->icon(),
                        box->standardButtons(),
                        box->parentWidget(),
                        box->windowModality(),
                        box->button(QMessageBox::Yes)->text(),
                        box->button(QMessageBox::No)->text(),
                        box->defaultButton() == box->button(QMessageBox::Yes)};
            // "start" clicks the start button while the question is open. The program starts once,
            // the window hides, the box goes away and the timer is left enabled.
            if (action == "start") {
                QTest::mouseClick(form.SpeedButton1, Qt::LeftButton, {}, QPoint(20, 10));
            } else {
                box->button(action == "Yes" ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        form.SpeedButton2Click(form.SpeedButton2);
        QVERIFY2(seen, "no message box was shown");
        // QPointer becomes null when the box is deleted, so no answered box is left behind.
        QVERIFY(!shown);
        QCOMPARE(seen->text, QStringLiteral("Вы действительно хотите выйти?"));
        QCOMPARE(seen->caption, QStringLiteral("Выход"));
        QCOMPARE(seen->icon, QMessageBox::Information);
        QCOMPARE(seen->buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen->owner, nullptr);
        QCOMPARE(seen->modality, Qt::NonModal);
        QCOMPARE(seen->yes, QStringLiteral("Да"));
        QCOMPARE(seen->no, QStringLiteral("Нет"));
        QVERIFY(seen->yesIsDefault);
        QCOMPARE(form.isVisible(), formVisible);
        QCOMPARE(shell.programs.size(), started);
        // Only Yes leaves the timer off.
        QCOMPARE(form.Timer1->Enabled(), action != "Yes");
    }

    // "Выход" clicked again while its question is open asks a second question; "Да" in either ends
    // the launcher for good: the other question goes, the timer stays off and nothing is started.
    void exitAskedTwiceThenYes_data()
    {
        QTest::addColumn<bool>("front");
        QTest::newRow("Yes in the front question") << true;
        QTest::newRow("Yes in the question behind") << false;
    }
    void exitAskedTwiceThenYes()
    {
        QFETCH(bool, front);
        TForm1 form(folder.path());
        form.show();
        // Waits until the window is shown on screen before the clicks that follow.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        qsizetype questionsAtAnswer = -1;
        // Runs inside the first question. It schedules the answer and then clicks exit again; the
        // inner timer therefore fires inside the second question and counts the boxes open there.
        QTimer::singleShot(0, this, [&] {
            QMessageBox* first = OpenMessageBox();
            if (first == nullptr) {
                form.close();
                return;
            }
            QTimer::singleShot(0, this, [&, first] {
                const QList<QMessageBox*> open = OpenMessageBoxes();
                questionsAtAnswer = open.size();
                // The second question is whichever open box is not the first. If only one is open,
                // the first is used, and the count of 1 fails below.
                QMessageBox* second = open.size() == 2 ? (open.first() == first ? open.last() : open.first()) : first;
                (front ? second : first)->button(QMessageBox::Yes)->click();
            });
            QTest::mouseClick(form.SpeedButton2, Qt::LeftButton, {}, QPoint(80, 16));
        });
        // A question still open after that is answered "Нет", so a failing run still ends.
        QTimer unwind;
        connect(&unwind, &QTimer::timeout, this, [] {
            for (QMessageBox* box : OpenMessageBoxes()) {
                box->button(QMessageBox::No)->click();
            }
        });
        unwind.start(500);
        // Opens the first question and returns only once it is over.
        QTest::mouseClick(form.SpeedButton2, Qt::LeftButton, {}, QPoint(80, 16));
        unwind.stop();

        // Two questions were open when Yes was clicked, and Yes in either one left none open, the
        // window hidden and the timer off.
        QCOMPARE(questionsAtAnswer, 2);
        QVERIFY(OpenMessageBoxes().isEmpty());
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Timer1->Enabled());
        QVERIFY(shell.programs.isEmpty());
    }

    // Only a file that exists but cannot be read as a bitmap reports an error. A missing file or a
    // folder of that name silently leaves the picture empty.
    void picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("missing") << "missing" << QString() << QSize();
        QTest::newRow("folder of that name") << "folder" << QString() << QSize();
        QTest::newRow("not a bitmap") << "text"
                                      << "Bitmap image is not valid." << QSize();
        QTest::newRow("truncated bitmap") << "truncated"
                                          << "Bitmap image is not valid." << QSize();
        QTest::newRow("bitmap") << "bitmap" << QString() << QSize(791, 633);
        QTest::newRow("smaller bitmap") << "small" << QString() << QSize(300, 200);
        QTest::newRow("larger bitmap") << "large" << QString() << QSize(1000, 800);
    }
    void picture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, errorText);
        QFETCH(QSize, pictureSize);
        const QString path = folder.filePath("start_screen.bmp");
        // Blue, with its bottom-left pixel magenta, so the see-through colour differs from the
        // blue checked below. Rows without a size use a 791×633 image.
        QImage blue(pictureSize.isValid() ? pictureSize : QSize(791, 633), QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 200));
        blue.setPixel(0, blue.height() - 1, qRgb(255, 0, 255));
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all\n");
        } else if (kind == "truncated") {
            QVERIFY(blue.save(path, "BMP"));
            // Cut to 100 bytes: the headers remain but the pixel data is gone.
            QVERIFY(QFile::resize(path, 100));
        } else if (kind != "missing") {
            QVERIFY(blue.save(path, "BMP"));
        }

        TForm1 form(folder.path());
        form.show();
        if (errorText.isEmpty()) {
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1);
            // The caption is the application's title, set in main.
            QCOMPARE(boxes[0].first, QStringLiteral("Квелор"));
            QCOMPARE(boxes[0].second, errorText);
        }
        QVERIFY(form.isVisible());
        // The picture is empty exactly in the rows whose file gives no picture.
        QCOMPARE(form.Image1->Picture().Empty(), !pictureSize.isValid());
        const QImage shot = Grab(&form);
        const QColor expected = pictureSize.isValid() ? QColor(0, 0, 200) : QColor(Qt::black);
        QCOMPARE(QColor(shot.pixel(10, 10)), expected);
        // A smaller picture is drawn from the top-left corner; beyond its 300 columns or 200 rows
        // the window is black.
        if (pictureSize == QSize(300, 200)) {
            QCOMPARE(QColor(shot.pixel(299, 199)), expected);
            QCOMPARE(QColor(shot.pixel(300, 100)), QColor(Qt::black));
            QCOMPARE(QColor(shot.pixel(100, 200)), QColor(Qt::black));
        }
        QCOMPARE(QColor(shot.pixel(10, 600)), stripColour);
        QCOMPARE(form.size(), QSize(791, 633));
        // A larger picture is cut: the window stays 791×633, and (790, 586), just above the strip,
        // still shows blue.
        if (pictureSize == QSize(1000, 800)) {
            QCOMPARE(QColor(shot.pixel(790, 586)), expected);
        }
    }

    // Pixels of the picture's bottom-left colour show the black window; all others show the picture.
    void transparency()
    {
        // The background is magenta, the bottom-left colour, so everything outside the 300×200
        // patch shows black.
        QImage picture(791, 633, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 255));
        for (int y = 100; y < 300; ++y) {
            for (int x = 200; x < 500; ++x) {
                picture.setPixel(x, y, qRgb((x * 7) % 256, 200, 40));
            }
        }
        // An exact match inside the patch turns black, while a pixel differing by one in red keeps
        // its colour.
        picture.setPixel(350, 200, qRgb(255, 0, 255));
        picture.setPixel(351, 200, qRgb(254, 0, 255));
        QVERIFY(picture.save(folder.filePath("start_screen.bmp"), "BMP"));

        TForm1 form(folder.path());
        form.show();
        const QImage shot = Grab(&form);
        QCOMPARE(QColor(shot.pixel(0, 0)), QColor(Qt::black));
        // (600, 400) lies outside the patch, on the magenta background.
        QCOMPARE(QColor(shot.pixel(600, 400)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(350, 200)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(351, 200)), QColor(254, 0, 255));
        // Pixels of the patch come through unchanged.
        QCOMPARE(QColor(shot.pixel(210, 110)), QColor(picture.pixel(210, 110)));
        QCOMPARE(QColor(shot.pixel(499, 299)), QColor(picture.pixel(499, 299)));
        QCOMPARE(QColor(shot.pixel(400, 620)), stripColour);
    }

    // A picture larger than the window is cut at its edges, however large: Qt's own limit on the size
    // of a picture refuses these whole, and they would take gigabytes.
    void largePictureCutAtTheEdges_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bitCount");
        QTest::addColumn<bool>("topDown");
        QTest::newRow("7000×7000, 24 bits") << QSize(7000, 7000) << 24 << false;
        QTest::newRow("the largest, 32 bits, top-down") << QSize(32767, 32767) << 32 << true;
        QTest::newRow("wide and low") << QSize(30000, 400) << 24 << false;
    }
    void largePictureCutAtTheEdges()
    {
        QFETCH(QSize, size);
        QFETCH(int, bitCount);
        QFETCH(bool, topDown);
        const QRgb magenta = qRgb(255, 0, 255);
        // Columns vary as x % 200. The magenta pixel at (350, 200) matches the bottom-left colour
        // written at the picture's last row.
        const auto colour = [&](int x, int y) { return x == 350 && y == 200 ? magenta : qRgb(x % 200, 40, 200); };
        QVERIFY(WriteLargeBitmap(folder.filePath("start_screen.bmp"), size.width(), size.height(), bitCount, topDown,
                                 colour, magenta));

        TForm1 form(folder.path());
        form.show();
        // Such a picture reports no error.
        QCOMPARE(boxes, (QList<QPair<QString, QString>>()));
        // The picture kept is no larger than the window.
        QVERIFY(form.Image1->Picture().Width() <= 791 && form.Image1->Picture().Height() <= 633);
        const QImage shot = Grab(&form);
        QCOMPARE(QColor(shot.pixel(10, 10)), QColor(colour(10, 10)));
        QCOMPARE(QColor(shot.pixel(790, 399)), QColor(colour(790, 399)));
        // When the picture is taller than 586 rows, the window's last row above the strip shows
        // it. The 400-row picture leaves row 400 black.
        if (size.height() > 586) {
            QCOMPARE(QColor(shot.pixel(790, 586)), QColor(colour(790, 586)));
        } else {
            QCOMPARE(QColor(shot.pixel(10, 400)), QColor(Qt::black));
        }
        // The colour of the whole picture's bottom-left pixel, far outside the window, shows black.
        QCOMPARE(QColor(shot.pixel(350, 200)), QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(351, 200)), QColor(colour(351, 200)));
    }

private:
    // One temporary folder serves every test; init empties it each time.
    QTemporaryDir folder;
    // Starts nothing, and says so.
    testsupport::RecordingShell shell;
    // The shell that init replaced, restored in cleanup.
    platform::Shell* previousShell = nullptr;
    // Error boxes reported to the hook, as (caption, text) pairs.
    QList<QPair<QString, QString>> boxes;
};

int main(int argc, char** argv)
{
    // The application is built before the test object, with the title the error-box checks expect
    // as their caption.
    ui::TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Квелор"));
    TestLauncher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_launcher.moc"
