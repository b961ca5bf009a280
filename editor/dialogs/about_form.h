#pragma once
// The editor's about box "frmAbout": title, version and build, links to the maker's
// pages, the justified description, the terms of use and the development history. It
// is created with the main window and shown modally by the About command.
#include "editor/core/about_texts.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace zysedit {

class TJstLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // `font` is the ribbon's; the version and build texts are the main window's.
    TfrmAbout(QWidget* parent, const QFont& font, const QString& version, const QString& build);

    QTabWidget* PControl() const { return pages_; }
    QWidget* aboutPage() const { return aboutPage_; }
    QPlainTextEdit* memLicense() const { return license_; }
    QPlainTextEdit* memHistory() const { return history_; }
    QLabel* lbTitle() const { return title_; }
    QLabel* lbVersion() const { return version_; }
    QLabel* lbBuild() const { return build_; }
    TJstLabel* lbAbout() const { return about_; }
    // The name of the bottom panel's picture of the last showing.
    QString pictureName() const { return picture_; }

    // Opens a web page; the desktop's browser unless a test says otherwise.
    std::function<bool(const QUrl&)> openPage;

    // Chooses the bottom picture, turns to the "About" page and shows the box modally.
    int showAbout(ColorScheme scheme, RibbonStyle style);

    void btnOKClick();
    void lbURL4Click();
    void openLink(WebPage page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLink(const QString& name, const QString& text);

    QTabWidget* pages_ = nullptr;
    QWidget* aboutPage_ = nullptr;
    QWidget* bottom_ = nullptr;
    QPlainTextEdit* license_ = nullptr;
    QPlainTextEdit* history_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* build_ = nullptr;
    TJstLabel* about_ = nullptr;
    QString picture_;
};

} // namespace zysedit
