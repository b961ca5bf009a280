#pragma once
// How the configuration utility's main window answers the suite's messages (come to the
// front, open the file to edit, shut down) and the system's theme and font changes. A
// shutdown never closes the window under an open modal box: it waits for the box to
// return and then asks the usual close questions.
#include "organizer/core/common/messages.h"

#include <QObject>
#include <QTimer>

namespace config {

class TMainForm;

class MessageReactions : public QObject {
    Q_OBJECT
public:
    explicit MessageReactions(TMainForm& form);

    // The window's DefaultHandler.
    void DefaultHandler(organizer::Message message, qint64 lParam);
    void shutdownRequested();
    // The desktop font changed: the window's font, the menu font percentage and the
    // settings window's size box follow.
    void themeChanged();

private:
    void runPendingShutdown();

    TMainForm& form_;
    QTimer modalWatch_; // waits for an open modal box to return
    bool shutdownPending_ = false;
};

// The point size of a font, also for one given in pixels.
int pointSizeOf(const QFont& font);

} // namespace config
