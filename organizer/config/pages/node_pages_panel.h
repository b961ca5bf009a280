#pragma once
// The right pane of the main window: the pages panel ("Panel1") with the four node
// pages ("PG": Macro, Popup, Colors, Schedule) and the node option boxes below them
// ("pnOptions").
#include <QWidget>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QsciScintilla;
class TSynZYMacroSyn;

namespace config {

class NodePagesPanel : public QWidget {
    Q_OBJECT
public:
    // `highlighter` (not owned) colours the macro editor.
    NodePagesPanel(TSynZYMacroSyn* highlighter, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    QWidget* macroPage() const { return macroPage_; }
    QsciScintilla* macroEditor() const { return macroEditor_; }
    QComboBox* schemaBox() const { return schemaBox_; }
    QComboBox* colorElementBox() const { return colorElementBox_; }
    QWidget* optionsPanel() const { return optionsPanel_; }
    QCheckBox* logSessionBox() const { return logSessionBox_; }

private:
    void buildMacroPage(TSynZYMacroSyn* highlighter);
    void buildColorsPage();
    void buildOptions();

    QTabWidget* pages_ = nullptr;
    QWidget* macroPage_ = nullptr;
    QsciScintilla* macroEditor_ = nullptr;
    QComboBox* schemaBox_ = nullptr;
    QComboBox* colorElementBox_ = nullptr;
    QWidget* optionsPanel_ = nullptr;
    QCheckBox* logSessionBox_ = nullptr;
};

} // namespace config
