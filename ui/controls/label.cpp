/*
 * Paints a caption through DrawText, using flags built from the alignment and word-wrap settings.
 * AdjustBounds measures the caption with the same flags plus DT_CALCRECT and resizes the label
 * when AutoSize is on. Changes to the caption, word wrap or font re-measure the label; an
 * alignment change only repaints it.
 */
#include "ui/controls/label.h"

#include "ui/text/text.h"

#include <QPainter>

namespace ui {

TLabel::TLabel(QWidget* parent)
    : TGraphicControl(parent)
{}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    AdjustBounds();
    update();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        update();
    }
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (autoSize != m_autoSize) {
        m_autoSize = autoSize;
        AdjustBounds();
    }
}

void TLabel::SetWordWrap(bool wordWrap)
{
    if (wordWrap != m_wordWrap) {
        m_wordWrap = wordWrap;
        AdjustBounds();
        update();
    }
}

unsigned TLabel::DrawFlags() const
{
    unsigned flags = m_wordWrap ? DT_WORDBREAK : 0;
    if (m_alignment == TAlignment::taCenter) {
        flags |= DT_CENTER;
    } else if (m_alignment == TAlignment::taRightJustify) {
        flags |= DT_RIGHT;
    }
    return flags;
}

void TLabel::AdjustBounds()
{
    if (!m_autoSize) {
        return;
    }
    // An empty caption is measured as one blank, so the label keeps a line's height.
    QString measured = m_caption;
    // A caption that is only "&" is padded with a blank in the same way.
    if (measured.isEmpty() || measured == QStringLiteral("&")) {
        measured += u' ';
    }
    QRect bounds(0, 0, width(), height());
    // The measured size comes back in bounds, which starts at the current size.
    DrawText(nullptr, font(), measured, bounds, DrawFlags() | DT_CALCRECT);
    int left = x();
    // The right edge stays put. For example, a label at x 100 and 80 wide whose text measures 50
    // moves to x 130, keeping its right edge at 180.
    if (m_alignment == TAlignment::taRightJustify && !m_wordWrap) {
        left += width() - bounds.width();
    }
    setGeometry(left, y(), bounds.width(), bounds.height());
}

void TLabel::Paint(QPainter& painter)
{
    // The text colour is the palette's window-text colour, as FontColor reads it.
    painter.setPen(FontColor());
    QRect bounds = rect();
    DrawText(&painter, font(), m_caption, bounds, DrawFlags());
}

void TLabel::FontChanged()
{
    AdjustBounds();
    update();
}

} // namespace ui
