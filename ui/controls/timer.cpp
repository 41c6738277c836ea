#include "ui/controls/timer.h"

#include "ui/application/application.h"

namespace ui {

TTimer::TTimer(QObject* parent)
    : QObject(parent)
{
    // Precise: a platform timer never fires before its interval has passed.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A copy: the handler may replace itself while it runs.
        const TNotifyEvent handler = m_onTimer;
        if (handler) {
            RunHandler([&] { handler(this); });
        }
    });
}

void TTimer::SetInterval(int interval)
{
    if (interval != m_interval) {
        m_interval = interval;
        UpdateTimer();
    }
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        UpdateTimer();
    }
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    m_timer.stop();
    if (m_interval > 0 && m_enabled && m_onTimer) {
        m_timer.start(m_interval);
    }
}

} // namespace ui
