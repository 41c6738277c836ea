#pragma once

// A windowless control that shows its text, already broken into lines, at the largest whole point
// size that fits its rectangle: the widest line with 12 pixels to spare, all lines in the height.
// Sizes are tried downward one point at a time from MaxFontSize (60 when 0) to 6.

#include "ui/controls/graphiccontrol.h"
#include "ui/text/text.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <list>

class TTextOut : public ui::TGraphicControl
{
    Q_OBJECT

public:
    explicit TTextOut(QWidget* parent = nullptr);

    // Where the last fit placed the text's rectangle, in client coordinates; may be negative.
    int TextLeft = 0;
    int TextTop = 0;

    // The largest size in points tried at the next Text; 0 means 60. Below 6 nothing caps the size:
    // the text is fitted down from the control's own font size.
    int MaxFontSize = 0;

    // The control's colour, which it never paints: the text is drawn over what lies beneath.
    QColor Color = Qt::white;

    const QString& Text() const { return m_text; }
    // Fits the size for value (also when it is the text already shown) and repaints at once. The fits
    // of the texts shown last are kept while those texts are held elsewhere too, so showing one of
    // them again measures nothing.
    void SetText(const QString& value);

    // The font the text is drawn in: the control's font at the fitted size. Only its colour is
    // taken from the control's font at paint time, so a font change shows without a new fit.
    const QFont& CanvasFont() const { return m_canvasFont; }

    // How many fits are kept: more than the texts a set of questions shows.
    static constexpr int FitMemory = 32;

protected:
    // Draws only the lines within the control.
    void Paint(QPainter& painter) override;
    // What DrawText with DT_CALCRECT gives text in font; 0 × 0 for no text. Virtual, so that a test
    // can count what a fit measures.
    virtual QSize Measure(const QFont& font, const QString& text) const;

private:
    // A text's fit at the control's font, size and MaxFontSize.
    struct TFit
    {
        ui::TTextLines Lines;
        QFont Font;
        QSize Size;
        int MaxFontSize = 0;
        QFont CanvasFont;
        int TextLeft = 0;
        int TextTop = 0;
    };
    TFit Fit(const QString& value, const QFont& font) const;

    QString m_text;
    QFont m_canvasFont;
    std::list<TFit> m_fits; // the one shown first
};
