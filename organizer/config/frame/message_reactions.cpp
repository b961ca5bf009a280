/*
 * Turns suite messages and font changes into actions on the main window. DefaultHandler passes a
 * shutdown to shutdownRequested, which closes at once or, under a modal box, sets a pending flag
 * and starts a repeating timer; runPendingShutdown then repeats the request once the box has gone.
 * themeChanged passes the new desktop font to the window, its menus and a visible settings window.
 */
#include "organizer/config/frame/message_reactions.h"

#include "organizer/config/file/file_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/shared-ui/menu_font_widgets.h"

#include <QApplication>

#include <cmath>

namespace config {

namespace {
// Interval at which a shutdown waits for an open modal box.
constexpr int kModalWatchMs = 50;
} // namespace

int pointSizeOf(const QFont& font) {
    if (font.pointSize() > 0)
        return font.pointSize();
    // pointSize() is -1 for a font set in pixels. At 96 dpi, 16 px gives 16 * 72 / 96 = 12 pt.
    if (font.pixelSize() > 0)
        return static_cast<int>(std::nearbyint(font.pixelSize() * 72.0 / 96.0));
    return 0;
}

MessageReactions::MessageReactions(TMainForm& form) : QObject(&form), form_(form) {
    modalWatch_.setInterval(kModalWatchMs);
    connect(&modalWatch_, &QTimer::timeout, this, &MessageReactions::runPendingShutdown);
}

void MessageReactions::DefaultHandler(organizer::Message message, qint64 lParam) {
    using organizer::Message;
    switch (message) {
    case Message::ShutdownBare:
    case Message::Shutdown:
        shutdownRequested();
        break;
    case Message::Config:
        if (lParam == organizer::ConfigComeToFront) {
            form_.BringToFront();
        } else if (lParam == organizer::ConfigOpenFile2Edit) {
            form_.BringToFront();
            form_.fileCommands().openFile2Edit();
        }
        break;
    default:
        break;
    }
}

void MessageReactions::shutdownRequested() {
    // A close that is asking its questions already answers this shutdown.
    if (form_.isClosed() || form_.isClosing())
        return;
    // Never close under an open modal box: wait until it has returned.
    if (QApplication::activeModalWidget()) {
        shutdownPending_ = true;
        modalWatch_.start();
        return;
    }
    // With unsaved work, the window comes to the front before the close, so that questions raised
    // by it are seen.
    if (form_.NodeEditsPending() || form_.fileModified())
        form_.BringToFront();
    form_.close();
}

void MessageReactions::runPendingShutdown() {
    if (QApplication::activeModalWidget())
        return;
    modalWatch_.stop();
    if (!shutdownPending_)
        return;
    // The flag is cleared before the repeat, since shutdownRequested may set it again. Several
    // requests under one box share this flag and end in one repeat.
    shutdownPending_ = false;
    shutdownRequested();
}

void MessageReactions::themeChanged() {
    const QFont font = form_.iconTitleFont();
    form_.setFont(font);
    const int size = pointSizeOf(font);
    const int base = form_.baseFontSize();
    if (base > 0 && size > 0) {
        // Halves go to the even neighbour.
        const int percent = static_cast<int>(std::nearbyint(size * 100.0 / base));
        // A base of 8 and a size of 9 give 112.5, passed on as 112.
        organizer::SetMenuFontPercent(&form_, percent);
    }
    if (TSettingsForm* settings = form_.settingsForm(); settings && settings->isVisible())
        settings->selectMenuFontSize(size);
}

} // namespace config
