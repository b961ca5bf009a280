#pragma once
// A pane's pop-up menu: its display options, the log file, file sending, the clipboard
// commands and clearing a window. The menu is the pop-up menu of both pane windows, and
// its keys work while one of them has the focus. Check marks and enabled states follow
// the pane's options each time the menu opens.
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;

namespace kestrum {

class TTerminal;

// "... " followed by the last 30 characters of a path longer than 30 characters.
QString shortLogPath(const QString& path);

class PaneMenu : public QObject {
    Q_OBJECT
public:
    // `received` and `sent` are the pane's windows (the same one on one-window panes).
    PaneMenu(TTerminal& pane, QPlainTextEdit* received, QPlainTextEdit* sent);
    ~PaneMenu() override;

    // Asks for the log file; empty when the user cancels (tests answer directly).
    std::function<QString()> chooseLogFile;

    // The menu's open handler: remembers the window it opens on and which pane window
    // has the focus, then refreshes check marks and enabled states.
    void popupMenuPopup(QPlainTextEdit* openedOn);
    // Check marks and enabled states from the pane's options.
    void refresh();
    // After the pane's values were read: item captions, the "HEX Enable" check mark and
    // the items the mode enables.
    void settingsLoaded();

    // The received window's background shows whether received data is hidden.
    void updateHideReceivedColor();

    // Longest clipboard text sent at once, in characters.
    static constexpr int kClipboardSendMax = 1024;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The items' handlers.
    void hexEnableClick();
    void crlfEnableClick();
    void localEchoClick();
    void deleteEolClick();
    void nvtEnableClick();
    void specialCharsClick(int mode);
    void transmitEolClick(int eolMode);
    void wordWrapClick();
    void logEnableClick();
    void overwriteLogClick();
    void logFileClick();
    void doubleFfClick();
    void hideReceivedClick();
    void copyToClipboardClick();
    void sendClipboardClick();
    void clearWindowClick();

    void build();
    void enableModeItems();
    QPlainTextEdit* focusedWindow() const;
    QAction* itemForKey(int keyWithModifiers);

    TTerminal& m_pane;
    // The menu and its items (items a pane does not offer stay null), each named as its
    // member.
    QMenu* PopupMenu = nullptr;
    QAction* hexEnableItem = nullptr;
    QAction* crlfEnableItem = nullptr;
    QAction* localEchoItem = nullptr;
    QAction* deleteEolItem = nullptr;
    QAction* nvtEnableItem = nullptr;
    QMenu* specialCharsMenu = nullptr;
    std::array<QAction*, 5> specialCharsItems{}; // by Mode
    QMenu* transmitEolMenu = nullptr;
    std::array<QAction*, 3> transmitEolItems{}; // by EOLMode
    QAction* wordWrapItem = nullptr;
    QMenu* logMenu = nullptr;
    QAction* logEnableItem = nullptr;
    QAction* overwriteLogItem = nullptr;
    QAction* logFileItem = nullptr;
    QMenu* sendFileMenu = nullptr;
    QAction* sendFileItem = nullptr;
    QAction* sendFileAgainItem = nullptr;
    QAction* abortItem = nullptr;
    QAction* doubleFfItem = nullptr;
    QAction* testFileGeneratorItem = nullptr;
    QAction* hideReceivedItem = nullptr;
    QAction* copyItem = nullptr;
    QAction* sendClipboardItem = nullptr;
    QAction* clearWindowItem = nullptr;
    QPointer<QPlainTextEdit> m_received;
    QPointer<QPlainTextEdit> m_sent;
    QPointer<QPlainTextEdit> m_openedOn;
    QPointer<QPlainTextEdit> m_focusAtPopup;
    std::unique_ptr<QMenu> m_menu;
    QActionGroup* m_modeGroup = nullptr;
    QActionGroup* m_eolGroup = nullptr;
};

} // namespace kestrum
