#include "game/WrapText.h"

#include "ui/text/canvas.h"
#include "ui/text/text.h"

namespace game {

namespace {

constexpr int Spare = 6;

// DT_CALCRECT into r, whose left and top stay 0; an empty text leaves r as it was.
void Measure(ui::TCanvas& canvas, const QString& text, QRect& r)
{
    canvas.DrawText(text, r, ui::DT_CALCRECT);
}

} // namespace

int WrapText(ui::TCanvas& canvas, const QRect& rect, QString& text)
{
    const int width = rect.width();
    QRect r(0, 0, 0, 0);
    QString lines;
    QString rest = text;
    Measure(canvas, rest, r);
    // An empty rest leaves the measurement as it was, so the loop also ends on the rest itself.
    while (r.width() + Spare >= width && !rest.isEmpty()) {
        QString line = rest;
        Measure(canvas, line, r);
        // One character always goes, so a width too narrow for any character cannot stall the loop.
        while (r.width() + Spare > width && line.size() > 1) {
            line.chop(1);
            Measure(canvas, line, r);
        }
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank >= 0) {
            line.truncate(blank + 1);
        }
        rest.remove(0, line.size());
        lines += line;
        lines += QStringLiteral("\r\n");
        Measure(canvas, rest, r);
    }
    text = lines + rest;
    Measure(canvas, text, r);
    return r.height();
}

} // namespace game
