#pragma once
// The editor's settings while it runs: the defaults and the stored values applied to the
// editor control, the ribbon and the document at start, and gathered back and stored at
// close; the appearance commands (fonts, special characters, word wrap, colour schemes,
// ribbon styles, the ribbon's frame and application button, the quick access toolbar).
#include "editor/core/editor_settings.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace zysedit {

class Document;
class EditorCommands;
class RibbonBar;

class EditorOptions : public QObject {
    Q_OBJECT
public:
    EditorOptions(QsciScintilla* memo, zymacro::TSynZYMacroSyn* highlighter, RibbonBar* ribbon,
                  EditorCommands& commands, Document& document, QObject* parent);
    ~EditorOptions() override;

    EditorSettings& settings() { return settings_; }
    // Whether the settings have been loaded (the commands that read them wait for it).
    bool ready() const { return ready_; }

    // The ribbon's font lists.
    QComboBox* fontNameList() const { return fontName_; }
    QComboBox* fontSizeList() const { return fontSize_; }
    // The fixed-pitch families with more than five sizes, each with its sizes.
    void FillFontLists();
    // Blank-separated sizes of each family of the font-name list, in its order.
    const QStringList& fontSizeLists() const { return fontSizeLists_; }
    // The print preview's zoom list, which keeps "PrintPreviewScale".
    void setZoomList(QComboBox* zoom) { zoom_ = zoom; }

    void ApplyDefaultSettings();
    void LoadSettings();
    // Gathers the values from the window and writes them with the ribbon layout.
    SettingsWriteResult SaveSettings();

    // The appearance the settings hold (TABs, special characters, word wrap, colours, font)
    // applied to the editor and the ribbon's buttons; the ribbon's font lists select the
    // family at `fontIndex` and take `sizes` with the one at `sizeIndex` selected, without
    // running their change handlers.
    void applyAppearance(int fontIndex, const QStringList& sizes, int sizeIndex);

    // The quick access toolbar follows its Visible button; the position buttons follow it.
    void applyQuickAccess();

    // Runs after every appearance command (the commands' refresh).
    std::function<void()> changed;

private:
    void applyEditorOptions();
    void applyColours();
    void fontNameChanged();
    void fontSizeChanged();
    void setColorScheme(ColorScheme scheme);
    void setRibbonStyle(RibbonStyle style);
    void applyRibbonForm();
    void notify();

    QsciScintilla* memo_;
    zymacro::TSynZYMacroSyn* highlighter_;
    RibbonBar* ribbon_;
    EditorCommands& commands_;
    Document& document_;
    EditorSettings settings_;
    // The font lists wait outside the ribbon until the Appearance tab is first filled,
    // which then owns them.
    QPointer<QComboBox> fontName_;
    QPointer<QComboBox> fontSize_;
    QComboBox* zoom_ = nullptr;
    QStringList fontSizeLists_; // parallel to the font names: blank-separated sizes
    bool fontSyncGuard_ = false;
    bool ready_ = false;
};

} // namespace zysedit
