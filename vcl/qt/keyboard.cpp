#include "vcl/qt/keyboard.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#ifdef QUENVARO_KEYBOARD_XCB
#include <xcb/xcb.h>
#endif

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace vcl {

namespace {

#ifdef QUENVARO_KEYBOARD_XCB
xcb_connection_t *XcbConnection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

// The keys the server holds down now, by key code; none where there is no
// server to ask.
std::optional<std::bitset<256>> KeysDownOnServer()
{
#ifdef QUENVARO_KEYBOARD_XCB
    xcb_connection_t *connection = XcbConnection();
    if (!connection)
        return std::nullopt;
    xcb_query_keymap_reply_t *reply
            = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply)
        return std::nullopt;
    std::bitset<256> down;
    for (std::size_t code = 0; code < down.size(); ++code)
        down[code] = ((reply->keys[code / 8] >> (code % 8)) & 1) != 0;
    std::free(reply);
    return down;
#else
    return std::nullopt;
#endif
}

bool InABox(QObject *target)
{
    auto *widget = qobject_cast<QWidget *>(target);
    return widget && qobject_cast<QDialog *>(widget->window());
}

// Every key event from the server is seen once by the native filter, which
// classifies it; Qt's event for it is recognised by kind, key and time.
class KeyboardGuard : public QObject, public QAbstractNativeEventFilter
{
public:
    bool IsRepeat(const QKeyEvent *key) const
    {
        const bool press = key->type() == QEvent::KeyPress;
        for (const Seen &s : seen_) {
            if (s.press == press && s.keycode == key->nativeScanCode()
                && s.time == key->timestamp())
                return s.repeat;
        }
        return key->isAutoRepeat(); // a platform without a server to ask
    }

    // Releases made while another program had the keyboard never came:
    // what the server holds down now is what is held.
    void Resync()
    {
        if (const std::optional<std::bitset<256>> down = KeysDownOnServer())
            held_ = *down;
    }

    void BoxAnswered(QWidget *box, WId native, QWidget *returnTo)
    {
        box_ = box;
        returnToWidget_ = returnTo;
        answeredBox_ = native;
        returnTo_ = returnTo ? returnTo->winId() : 0;
#ifdef QUENVARO_KEYBOARD_XCB
        // The keyboard goes back to the window before the box goes away:
        // otherwise keys typed in between reach whatever the system (or the
        // window manager) focuses meanwhile. The box has the focus, so the
        // program may hand it on itself.
        if (xcb_connection_t *connection = XcbConnection(); connection && returnTo_ != 0) {
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                                static_cast<xcb_window_t>(returnTo_), XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
#endif
    }

    void BoxClosed()
    {
        box_ = nullptr;
        // Sent once the handler that opened the box has run on: the keys
        // reach the control it left the focus in.
        QMetaObject::invokeMethod(
                this,
                [this] {
                    std::vector<std::unique_ptr<QEvent>> keys = std::move(typedAhead_);
                    typedAhead_.clear();
                    for (const std::unique_ptr<QEvent> &key : keys) {
                        // The window may not be active again yet.
                        QWidget *focus = returnToWidget_ ? returnToWidget_->focusWidget()
                                                         : QApplication::focusWidget();
                        if (focus)
                            QApplication::sendEvent(focus, key.get());
                    }
                },
                Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (box_) {
            // Typed after the key that answered the box, while its loop ends:
            // kept for the control the handler leaves the focus in.
            typedAhead_.emplace_back(event->clone());
            return true;
        }
        if (!IsRepeat(static_cast<QKeyEvent *>(event)))
            return false;
        // A repeated release is no release: nothing sees it. A repeated
        // press types in a field, and nothing else.
        if (event->type() == QEvent::KeyRelease)
            return true;
        return qobject_cast<QAbstractButton *>(target) || InABox(target);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
#ifdef QUENVARO_KEYBOARD_XCB
        if (type != "xcb_generic_event_t")
            return false;
        const auto kind = static_cast<xcb_generic_event_t *>(message)->response_type & 0x7F;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        auto *key = static_cast<xcb_key_press_event_t *>(message);
        Classify(kind == XCB_KEY_PRESS, key->detail, key->time);
        if (answeredBox_ != 0 && key->event == answeredBox_) {
            key->event = static_cast<xcb_window_t>(returnTo_);
            key->child = XCB_NONE;
        }
#else
        (void)type;
        (void)message;
#endif
        return false;
    }

private:
    struct Seen
    {
        bool press = false;
        quint32 keycode = 0;
        quint64 time = 0;
        bool repeat = false;
    };

    void Classify(bool press, quint8 keycode, quint32 time)
    {
        bool repeat = false;
        if (press) {
            repeat = held_.test(keycode);
            held_.set(keycode);
        } else {
            const std::optional<std::bitset<256>> down = KeysDownOnServer();
            repeat = down && down->test(keycode); // released for real: up
            if (!repeat)
                held_.reset(keycode);
        }
        seen_[next_] = {press, keycode, time, repeat};
        next_ = (next_ + 1) % seen_.size();
    }

    std::array<Seen, 16> seen_{};
    std::size_t next_ = 0;
    std::bitset<256> held_;
    QPointer<QWidget> box_; // answered, its loop not yet ended
    QPointer<QWidget> returnToWidget_;
    std::vector<std::unique_ptr<QEvent>> typedAhead_;
    WId answeredBox_ = 0;
    WId returnTo_ = 0;
};

KeyboardGuard *guard = nullptr;

} // namespace

void InstallKeyboardGuard(QApplication &app)
{
    if (guard)
        return;
    guard = new KeyboardGuard;
    guard->setParent(&app);
    app.installEventFilter(guard);
    app.installNativeEventFilter(guard);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, guard,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             guard->Resync();
                     });
}

bool IsAutoRepeat(const QKeyEvent *key)
{
    return guard ? guard->IsRepeat(key) : key->isAutoRepeat();
}

void BoxAnswered(QWidget *box, WId native, QWidget *returnTo)
{
    if (guard)
        guard->BoxAnswered(box, native, returnTo);
}

void BoxClosed()
{
    if (guard)
        guard->BoxClosed();
}

} // namespace vcl
