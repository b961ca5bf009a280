#pragma once
// The right pane of the main window: the pages panel ("Panel1") with the four node
// pages ("PG": Macro, Popup, Colors, Schedule) and the node option boxes below them
// ("pnOptions"), and the pages' behaviour (NodePages) once the window wires it.
#include "organizer/config/pages/node_pages.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QsciScintilla;
class TSynZYMacroSyn;

namespace config {

class ColorsPage;
class OptionBoxes;
class PopupPage;
class SchedulePage;

class NodePagesPanel : public QWidget {
    Q_OBJECT
public:
    // `highlighter` (not owned) colours the macro editor.
    NodePagesPanel(TSynZYMacroSyn* highlighter, QWidget* parent = nullptr);
    ~NodePagesPanel() override;

    // Gives the pages their window: from now on they load, track and apply nodes.
    void attach(NodePagesWiring wiring);
    // The pages' behaviour; only after attach.
    NodePages& controller() const { return *controller_; }
    bool attached() const { return controller_ != nullptr; }

    QTabWidget* pages() const { return pages_; }
    QWidget* macroPage() const { return macroPage_; }
    QsciScintilla* macroEditor() const { return macroEditor_; }
    // The hint label over the macro editor (the variable hint).
    QLabel* hintLabel() const { return hintLabel_; }
    PopupPage* popupPage() const { return popupPage_; }
    ColorsPage* colorsPage() const { return colorsPage_; }
    SchedulePage* schedulePage() const { return schedulePage_; }
    OptionBoxes* optionBoxes() const { return optionBoxes_; }
    QComboBox* schemaBox() const;
    QComboBox* colorElementBox() const;
    QWidget* optionsPanel() const;
    QCheckBox* logSessionBox() const;

private:
    void buildMacroPage(TSynZYMacroSyn* highlighter);

    TSynZYMacroSyn* highlighter_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* macroPage_ = nullptr;
    QsciScintilla* macroEditor_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    PopupPage* popupPage_ = nullptr;
    ColorsPage* colorsPage_ = nullptr;
    SchedulePage* schedulePage_ = nullptr;
    OptionBoxes* optionBoxes_ = nullptr;
    NodePages* controller_ = nullptr;
};

} // namespace config
