// kvelor_gallery <out.png>: renders every skinned control in each of its states into one picture.

#include "ui/skin/skinbutton.h"
#include "ui/skin/skinengine.h"
#include "ui/skin/skinform.h"
#include "ui/skin/skinlistbox.h"
#include "ui/skin/skinpanel.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

using namespace ui;

namespace {

// Sets the size in pixels rather than points, so text size in the saved picture does not depend on
// the screen's DPI.
QFont UiFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Makes a bold 11-pixel label at (x, y); adjustSize fits the label to its text so long captions
// are not clipped at the default label size.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setFont(UiFont(11, true));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Sends an enter event and a buttonless mouse move at pos, given in the widget's own coordinates,
// straight to the widget with sendEvent. They are handled at once with no real pointer. The enter
// event also needs the point in window and global coordinates.
void MakeHot(QWidget* widget, QPoint pos)
{
    QEnterEvent enter(pos, widget->mapTo(widget->window(), pos), widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Moves the pointer to the centre and sends a left press with no release, so the button is still
// pressed when the page is rendered.
void Press(QWidget* widget)
{
    const QPoint pos = widget->rect().center();
    MakeHot(widget, pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, widget->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 on wrong usage and 1 when the picture cannot be saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // Turned off before any skinned form is built, so the states drawn below do not depend on
    // timing.
    TSeSkinForm::SetAnimationEnabled(false);
    TSeSkinEngine engine;

    QWidget page;
    page.setFont(UiFont(11));
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(0xe8, 0xeb, 0xef));
    page.setPalette(palette);
    // The output image takes this size, because out is made from page.size().
    page.resize(820, 420);

    // Buttons: normal, hot, pressed, disabled, and one with a glyph.
    Caption(&page, QStringLiteral("TSeSkinButton: normal / hot / pressed / disabled / glyph"), 16, 12);
    // One caption per state; the button at index 3 is disabled below to show the disabled state.
    const char* labels[] = {"выбрать", "подсказка", "ответить", "назад"};
    QList<TSeSkinButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* button = new TSeSkinButton(&page);
        button->SetSkinEngine(&engine);
        button->SetCaption(QString::fromUtf8(labels[i]));
        button->setFont(UiFont(11));
        // Buttons start at x 16 and step 115 pixels. Each is 105 wide, leaving 10-pixel gaps, and
        // the glyph button follows at 16 + 4 * 115 = 476.
        button->setGeometry(16 + i * 115, 34, 105, 41);
        buttons.append(button);
    }
    buttons[3]->setEnabled(false);
    // A magenta background with a dark triangle. The bottom-left pixel (0, 15) lies outside the
    // triangle, so it stays magenta and serves as the transparent key described in the button
    // tests.
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    {
        // The painter lives in its own scope so it has finished with the image before SetGlyph
        // uses it.
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1d, 0x33, 0x54));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(3, 2), QPoint(13, 8), QPoint(3, 14)}));
    }
    auto* glyphButton = new TSeSkinButton(&page);
    glyphButton->SetSkinEngine(&engine);
    glyphButton->SetGlyph(glyph);
    glyphButton->setGeometry(16 + 4 * 115, 34, 30, 24);

    // Panels: open and rolled, in the game's colours.
    Caption(&page, QStringLiteral("TSeSkinPanel: open / rolled"), 16, 92);
    auto* open = new TSeSkinPanel(&page);
    open->setGeometry(16, 112, 380, 250);
    open->SetColor(QColor(241, 244, 255));
    open->SetCaption(QStringLiteral("Список вопросов"));
    open->SetCaptionFont(UiFont(11));
    open->SetCaptionFontColor(QColor(0, 0, 128));
    auto* rolled = new TSeSkinPanel(&page);
    rolled->setGeometry(16, 370, 380, 200);
    rolled->SetNormalHeight(200);
    rolled->SetColor(QColor(241, 244, 255));
    rolled->SetCaption(QStringLiteral("Список ответов"));
    rolled->SetCaptionFont(UiFont(11));
    rolled->SetCaptionFontColor(QColor(0, 0, 128));
    rolled->SetRolled(true);

    // The list inside the open panel: selected, hot and used items, with a scroll bar.
    auto* list = new TSeSkinListBox(open);
    list->SetSkinEngine(&engine);
    list->setFont(UiFont(14));
    // Placed inside the open panel's 380x250 area, with 3 pixels on each side and 23 pixels at the
    // top left for the caption.
    list->setGeometry(3, 23, 374, 222);
    // Thirteen items are more than the list's height shows, so it needs its scroll bar.
    const char* items[] = {"Столица Франции?",
                           "Самая длинная река Европы?",
                           "Кто написал «Войну и мир»?",
                           "Сколько планет в Солнечной системе?",
                           "Самая высокая гора мира?",
                           "Химический символ золота?",
                           "Год первого полёта человека в космос?",
                           "Самый большой океан?",
                           "Автор «Евгения Онегина»?",
                           "Столица Японии?",
                           "Сколько костей у взрослого человека?",
                           "Самое глубокое озеро?",
                           "Самая маленькая птица?"};
    for (const char* item : items) {
        list->Add(QString::fromUtf8(item));
    }
    // Item 1 is selected and item 2 is disabled; item 3 is made hot after the page is shown.
    list->SetItemIndex(1);
    list->SetItemEnabled(2, false);

    // A short list without a scroll bar, beside it.
    Caption(&page, QStringLiteral("TSeSkinListBox: selected / hot / disabled"), 420, 92);
    auto* shortList = new TSeSkinListBox(&page);
    shortList->SetSkinEngine(&engine);
    shortList->setFont(UiFont(13));
    shortList->setGeometry(420, 112, 380, 120);
    for (const char* item : {"Выбранный пункт", "Пункт под указателем", "Использованный пункт", "Обычный пункт"}) {
        shortList->Add(QString::fromUtf8(item));
    }
    shortList->SetItemIndex(0);
    shortList->SetItemEnabled(2, false);

    // The page is shown and its events processed first, so mapToGlobal gives real positions and
    // the widgets handle the synthetic enter, move and press events.
    page.show();
    QApplication::processEvents();
    MakeHot(buttons[1], buttons[1]->rect().center());
    Press(buttons[2]);
    // ItemRect is translated by the client area's top-left corner to get the widget coordinates
    // MakeHot needs.
    const QRect hotRect = shortList->ItemRect(1).translated(shortList->ClientArea().topLeft());
    MakeHot(shortList, hotRect.center());
    const QRect listHot = list->ItemRect(3).translated(list->ClientArea().topLeft());
    MakeHot(list, listHot.center());

    // A dialog in its skinned frame, like the yes/no question.
    QDialog dialog;
    dialog.setFont(UiFont(11));
    // The frame holds the dialog and the engine. Content goes into frame.Client(), and
    // SetClientSize gives that inner area 330x95 for the question and buttons.
    TSeSkinForm frame(&dialog, &engine);
    frame.SetCaption(QStringLiteral("Квелор [1.0]"));
    frame.SetBorderIcons(TSeSkinForm::kbiClose | TSeSkinForm::kbiSystemMenu | TSeSkinForm::kbiMinimize);
    frame.SetClientSize(QSize(330, 95));
    auto* question = new QLabel(QStringLiteral("Вы хотите выйти в Windows?"), frame.Client());
    question->setFont(UiFont(17));
    question->setAlignment(Qt::AlignCenter);
    question->setGeometry(0, 20, 329, 26);
    auto* no = new TSeSkinButton(frame.Client());
    no->SetSkinEngine(&engine);
    no->SetCaption(QStringLiteral("нет"));
    no->setGeometry(86, 59, 70, 25);
    auto* yes = new TSeSkinButton(frame.Client());
    yes->SetSkinEngine(&engine);
    yes->SetCaption(QStringLiteral("да"));
    yes->setGeometry(168, 60, 71, 24);
    // Shown and processed so grab() captures the dialog already drawn.
    dialog.show();
    QApplication::processEvents();

    // page.render draws only the page and its children. The dialog is a separate window, so it is
    // grabbed and painted at (420, 272) under its own heading.
    QImage out(page.size(), QImage::Format_RGB32);
    page.render(&out);
    {
        QPainter painter(&out);
        painter.setFont(UiFont(11, true));
        painter.drawText(QPoint(420, 262), QStringLiteral("TSeSkinForm: the frame of a dialog"));
        painter.drawImage(QPoint(420, 272), dialog.grab().toImage());
    }
    // The path is converted with fromLocal8Bit because argv uses the local encoding.
    if (!out.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
