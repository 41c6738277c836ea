#pragma once

// The timer component: fires OnTimer every Interval milliseconds while enabled, from the message
// loop. Any change that matters starts the interval anew; setting a value it already has changes
// nothing; an interval of 0, or no handler, never fires.

#include "ui/controls/graphiccontrol.h"

#include <QObject>
#include <QTimer>

namespace ui {

class TTimer : public QObject
{
    Q_OBJECT

public:
    // Interval 1000 ms, enabled: it runs from the moment a handler is set.
    explicit TTimer(QObject* parent = nullptr);

    int Interval() const { return m_interval; }
    void SetInterval(int interval);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    const TNotifyEvent& OnTimer() const { return m_onTimer; }
    void SetOnTimer(TNotifyEvent handler);

private:
    void UpdateTimer();

    int m_interval = 1000;
    bool m_enabled = true;
    TNotifyEvent m_onTimer;
    QTimer m_timer;
};

} // namespace ui
