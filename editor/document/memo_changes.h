#pragma once
// The editor control reports each change of its text to this watcher only, and only before
// the change: the library's report after a change counts the characters from the text's
// start up to the change, for assistive technologies, whether or not one listens, which in
// a large macro costs more than the key itself. The watcher gives back what the window and
// its listeners need:
//  - changing() at once, before each change;
//  - the control's textChanged(), and linesChanged() when the line count changed, once
//    the change is made (after the event that made it, once for changes made together);
//  - edited() with the part of the text those changes wrote, just before textChanged();
//  - the accessibility events of inserted and removed text, caret moves and selections,
//    counted from line starts, while an assistive technology listens.
// Made before anything asks for the control's accessible object: the control is then told
// by a MemoAccessible. Deleting the watcher leaves the control reporting only what comes
// before a change; SC_MODEVENTMASKALL as its event mask brings the library's reports back.
#include <QObject>

class QsciScintilla;

namespace zysedit {

class MemoChanges : public QObject {
    Q_OBJECT
public:
    explicit MemoChanges(QsciScintilla* memo);

signals:
    void changing();
    // The text from byte `from` up to `to` holds everything inserted by the changes just
    // made (it may hold more); from == to when they only removed text there.
    void edited(long from, long to);

private:
    void modified(int position, int type, int length);
    void announceInsertion();
    // Moves the edited part along with a change of `length` bytes at `position` (negative
    // for a removal) and takes inserted text in.
    void trackEdit(long position, long length);
    void finish();
    void caretMoved();

    QsciScintilla* memo_;
    bool finishQueued_ = false;
    int linesBefore_ = 0;
    // Text inserted since the last report to assistive technologies: it is read once it
    // is in the text.
    long insertedAt_ = -1;
    long insertedLength_ = 0;
    // The part of the text the changes since the last report wrote, kept up to date as
    // later changes move it; from -1 when there were none.
    long editedFrom_ = -1;
    long editedTo_ = -1;
    int caretOffset_ = -1;
};

} // namespace zysedit
