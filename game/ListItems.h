#pragma once

// How the game screen's question and answer lists draw and measure their items: the wrapped text,
// and at the item's left edge an arrow on the selected item, a second arrow on the item under the
// pointer and a ticked box on an item already used in a right answer.

#include "game/WrapText.h"
#include "ui/skin/skinlistbox.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace game {

struct TListMarks
{
    QImage Arrow;    // the selected open item
    QImage Arrow2;   // the open item under the pointer
    QImage CheckBox; // a used item
};

// Paints item index of listBox into rect (the list's item rectangle) in the list's font: of its text
// only the lines within the painter's clip. The wrapped text comes from wraps.
void DrawListItem(ui::TSeSkinListBox* listBox, QPainter& painter, int index, const QRect& rect,
                  ui::TOwnerDrawState state, const TListMarks& marks, TWrapCache& wraps);

// The height of item index: its text wrapped to the list's client width less 22, in the painter's font.
int MeasureListItem(ui::TSeSkinListBox* listBox, QPainter& painter, int index, TWrapCache& wraps);

} // namespace game
