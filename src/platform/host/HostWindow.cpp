/*
 * Implements the desktop window that shows the compositor's image and turns Qt input into the
 * app's touches, scrolls and text edits. A 16 ms timer renders a frame and asks Qt for a repaint
 * only when that render painted something; paintEvent then draws the compositor's latest image.
 * Mouse presses, moves and releases become one finger's touch sequence, each press with a new
 * finger id, and ctrl+wheel becomes a synthetic two-finger pinch. Key presses and input-method
 * events edit whichever text input has focus and do nothing when none has. Minimising, restoring
 * and closing move the app to the background, to the foreground or to termination.
 */
#include "HostWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

HostWindow::HostWindow()
{
    Rect b = Screen::main().bounds();
    resize(int(b.width()), int(b.height()));
    setTitle("Zentiq");
    // 16 ms gives about 60 checks a second.
    _frames.setInterval(16);
    QObject::connect(&_frames, &QTimer::timeout, [this] {
        if (frame())
            update();
    });
    _frames.start();
    QObject::connect(this, &QWindow::windowStateChanged,
                     [this](Qt::WindowState s) { minimised(s == Qt::WindowMinimized); });
}

bool HostWindow::frame()
{
    auto& c = Compositor::shared();
    c.render();
    // A full render, or a partial one that painted at least one view, needs a repaint; a render
    // that painted nothing skips update().
    return c.lastRenderWasFull() || c.lastPaintedViewCount() > 0;
}

void HostWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QImage img = Compositor::shared().image();
    // With no image yet, one is rendered now so the paint always has something to draw.
    if (img.isNull())
        img = Compositor::shared().render();
    // The image is in pixels; the ratio makes Qt draw it at the window's size in points.
    img.setDevicePixelRatio(Screen::main().scale());
    p.drawImage(QPointF(0, 0), img);
}

void HostWindow::mouse(QEvent::Type type, Point p)
{
    auto& app = Application::shared();
    switch (type) {
    case QEvent::MouseButtonPress:
        // A second press while one is held is ignored, so the mouse only ever has one finger down.
        if (_pressed)
            return;
        _pressed = true;
        // A fresh id for each press keeps a new touch from being taken as the previous finger.
        ++_finger;
        app.sendTouches({{_finger, TouchPhase::Began, p}});
        break;
    case QEvent::MouseMove:
        // Moves with no press held, such as hovering, send nothing.
        if (_pressed)
            app.sendTouches({{_finger, TouchPhase::Moved, p}});
        break;
    case QEvent::MouseButtonRelease:
        if (!_pressed)
            return;
        _pressed = false;
        app.sendTouches({{_finger, TouchPhase::Ended, p}});
        break;
    default: break;
    }
}

void HostWindow::wheel(Point p, QPoint angleDelta, bool ctrl)
{
    auto& app = Application::shared();
    if (ctrl) {
        // One notch is a small two-finger pinch around the pointer.
        double factor = angleDelta.y() > 0 ? 1.1 : 1 / 1.1;
        // The two fingers sit on either side of the pointer, starting 100 points apart and ending
        // 110 (wheel up) or about 90.9 (wheel down), in four even steps: for wheel up the gap goes
        // 102.5, 105, 107.5, 110.
        double d0 = 100, d1 = d0 * factor;
        // Two fresh ids, one for each finger of the pinch.
        int a = ++_finger, b = ++_finger;
        app.sendTouches({{a, TouchPhase::Began, {p.x - d0 / 2, p.y}}, {b, TouchPhase::Began, {p.x + d0 / 2, p.y}}});
        for (int i = 1; i <= 4; ++i) {
            double d = d0 + (d1 - d0) * i / 4;
            app.sendTouches({{a, TouchPhase::Moved, {p.x - d / 2, p.y}}, {b, TouchPhase::Moved, {p.x + d / 2, p.y}}});
        }
        app.sendTouches({{a, TouchPhase::Ended, {p.x - d1 / 2, p.y}}, {b, TouchPhase::Ended, {p.x + d1 / 2, p.y}}});
        return;
    }
    // 120 units a notch; a notch scrolls 40 points, content moving with the fingers' sense.
    app.sendScrollWheel({-angleDelta.x() / 3.0, -angleDelta.y() / 3.0}, p);
}

void HostWindow::key(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return;
    // Ctrl+V is checked before the modifier filter below so it pastes instead of being dropped; an
    // empty clipboard does nothing.
    if ((mods & Qt::ControlModifier) && key == Qt::Key_V) {
        QString clip = QGuiApplication::clipboard()->text();
        if (!clip.isEmpty())
            in->paste(clip.toStdString());
        return;
    }
    if (key == Qt::Key_Backspace) {
        in->deleteBackward();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return and Enter both insert a newline; what the input does with it is left to the
        // input.
        in->insertText("\n");
        return;
    }
    // Any other Ctrl or Meta combination is a shortcut, not text, and is ignored.
    if (mods & (Qt::ControlModifier | Qt::MetaModifier))
        return;
    // Only printable text is inserted, so keys with no text or a control character, such as Tab or
    // Escape, are dropped.
    if (!text.isEmpty() && text.at(0).isPrint())
        in->insertText(text.toStdString());
}

void HostWindow::inputMethod(const QString& preedit, int cursor, const QString& commit)
{
    auto* in = Responder::focusedTextInput();
    if (!in)
        return;
    if (!commit.isEmpty()) {
        // The chosen candidate replaces the composition.
        in->setMarkedText("", 0);
        in->insertText(commit.toStdString());
    }
    // A new composition becomes the marked text, and an event with neither commit nor preedit
    // clears it; after a commit with no preedit, the clear made above stands.
    if (!preedit.isEmpty() || commit.isEmpty())
        in->setMarkedText(preedit.toStdString(), cursor);
}

void HostWindow::minimised(bool minimised)
{
    if (minimised)
        Application::shared().moveToBackground();
    else
        Application::shared().moveToForeground();
}

void HostWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        mouse(QEvent::MouseButtonPress, Point::fromQt(e->position()));
}

void HostWindow::mouseMoveEvent(QMouseEvent* e) { mouse(QEvent::MouseMove, Point::fromQt(e->position())); }

void HostWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        mouse(QEvent::MouseButtonRelease, Point::fromQt(e->position()));
}

void HostWindow::wheelEvent(QWheelEvent* e)
{
    wheel(Point::fromQt(e->position()), e->angleDelta(), e->modifiers() & Qt::ControlModifier);
}

void HostWindow::keyPressEvent(QKeyEvent* e) { key(e->key(), e->modifiers(), e->text()); }

bool HostWindow::event(QEvent* e)
{
    if (e->type() == QEvent::InputMethodQuery) {
        auto* q = static_cast<QInputMethodQueryEvent*>(e);
        // Qt is told input methods are enabled only while a text input has focus.
        if (q->queries() & Qt::ImEnabled)
            q->setValue(Qt::ImEnabled, Responder::focusedTextInput() != nullptr);
        q->accept();
        return true;
    }
    if (e->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(e);
        // The cursor defaults to the end of the preedit text unless a Cursor attribute gives its
        // position.
        int cursor = int(im->preeditString().size());
        for (const auto& a : im->attributes())
            if (a.type == QInputMethodEvent::Cursor)
                cursor = a.start;
        inputMethod(im->preeditString(), cursor, im->commitString());
        return true;
    }
    if (e->type() == QEvent::Close)
        Application::shared().terminate();
    return QRasterWindow::event(e);
}
