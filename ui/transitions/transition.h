#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

enum TTEEffectDirection
{
    tedNone = 0,
    tedRight = 1,
    tedLeft = 2,
    tedDown = 3,
    tedUp = 4,
    tedDownRight,
    tedDownLeft,
    tedUpRight,
    tedUpLeft,
    tedIn,
    tedOut
};

// A transition over an area of a control: CaptureArea hides the area behind a snapshot of its present
// look, the caller changes what lies beneath, and Animate runs the effect from the snapshot to the new
// look. Animate blocks and dispatches nothing (no input, timers or posted events) while it runs.
class TTransitionEffect
{
public:
    explicit TTransitionEffect(int milliseconds);
    virtual ~TTransitionEffect();
    TTransitionEffect(const TTransitionEffect&) = delete;
    TTransitionEffect& operator=(const TTransitionEffect&) = delete;

    int Milliseconds() const { return m_milliseconds; }
    void SetMilliseconds(int milliseconds) { m_milliseconds = milliseconds; }

    // Set by CaptureArea, cleared by DropCapture.
    bool Prepared() const;

    // Covers rect (in the control's coordinates, clipped to it) with a snapshot of what it shows now and
    // marks the transition prepared. Replaces an earlier capture. False when there is nothing to cover.
    bool CaptureArea(QWidget* control, const QRect& rect);
    // Takes the area's new look and runs the effect to it over Milliseconds (times the time scale),
    // then leaves the new look on the cover. Does nothing unless prepared.
    void Animate();
    // Frees the pictures, clears the prepared state and uncovers the area.
    void DropCapture();

    // A still cover with no prepared state, removed by UncoverArea.
    void CoverArea(QWidget* control, const QRect& rect);
    void UncoverArea();

    // Frames painted by the last Animate, the final one included.
    int PresentedFrames() const { return m_presentedFrames; }

    // Paints the effect at fraction 0..1 of its run into area: 0 is the old picture, 1 the new.
    virtual void DrawFrame(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to,
                           double fraction) const = 0;

    // Scales every transition's duration; 0 shows the new picture at once. Only tests change it.
    static void SetTimeScale(double scale);
    static double TimeScale();

private:
    class Overlay;

    int m_milliseconds;
    int m_presentedFrames = 0;
    QPointer<Overlay> m_capture;
    QPointer<Overlay> m_cover;
};

// A cross-fade from the old picture to the new.
class TBlendTransition : public TTransitionEffect
{
public:
    explicit TBlendTransition(int milliseconds = 1000)
        : TTransitionEffect(milliseconds)
    {}

    void DrawFrame(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to,
                   double fraction) const override;
};

// The new picture pushes the old one out: with tedUp the new comes in from the bottom and the old leaves
// upward, with tedDown the reverse; tedLeft and tedRight likewise. Other directions move nothing and show
// the new picture at the end.
class TPushTransition : public TTransitionEffect
{
public:
    explicit TPushTransition(int milliseconds = 1000)
        : TTransitionEffect(milliseconds)
    {}

    TTEEffectDirection Direction() const { return m_direction; }
    void SetDirection(TTEEffectDirection direction) { m_direction = direction; }

    void DrawFrame(QPainter& painter, const QRect& area, const QPixmap& from, const QPixmap& to,
                   double fraction) const override;

private:
    TTEEffectDirection m_direction = tedDown;
};

// An ordered list of transitions that owns its items.
class TTransitionList
{
public:
    // Appends an item and returns it.
    TTransitionEffect* Add(std::unique_ptr<TTransitionEffect> item);
    int Count() const { return static_cast<int>(m_items.size()); }
    // The item at index; std::out_of_range "List index out of bounds (%d)" outside 0..Count()-1.
    TTransitionEffect* TransitionAt(int index) const;

private:
    std::vector<std::unique_ptr<TTransitionEffect>> m_items;
};
