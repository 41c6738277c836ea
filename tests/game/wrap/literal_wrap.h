#pragma once

// The wrapping exactly as described step by step, kept as the reference that game::WrapText must
// match: each line is found by shortening the whole rest one character at a time.

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QRect>
#include <QString>

namespace wraptest {

inline int LiteralWrapText(ui::TCanvas& canvas, const QRect& rect, QString& text)
{
    const auto measure = [&canvas](const QString& s, QRect& r) { canvas.DrawText(s, r, ui::DT_CALCRECT); };
    const int width = rect.width();
    QRect r(0, 0, 0, 0);
    QString lines;
    QString rest = text;
    measure(rest, r);
    while (r.width() + 6 >= width && !rest.isEmpty()) {
        QString line = rest;
        measure(line, r);
        while (r.width() + 6 > width && line.size() > 1) {
            line.chop(1);
            measure(line, r);
        }
        const qsizetype blank = line.lastIndexOf(u' ');
        if (blank >= 0) {
            line.truncate(blank + 1);
        }
        rest.remove(0, line.size());
        lines += line;
        lines += QStringLiteral("\r\n");
        measure(rest, r);
    }
    text = lines + rest;
    measure(text, r);
    return r.height();
}

} // namespace wraptest
