#pragma once
// The editor's pages about itself: the back-stage view of the Office 2010 style (help
// links, version, terms of use, development history) and the about box. Both are made
// when first opened, and the program's version is read from its file when first shown:
// the window starts without them.
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace zysedit {

class BackstageView;
class EditorCommands;
class TfrmAbout;

class ProgramInfo : public QObject {
    Q_OBJECT
public:
    // `window` holds the back-stage view and owns the about box; `font` gives the ribbon's
    // font when a page is made; `openLink` opens the help links' pages. Runs "dxAbout".
    ProgramInfo(QWidget* window, EditorCommands& commands, std::function<QFont()> font,
                std::function<void(const QUrl&)> openLink);

    BackstageView* backstage();
    TfrmAbout& about();
    // The about box with the look of the ribbon's colour scheme and style.
    void showAbout();
    // The back-stage view covers the window, when it has been made.
    void fitToWindow();

private:
    // "Version " and the program file's major and minor version; "Build: " and its date.
    QString versionText();
    static QString buildText();

    QWidget* window_;
    EditorCommands& commands_;
    std::function<QFont()> font_;
    std::function<void(const QUrl&)> openLink_;
    BackstageView* backstage_ = nullptr;
    TfrmAbout* about_ = nullptr;
    QString versionText_;
};

} // namespace zysedit
