#pragma once
// Tests reach a window's controls the way a user's tools do: by the object names the
// program gives them. A control that is not there ends the run with its name, since no
// check of it can go on.
#include "testterm/core/panes/terminal.h"
#include "testterm/tabs/tab.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTabWidget>
#include <QWidget>

namespace control_test {

// The one control of type T named `name` below `root`. Two of that name would leave the
// test unsure which one it drives, so that ends the run too.
template <class T = QWidget> T* find(const QObject* root, const QString& name) {
    const QList<T*> found = root ? root->findChildren<T*>(name) : QList<T*>();
    if (found.size() != 1)
        qFatal("%d controls named %s", int(found.size()), qPrintable(name));
    return found.first();
}

// The one control of type T named `name` below `root`, null when there is none.
template <class T> T* findIfThere(const QObject* root, const QString& name) {
    const QList<T*> found = root ? root->findChildren<T*>(name) : QList<T*>();
    if (found.size() > 1)
        qFatal("%d controls named %s", int(found.size()), qPrintable(name));
    return found.isEmpty() ? nullptr : found.first();
}

// A control of a tab's page.
template <class T = QWidget> T* find(const kestrum::Tab& tab, const QString& name) {
    return find<T>(tab.page(), name);
}

// The sheet of the main window's `page` that holds the page's controls, inside the page's
// scroll area, whether or not the page is built yet.
inline QWidget* pageSheet(const QWidget* window, int page) {
    auto* area = qobject_cast<QScrollArea*>(find<QTabWidget>(window, "PageControl1")->widget(page));
    if (!area)
        qFatal("page %d has no scroll area", page);
    return area->widget();
}

// The main window's key commands: Ctrl+F1..Ctrl+F7 choose a page, F1..F3 press a Send
// button.
inline QAction* windowCommand(const QWidget* window, int index) {
    static const char* const names[10] = {"UDPSetup",  "Serial",   "TCPClient", "TCPServer",
                                          "UDPServer", "TestMode", "About",     "KeyF1",
                                          "KeyF2",     "KeyF3"};
    return find<QAction>(window, names[index]);
}

// The received (`sent` false) or sent window of a main window's pane; one-window panes
// give the same window for both.
inline QPlainTextEdit* paneWindow(const QObject* window, int pane, bool sent) {
    static const char* const received[kestrum::PaneCount] = {
        "SerialRichEdit", "TCPClientRichEdit", "TCPServerRecievedRichEdit",
        "UDPServerRecievedRichEdit", "TestRecievedRichEdit"};
    static const char* const sentWindows[kestrum::PaneCount] = {
        "SerialRichEdit", "TCPClientRichEdit", "TCPServerSentRichEdit", "UDPServerSentRichEdit",
        "TestSentRichEdit"};
    if (pane < 0 || pane >= kestrum::PaneCount)
        qFatal("no pane %d", pane);
    return find<QPlainTextEdit>(window, (sent ? sentWindows : received)[pane]);
}

// A pane's log panel and its byte count, named after the pane's stored values.
inline QWidget* logPanel(const QObject* window, const kestrum::TTerminal& pane) {
    return find<QWidget>(window, pane.Prefix + QStringLiteral("LogPanel"));
}
inline QLabel* logBytesLabel(const QObject* window, const kestrum::TTerminal& pane) {
    return find<QLabel>(window, pane.Prefix + QStringLiteral("LogBytesLabel"));
}

// The parts of send line `line` (0-2) of a page's Send group, named after the stored values
// of the page's pane; null where the page has fewer lines.
struct SendLine {
    QLineEdit* edit = nullptr;
    QCheckBox* hex = nullptr;
    QPushButton* button = nullptr;
};
inline SendLine sendLine(const QObject* window, int page, int line) {
    const int pane = kestrum::sendLinePane(page);
    if (pane < 0)
        qFatal("page %d has no send lines", page);
    const QString stem = QString::fromLatin1(kestrum::paneRow(pane).prefix);
    const QString n = QString::number(line + 1);
    return {findIfThere<QLineEdit>(window, stem + QStringLiteral("SendEdit") + n),
            findIfThere<QCheckBox>(window, stem + QStringLiteral("SendCheckBox") + n),
            findIfThere<QPushButton>(window, stem + QStringLiteral("SendButton") + n)};
}

// A pane's pop-up menu: a window of its own, named after the pane's stored values.
inline QMenu* paneMenu(const kestrum::TTerminal& pane) {
    QList<QMenu*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(window);
            menu && menu->objectName() == pane.Prefix + QStringLiteral("PopupMenu"))
            found << menu;
    if (found.size() != 1)
        qFatal("%d pop-up menus of pane %s", int(found.size()), qPrintable(pane.Prefix));
    return found.first();
}

} // namespace control_test
