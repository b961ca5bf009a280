#pragma once
// The editor's ribbon: its five tabs with their groups, the application menu, the
// back-stage view, the quick access toolbar's items and the editor's context menu, all
// made of the window's commands.
#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zysedit {

class EditorCommands;
class RibbonBar;

// The back-stage view of the Office 2010 style: the file commands on the left, the
// pages "Help", "About", "Disclaimer" and "Latest Changes" beside them.
class BackstageView : public QWidget {
    Q_OBJECT
public:
    BackstageView(EditorCommands& commands, QWidget* parent);
    QTabWidget* pages() const { return pages_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* buildLabel() const { return build_; }
    // A link of the Help page, after the commands' links.
    QToolButton* addHelpLink(const QString& objectName, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Up and Down move between the view's commands, Enter runs the one with the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QToolButton*> commands_;
    QTabWidget* pages_;
    QVBoxLayout* helpColumn_;
    QLabel* version_;
    QLabel* build_;
};

struct RibbonParts {
    QMenu* applicationMenu = nullptr;
    QMenu* contextMenu = nullptr;
    QComboBox* zoomList = nullptr;
    QList<QLineEdit*> parameters; // param2 ... param9
};

RibbonParts buildRibbon(RibbonBar* ribbon, EditorCommands& commands, QWidget* window,
                        QComboBox* fontName, QComboBox* fontSize, QMenu* convertMenu);

} // namespace zysedit
