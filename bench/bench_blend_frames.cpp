// A 1000 ms blend over an 800x600 window: how many frames it presents against the display's 60 a second.
// Target: at least 55 frames (ratio frames / 55 >= 1). Run it on a real X server, e.g. under
// xvfb-run -a -s "-screen 0 1024x768x24".

#include "ui/transitions/transition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

// A screen with some detail, so that neither picture is a flat fill.
class Scene : public QWidget
{
public:
    void SetPhase(int phase)
    {
        m_phase = phase;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, m_phase ? QColor(20, 40, 120) : QColor(240, 200, 60));
        gradient.setColorAt(1, m_phase ? QColor(200, 240, 255) : QColor(90, 20, 20));
        painter.fillRect(rect(), gradient);
        painter.setPen(Qt::white);
        for (int i = 0; i < 20; ++i) {
            painter.drawText(20, 30 + i * 28, QStringLiteral("Вопрос %1 — строка текста").arg(i + 1 + m_phase * 20));
        }
    }

private:
    int m_phase = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Scene scene;
    scene.resize(800, 600);
    scene.show();
    QElapsedTimer waited;
    waited.start();
    while (!(scene.windowHandle() && scene.windowHandle()->isExposed()) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::processEvents();
    if (!scene.windowHandle()->isExposed()) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }

    TBlendTransition blend(1000);
    blend.CaptureArea(&scene, scene.rect());
    scene.SetPhase(1);
    const auto start = std::chrono::steady_clock::now();
    blend.Animate();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    blend.DropCapture();

    const int frames = blend.PresentedFrames();
    const double ratio = frames / 55.0;
    std::printf("platform: %s, area 800x600, blend of 1000 ms\n", qPrintable(QGuiApplication::platformName()));
    std::printf("took %.1f ms, %d frames presented (%.1f a second; display pace 60)\n", took.count() * 1e3, frames,
                frames / took.count());
    std::printf("ratio: %.2f (target >= 1.00) %s\n", ratio, ratio >= 1.0 ? "met" : "MISSED");
    return 0;
}
