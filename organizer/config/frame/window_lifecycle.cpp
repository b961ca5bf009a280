// The main window's life: the suite's messages, coming to the front, the first showing
// with the stored placement, and the close with its questions and its temporary files.
#include "organizer/config/frame/close_questions.h"
#include "organizer/config/frame/message_reactions.h"
#include "organizer/config/main_form.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/run_files.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/window_placement.h"
#include "platform/registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTreeView>

namespace config {

using organizer::Message;

void deleteUtilityRunFiles(organizer::UserQuestions& messages) {
    organizer::DataFolderOptions folders;
    folders.messages = &messages;
    const QByteArray temp = organizer::DataFolder(organizer::kTempFolderName, folders);
    if (!temp.isEmpty())
        organizer::DeleteRunFiles(temp, organizer::utilityRunFiles());
}

// --- messages ---

void TMainForm::DefaultHandler(Message message, qint64 lParam) {
    reactions_->DefaultHandler(message, lParam);
}

void TMainForm::themeChanged() {
    reactions_->themeChanged();
}

void TMainForm::mnCheckForUpdatesClick() {
    if (messages_)
        messages_->broadcast(Message::Check4Updates);
}

void TMainForm::BringToFront() {
    // Stay on top for a moment so that the window manager lets it rise above the
    // active program, then back to a normal window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    raise();
    activateWindow();
    emit broughtToFront();
}

void TMainForm::takeBackActivation() {
    if (!isVisible() || QApplication::activeWindow() || QApplication::activeModalWidget())
        return;
    activateWindow();
    QApplication::setActiveWindow(this);
}

// --- closing ---

bool TMainForm::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationFontChange:
        themeChanged();
        break;
    case QEvent::Show:
        if (property("Tag").toInt() == 1) {
            setProperty("Tag", 0);
            organizer::RestorePlacement(this, organizer::kOrganizerKeyPath);
        }
        // Every showing gives the tree the focus, and the commands follow it.
        treePane_->view()->setFocus(Qt::OtherFocusReason);
        RequestCommandUpdate();
        break;
    default:
        break;
    }
    return handled;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery() {
    closing_ = true;
    const bool mayClose = askCloseQuestions(*this);
    closing_ = false;
    if (mayClose)
        TreeBusy = true;
    return mayClose;
}

void TMainForm::FormClose() {
    // Where the store could not be read, the window opened at its default place: the
    // stored one stays.
    if (platform::RegistryKey::readFailure().isEmpty())
        organizer::reportSettingsWriteError(
            this, organizer::StorePlacement(this, organizer::kOrganizerKeyPath));
    hide();
    deleteUtilityRunFiles(*this);
    for (QStringList& list : workLists_)
        list.clear();
    workListsFreed_ = true;
    closed_ = true;
    emit formClosed();
}

} // namespace config
