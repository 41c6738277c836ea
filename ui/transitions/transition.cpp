/*
 * Implements transitions with Overlay, a child widget laid over an area of a control. CaptureArea
 * grabs the area and shows that picture on an overlay, and the caller then changes what lies
 * beneath. Animate grabs the new look and repaints the overlay in a blocking loop at about 60
 * frames per second. Each frame comes from the subclass's DrawFrame, given both pictures and the
 * elapsed fraction. CoverArea uses the same widget with no effect as a still picture, and one
 * file-wide scale multiplies every duration.
 */
#include "ui/transitions/transition.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Shared by all transitions. Animate treats a negative scale as 0, which skips the loop and paints
// only the final frame.
double g_timeScale = 1.0;

// The display's pace; a frame is never waited for longer than this.
constexpr std::chrono::nanoseconds kFrameInterval{1'000'000'000 / 60};

} // namespace

// Shows a picture (a still cover) or a frame of the effect over an area of the control it is a child of.
class TTransitionEffect::Overlay : public QWidget
{
public:
    Overlay(QWidget* control, const QRect& area, QPixmap from, const TTransitionEffect* effect)
        : QWidget(control)
        , m_from(std::move(from))
        , m_effect(effect)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Showing and hiding it must not tell the control beneath that the pointer left or came back.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area);
        show();
        raise();
    }

    // The area's look without this cover over it.
    QPixmap GrabBeneath()
    {
        const QRect area = geometry();
        hide();
        // Grabbing the parent's rectangle while the overlay is hidden captures only the controls
        // beneath it.
        QPixmap beneath = parentWidget()->grab(area);
        show();
        return beneath;
    }

    void SetTarget(QPixmap to)
    {
        m_to = std::move(to);
        m_fraction = 0.0;
    }
    void SetFraction(double fraction) { m_fraction = fraction; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A CoverArea cover has no effect, and a capture has no target before Animate, so in both
        // cases only the first picture is drawn.
        if (m_effect && !m_to.isNull()) {
            m_effect->DrawFrame(painter, rect(), m_from, m_to, m_fraction);
        } else {
            painter.drawPixmap(0, 0, m_from);
        }
    }

private:
    QPixmap m_from;
    QPixmap m_to;
    double m_fraction = 0.0;
    const TTransitionEffect* m_effect;
};

TTransitionEffect::TTransitionEffect(int milliseconds)
    : m_milliseconds(milliseconds)
{}

TTransitionEffect::~TTransitionEffect()
{
    // The overlays are children of the control, not of the effect, so the effect removes both
    // here. The guarded pointers read null if the control has already deleted them.
    DropCapture();
    UncoverArea();
}

bool TTransitionEffect::Prepared() const
{
    return !m_capture.isNull();
}

bool TTransitionEffect::CaptureArea(QWidget* control, const QRect& rect)
{
    DropCapture();
    if (!control) {
        return false;
    }
    // A rect of 0,0 200x200 on a 100x50 control gives an area of 100x50. An area wholly outside
    // the control is empty and leaves the effect unprepared.
    const QRect area = rect.intersected(control->rect());
    if (area.isEmpty()) {
        return false;
    }
    m_capture = new Overlay(control, area, control->grab(area), this);
    return true;
}

