#pragma once
// The keys the configuration utility's window watches in the whole application: the lock
// keys' status panels, the command update after every key, and a waiting update run before
// a key that may be a short cut is matched.
#include <QObject>

class QKeyEvent;

namespace config {

class TMainForm;

// Keys the window's commands are bound to: chords with Ctrl or Alt, function keys and the
// editing keys (Delete, Insert). Plain typing (letters, Tab, Return) is no short cut.
bool mayBeShortCut(const QKeyEvent& key);

// Writes the Num, Caps and Scroll Lock panels (4 to 6) from the keyboard's state.
void showLockKeyPanels(TMainForm& window);

class WindowKeys : public QObject {
public:
    explicit WindowKeys(TMainForm& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm& window_;
};

} // namespace config
