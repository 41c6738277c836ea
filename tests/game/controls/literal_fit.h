/*
 * Reference fit for a self-sizing text. The text is split into lines, and the widest line picks
 * the largest point size, from maxFontSize (or 60 when it is 0) down to 6, that leaves a 12-pixel
 * margin across. From that size the whole text is measured again, stepping down until its height
 * fits the control. TextLeft and TextTop centre the measured block, and LiteralPaint draws the
 * whole text with that font and offset, centred, over a clear brush.
 */
#pragma once

// The self-fitting text's fit and drawing exactly as described step by step, kept as the reference
// that TTextOut must match: each size of the height pass measures the whole text, and the whole
// text is drawn.

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace fittest {

struct TLiteralFit
{
    QFont Font;
    int TextLeft = 0;
    int TextTop = 0;
};

// Empty text measures 0 by 0 without calling DrawText at all.
inline QSize LiteralMeasure(const QFont& font, const QString& text)
{
    if (text.isEmpty()) {
        return {0, 0};
    }
    QRect r(0, 0, 0, 0);
    ui::DrawText(nullptr, font, text, r, ui::DT_CALCRECT);
    return r.size();
}

inline void SetPoints(QFont& font, int points)
{
    font.setPixelSize(std::max(1, ui::PointsToPixels(points)));
}

// controlFont, whose size is in pixels, fitted to a control of size.
inline TLiteralFit LiteralFit(const QFont& controlFont, QSize size, int maxFontSize, const QString& text)
{
    TLiteralFit fit{controlFont};
    QStringList lines;
    QString current;
    // A CR LF pair ends one line, a lone CR or LF ends one each, and an empty final piece is
    // dropped: "ab\r\ncd\n" gives "ab" and "cd", while "a\n\nb" gives "a", "" and "b".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(current);
            current.clear();
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            current += text[i];
        }
    }
    if (!current.isEmpty()) {
        lines.append(current);
    }

    int widest = 0;
    qsizetype widestLine = 0;
    QSize last = size;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        last = LiteralMeasure(fit.Font, lines[i]);
        if (last.width() > widest) {
            widest = last.width();
            widestLine = i;
        }
    }
    const QString widestText = widestLine < lines.size() ? lines[widestLine] : QString();
    for (int points = maxFontSize != 0 ? maxFontSize : 60; points >= 6; --points) {
        SetPoints(fit.Font, points);
        last = LiteralMeasure(fit.Font, widestText);
        if (size.width() >= last.width() + 12) {
            break;
        }
    }
    fit.TextLeft = (size.width() - (last.width() + 12)) / 2;

    last = size;
    const int pixels = fit.Font.pixelSize() * 72;
    // The height pass starts from the width pass's size, converted back to points at 96 pixels an
    // inch with rounding: 20 pixels give (1440 + 48) / 96 = 15 points.
    for (int points = (pixels + 48) / 96; points >= 6; --points) {
        SetPoints(fit.Font, points);
        last = LiteralMeasure(fit.Font, text);
        if (size.height() >= last.height()) {
            break;
        }
    }
    // When even 6 points is too tall, the last measure stands and the offset turns negative.
    fit.TextTop = (size.height() - last.height()) / 2;
    return fit;
}

inline void LiteralPaint(QPainter& painter, const TLiteralFit& fit, QSize size, const QString& text,
                         const QColor& colour)
{
    ui::TCanvas canvas(&painter);
    canvas.BrushClear = true;
    canvas.Font = fit.Font;
    canvas.FontColor = colour;
    QRect r(fit.TextLeft, fit.TextTop, size.width() - fit.TextLeft, size.height() - fit.TextTop);
    canvas.DrawText(text, r, ui::DT_CENTER | ui::DT_VCENTER);
}

} // namespace fittest
