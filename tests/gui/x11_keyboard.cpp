/*
 * Sends key events named by keysym strings over a display connection of its own, opened once and
 * closed on destruction.
 */
#include "x11_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

X11Keyboard::X11Keyboard() : display_(XOpenDisplay(nullptr)) { }

X11Keyboard::~X11Keyboard()
{
    if (display_)
        XCloseDisplay(static_cast<Display *>(display_));
}

void X11Keyboard::Send(const char *key, bool press)
{
    auto *display = static_cast<Display *>(display_);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(key)),
                      press ? True : False, CurrentTime);
    // Otherwise the event could wait in Xlib's output buffer.
    XFlush(display);
}
