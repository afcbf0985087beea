#pragma once

// The keyboard as the window relies on it, where Qt alone does not give it:
//
// - Auto-repeat. Only the press and the release a person makes count on a
//   button and in a box: a held key never clicks a button twice and never
//   answers a box it did not open in. Under X the server reports each repeat
//   as a release and a press, and Qt tells them from real ones only when both
//   are already read, so a repeat is told here by the key's state on the
//   server itself.
// - Keys typed ahead. Keys typed right after the key that answers a box were
//   already addressed to the box's window; they go on to the window it
//   returned to, as the system queue on Windows hands them to whatever has
//   the focus when they are read.

#include <QtGui/qwindowdefs.h>

class QApplication;
class QKeyEvent;
class QWidget;

namespace vcl {

void InstallKeyboardGuard(QApplication &app);

// Whether a key press or release is the key's auto-repeat.
bool IsAutoRepeat(const QKeyEvent *key);

// A box has been answered (its loop is ending) and `returnTo` is the window
// it returns to: keys that still reach the box are kept until it has closed,
// then sent to the focused control; those the server still addresses to it
// (its native window `native`) go to `returnTo`.
void BoxAnswered(QWidget *box, WId native, QWidget *returnTo);
void BoxClosed();

} // namespace vcl
