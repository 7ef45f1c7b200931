#pragma once

#include <QString>

class QWidget;

// The keyboard rules every window keeps, written once for the whole
// program instead of window by window:
// - Enter and keypad Enter press the focused push button, tool button or
//   picture button, as Space does;
// - Escape closes the windows that asked for it;
// - the wheel over a closed drop-down list leaves its value alone;
// - when a dialog or a secondary window closes, the window that opened it
//   gets the keyboard back, with the control that had the focus;
// - the focused control is ringed, so the eye finds it on any background.
namespace Keyboard {

// Installs the rules on the application; later calls do nothing.
void installRules();

// Escape in window closes it, as its Chiudi or Esci does.
void escapeCloses(QWidget *window);

// A control that shows its focus with a frame of its own is not ringed.
void ownFocusFrame(QWidget *control);

// The help paragraph that lists a window's keys: its own, then those
// every window shares.
QString HelpParagraph(const QString &windowKeys);

// The ring that shows where the focus is, while it is shown.
QWidget *focusRing();

} // namespace Keyboard
