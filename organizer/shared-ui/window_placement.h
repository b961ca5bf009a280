#pragma once
// A window's placement kept in the per-user registry: six string values under the
// sub-key "T" + the window's object name of a base key ("Software\Wayfold\TMainForm").
// A placement stored at another screen resolution is ignored; a restored window is kept
// on a screen that exists.
#include "platform/outcome.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace organizer {

// "Software\Wayfold" + "\T" + the form's object name.
QString placementKey(const QWidget* form, const QString& baseKey);

// Fails with the store's reason when the sub-key cannot be opened (naming the sub-key) or
// a value written (naming the value).
platform::Outcome<> StorePlacement(const QWidget* form, const QString& baseKey);
// False when nothing is stored for the form.
bool RestorePlacement(QWidget* form, const QString& baseKey);

// Words of a text separated by blanks and commas, counted from 1: the 1-based position
// where the n-th word starts (0 when there are fewer words), and the word itself
// (empty when there are fewer).
int wordPosition(int n, const QString& text);
QString extractWord(int n, const QString& text);

// `rect` where it is, when enough of it lies on one of `screens` to grab it; else moved
// (and, when larger, shrunk) onto the first screen.
QRect keepOnScreen(const QRect& rect, const QList<QRect>& screens);

} // namespace organizer