void TTransitionEffect::Animate()
{
    m_presentedFrames = 0;
    if (!m_capture) {
        return;
    }
    Overlay* overlay = m_capture;
    overlay->SetTarget(overlay->GrabBeneath());
    // Controls made after the capture must stay beneath it until the end.
    overlay->raise();

    using Clock = std::chrono::steady_clock;
    // At 1000 ms, a scale of 0.5 gives 500 ms, and a scale of 0 or below gives 0.
    const std::chrono::duration<double, std::milli> length(m_milliseconds * std::max(0.0, g_timeScale));
    const auto duration = std::chrono::duration_cast<Clock::duration>(length);
    // A cover nobody can see (its window hidden or minimised) is not worth waiting for.
    if (duration.count() > 0 && overlay->isVisible()) {
        const auto start = Clock::now();
        for (;;) {
            const auto elapsed = Clock::now() - start;
            if (elapsed >= duration) {
                break;
            }
            // elapsed is below duration here, so the fraction stays under 1. The exact 1 is
            // painted after the loop.
            overlay->SetFraction(std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(duration));
            // repaint paints and flushes at once; the event loop stays untouched.
            overlay->repaint();
            ++m_presentedFrames;
            // Sleeps to the next 60 Hz boundary counted from start, but never past the end. With
            // frames of 16.67 ms, if painting ends at 40 ms, frames is 2 + 1 = 3 and the loop
            // wakes at 50 ms.
            const auto frames = (Clock::now() - start) / kFrameInterval + 1;
            std::this_thread::sleep_until(std::min(start + frames * kFrameInterval, start + duration));
        }
    }
    // The final frame runs even when the loop was skipped, so the cover always ends on the new
    // look.
    overlay->SetFraction(1.0);
    overlay->repaint();
    ++m_presentedFrames;
}

void TTransitionEffect::DropCapture()
{
    delete m_capture.data();
    m_capture = nullptr;
}

void TTransitionEffect::CoverArea(QWidget* control, const QRect& rect)
{
    UncoverArea();
    if (!control) {
        return;
    }
    const QRect area = rect.intersected(control->rect());
    if (!area.isEmpty()) {
        m_cover = new Overlay(control, area, control->grab(area), nullptr);
    }
}

void TTransitionEffect::UncoverArea()
{
    delete m_cover.data();
    m_cover = nullptr;
}

void TTransitionEffect::SetTimeScale(double scale)
{
    g_timeScale = scale;
}

double TTransitionEffect::TimeScale()
{
    return g_timeScale;
}

void TBlendTransition::DrawFrame(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to,
                                 double fraction) const
{
    // At 0 only the old picture is drawn, and at 1 only the new one. At 0.25 the new picture lies
    // over the old at quarter opacity.
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction < 1.0) {
        painter.drawPixmap(area.topLeft(), from);
    }
    if (fraction > 0.0) {
        painter.save();
        painter.setOpacity(fraction);
        painter.drawPixmap(area.topLeft(), to);
        painter.restore();
    }
}

void TPushTransition::DrawFrame(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to,
                                double fraction) const
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    // On a 400x300 area at fraction 0.5, dx is 200 and dy is 150. With tedUp the old picture then
    // sits at y -150 and the new one at y 150.
    const int dx = static_cast<int>(std::lround(fraction * area.width()));
    const int dy = static_cast<int>(std::lround(fraction * area.height()));
    QPoint oldAt;
    QPoint newAt;
    switch (m_direction) {
    case tedUp:
        oldAt = {0, -dy};
        newAt = {0, area.height() - dy};
        break;
    case tedDown:
        oldAt = {0, dy};
        newAt = {0, dy - area.height()};
        break;
    case tedLeft:
        oldAt = {-dx, 0};
        newAt = {area.width() - dx, 0};
        break;
    case tedRight:
        oldAt = {dx, 0};
        newAt = {dx - area.width(), 0};
        break;
    default:
        // Directions without a push show the old picture until the final frame, where fraction is
        // 1.
        painter.drawPixmap(area.topLeft(), fraction < 1.0 ? from : to);
        return;
    }
    painter.save();
    painter.setClipRect(area);
    painter.drawPixmap(area.topLeft() + oldAt, from);
    painter.drawPixmap(area.topLeft() + newAt, to);
    painter.restore();
}

TTransitionEffect* TTransitionList::Add(std::unique_ptr<TTransitionEffect> item)
{
    m_items.push_back(std::move(item));
    // The pointer stays valid while the list lives, because growing the vector moves the
    // unique_ptrs, not the items they own.
    return m_items.back().get();
}

TTransitionEffect* TTransitionList::TransitionAt(int index) const
{
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return m_items[static_cast<std::size_t>(index)].get();
}
