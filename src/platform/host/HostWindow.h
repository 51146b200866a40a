#pragma once
// The desktop window: shows the composed screen and turns mouse, wheel, keys and input-method
// events into touches, scrolls and text. A drag is a touch moving; ctrl+wheel pinches around
// the pointer; the wheel scrolls; ctrl+V pastes as one insertion; minimising moves the app to
// the background and restoring brings it back.
#include "platform/ui/Geometry.h"

#include <QRasterWindow>
#include <QTimer>

class HostWindow : public QRasterWindow {
public:
    HostWindow();

    // Input entry points, also used by tests (positions in points).
    void mouse(QEvent::Type type, Point p);
    void wheel(Point p, QPoint angleDelta, bool ctrl);
    void key(int key, Qt::KeyboardModifiers mods, const QString& text);
    void inputMethod(const QString& preedit, int cursor, const QString& commit);
    void minimised(bool minimised);
    // Renders a frame if anything changed; returns whether the window needs repainting.
    bool frame();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;

private:
    QTimer _frames;
    bool _pressed = false;
    int _finger = 1;
};
