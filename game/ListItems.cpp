#include "game/ListItems.h"

#include "ui/text/canvas.h"
#include "ui/text/text.h"

#include <QPainter>

namespace game {

namespace {

const QColor SelectedFill(214, 223, 247);
const QColor UsedFill(241, 244, 255);
const QColor HotText(0, 0, 128);

// Fill, then a black 1-pixel frame just inside the cell.
void FillAndFrame(ui::TCanvas& canvas, const QRect& cell, const QColor& fill)
{
    canvas.BrushClear = false;
    canvas.BrushColor = fill;
    canvas.FillRect(cell);
    canvas.BrushColor = Qt::black;
    canvas.FrameRect(cell);
}

// Marks are bitmaps drawn as they are: an alpha channel, as a 32-bit bitmap may bring, is ignored.
void DrawMark(ui::TCanvas& canvas, int x, int y, const QImage& mark)
{
    canvas.Draw(x, y, mark.hasAlphaChannel() ? mark.convertToFormat(QImage::Format_RGB32) : mark);
}

} // namespace

void DrawListItem(ui::TSeSkinListBox* listBox, QPainter& painter, int index, const QRect& rect,
                  ui::TOwnerDrawState state, const TListMarks& marks, TWrapCache& wraps)
{
    ui::TCanvas canvas(&painter);
    canvas.Font = listBox->font();
    canvas.FontColor = listBox->FontColor();

    // The text cell: 20 pixels in from the item's left edge, one pixel below its bottom.
    QRect cell(rect.x() + 20, rect.y(), rect.width() - 20, rect.height() + 1);
    const bool open = listBox->ItemEnabled(index);
    const int bottom = rect.y() + rect.height();
    const int markY = (rect.y() + bottom) / 2 - 8;

    if (open && (state & ui::odSelected) != 0) {
        DrawMark(canvas, rect.x(), markY, marks.Arrow);
        FillAndFrame(canvas, cell, SelectedFill);
    }

    const TWrappedText& wrapped = wraps.Wrap(listBox->Strings(index), canvas.Font, cell.width());

    if (open && (state & ui::odHotLight) != 0) {
        canvas.FontColor = HotText;
        DrawMark(canvas, rect.x(), markY, marks.Arrow2);
    }
    if (!open) {
        FillAndFrame(canvas, cell, UsedFill);
        DrawMark(canvas, rect.x(), markY, marks.CheckBox);
    }

    canvas.BrushClear = true;
    cell.setLeft(cell.left() + 4);
    canvas.DrawTextLines(wrapped.Lines, cell, 0);
}

int MeasureListItem(ui::TSeSkinListBox* listBox, QPainter& painter, int index, TWrapCache& wraps)
{
    QRect r = listBox->ClientRect();
    r.setLeft(r.left() + 22);
    return wraps.Wrap(listBox->Strings(index), painter.font(), r.width()).Height;
}

} // namespace game
