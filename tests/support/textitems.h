/*
 * Lets a test paint onto an invisible surface and read back how many text items the painter handed
 * on. The device reports a fixed size and 96 dpi and returns one engine. That engine accepts every
 * drawing call and drops it, except drawTextItem, which adds one to a counter. reset sets the
 * counter back to zero between drawings.
 */
#pragma once

// A paint device that shows nothing and counts the pieces of text painted on it, seen or clipped
// away: how many lines a drawing asks the font engine for. Needs Qt Gui.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>

namespace testsupport {

class TextItemCounter : public QPaintDevice
{
public:
    explicit TextItemCounter(QSize size)
        : m_size(size)
    {}
    ~TextItemCounter() override = default;

    int items() const { return m_engine.items; }
    void reset() { m_engine.items = 0; }

    // The engine is mutable so this const override can hand out a pointer to it; every painter
    // opened on the device shares that one engine and its count.
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi are pixels times 25.4 over 96, kept in integers as 254/960, so
            // a width of 960 gives 254.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(AllFeatures)
        {}
        int items = 0;

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        // Counts each text item whether or not it lands inside the clip, since this engine never
        // checks where it lands.
        void drawTextItem(const QPointF&, const QTextItem&) override { ++items; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    };

    QSize m_size;
    mutable Engine m_engine;
};

} // namespace testsupport
