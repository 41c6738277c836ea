#pragma once

// Notes when a program first paints a widget: an application-wide event filter, installed as the
// application object is made, sees the first paint event of the widget with the given object name and,
// once that paint is done, prints the monotonic clock in nanoseconds on standard output and ends the
// process at once. Both start-up benchmark programs use it the same way.

#include "bench/common.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace bench {

class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(const char* objectName)
        : m_objectName(QString::fromLatin1(objectName))
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == m_objectName) {
            m_seen = true;
            // Queued: runs after this paint and its flush to the screen.
            QMetaObject::invokeMethod(this, &FirstPaintProbe::Report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void Report()
    {
        std::printf("%lld\n", MonotonicNanoseconds());
        std::fflush(stdout);
        std::_Exit(0);
    }

    QString m_objectName;
    bool m_seen = false;
};

// Installs the probe on the application object once it exists.
inline void InstallFirstPaintProbe(const char* objectName)
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(objectName));
}

} // namespace bench
