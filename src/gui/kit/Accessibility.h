#pragma once

// What the program tells assistive technology beyond Qt's defaults,
// installed once for the whole program:
// - the program's own top-level windows are frames (a plain QWidget would
//   be a "filler" with nothing to say what it is);
// - a line edit reports its text as one run of attributes from its first
//   character to its last, so a screen reader that reads a field run by
//   run reads all of it;
// - what is typed in a password field reaches the bus as the echo
//   characters, never as the letters.
#include <QString>

class QAbstractItemView;
class QWidget;

namespace Accessibility {

void install();

// Tells a screen reader what a key did when the focus stays where it was
// (a new card, another card shown), which a reader would otherwise pass
// over in silence: the text goes out as a notification of window. With
// withFocus, the focused control's name and value follow it.
void Announce(QWidget *window, const QString &text, bool withFocus = false);

// Tells a screen reader the current line of a list that has just taken
// the focus: a reader that hears of the list alone does not read it.
void TellCurrentLine(QAbstractItemView *list);

} // namespace Accessibility
