#pragma once

// The label: a caption drawn with DrawText rules ("&" prefix included) over a transparent
// background, aligned left, centred or right, fixed or sized to its text, optionally word-wrapped.

#include "ui/controls/graphiccontrol.h"

#include <QString>

namespace ui {

enum class TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

class TLabel : public TGraphicControl
{
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    // On by default: the label takes its text's size, keeping its left edge (its right edge when
    // right-aligned and not word-wrapped); word-wrapped, it keeps its width and wraps to it.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);

    // Sizes an auto-sized label to its caption now. A new caption, font, word wrap or auto size does so
    // itself; a form calls it once it has given the label its place and alignment.
    void AdjustBounds();

protected:
    void Paint(QPainter& painter) override;
    void FontChanged() override;

private:
    unsigned DrawFlags() const;

    QString m_caption;
    TAlignment m_alignment = TAlignment::taLeftJustify;
    bool m_autoSize = true;
    bool m_wordWrap = false;
};

} // namespace ui
