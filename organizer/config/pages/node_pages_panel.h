#pragma once
// The right pane of the main window: the pages panel ("Panel1") with the four node
// pages ("PG": Macro, Popup, Colors, Schedule) and the node option boxes below them
// ("pnOptions"), and the pages' behaviour (NodePages) once the window wires it.
//
// The window starts with a caption in place of the pages ("Root node has no data"), so
// the pages are made when first needed: when they are to show, or when anything asks
// for one of them. pagesBuilt() tells the window's other units, which then connect to
// them.
#include "organizer/config/pages/node_pages.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace config {

class ColorsPage;
class OptionBoxes;
class PopupPage;
class SchedulePage;

class NodePagesPanel : public QWidget {
    Q_OBJECT
public:
    // `highlighter` (not owned) colours the macro editor.
    NodePagesPanel(zymacro::TSynZYMacroSyn* highlighter, QWidget* parent = nullptr);
    ~NodePagesPanel() override;

    // Gives the pages their window: from the pages' making on, they load, track and
    // apply nodes.
    void attach(NodePagesWiring wiring);
    // The pages' behaviour; only after attach. Makes the pages.
    NodePages& controller();
    bool attached() const { return wiring_ || controller_; }
    // Loads the focused node (NodePages::ShowFocusedNode). Until the pages are made, only
    // the selection state shows (the caption); a node with data to show makes them.
    void showFocusedNode();

    // Whether the pages exist yet; build() makes them.
    bool isBuilt() const { return pages_ != nullptr; }
    void build();
    // Runs `wire` once the pages exist: now, or when they are made (unless `receiver` is
    // gone by then). The window's units connect to the pages' widgets through it.
    void whenBuilt(QObject* receiver, std::function<void()> wire);

    // Each of these makes the pages.
    QTabWidget* pages();
    QWidget* macroPage();
    QsciScintilla* macroEditor();
    // The hint label over the macro editor (the variable hint).
    QLabel* hintLabel();
    PopupPage* popupPage();
    ColorsPage* colorsPage();
    SchedulePage* schedulePage();
    OptionBoxes* optionBoxes();
    QComboBox* schemaBox();
    QComboBox* colorElementBox();
    QWidget* optionsPanel();
    QCheckBox* logSessionBox();
    QCheckBox* snippetBox();
    QCheckBox* orphanBox();

    // The selection-state text; the pages and the option boxes show only while it is
    // empty.
    void setSelectionCaption(const QString& caption);
    QString selectionCaption() const;

signals:
    // The pages and their behaviour exist now (once).
    void pagesBuilt();

private:
    void buildMacroPage(zymacro::TSynZYMacroSyn* highlighter);

    zymacro::TSynZYMacroSyn* highlighter_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* macroPage_ = nullptr;
    QsciScintilla* macroEditor_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    PopupPage* popupPage_ = nullptr;
    ColorsPage* colorsPage_ = nullptr;
    SchedulePage* schedulePage_ = nullptr;
    OptionBoxes* optionBoxes_ = nullptr;
    QLabel* caption_ = nullptr;
    NodePages* controller_ = nullptr;
    std::unique_ptr<NodePagesWiring> wiring_; // until the pages are made
};

} // namespace config
