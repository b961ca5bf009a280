/*
 * Keeps one settings record in step with the editor control, its highlighter, the ribbon and the
 * document. LoadSettings starts from the defaults, lays the stored values over them, pushes the
 * result out to those parts and at its end sets ready_; SaveSettings reads the button states back
 * and writes the record, and does nothing before ready_ is set. In between, the command handlers
 * and the two font lists change the record and the control together. fontSyncGuard_ separates
 * changes the code makes to the font lists from those of the user. LoadSettings looks the font up
 * in the name list, so that list has to be filled beforehand.
 */
#include "editor/options/editor_options.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/document.h"
#include "editor/core/ribbon_rules.h"
#include "editor/core/settings_dialog_rules.h"
#include "editor/document/line_number_gutter.h"
#include "editor/ribbon/ribbon_bar.h"
#include "organizer/shared-ui/font_lists.h"
#include "organizer/shared-ui/smart_tab_keys.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include "platform/registry.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using zymacro::TSynZYMacroSyn;

namespace {

// Colours sit in the settings record as 32-bit numbers and pass through this conversion before
// they reach a control.
QColor colourOf(std::uint32_t stored) {
    return TSynZYMacroSyn::colorFromStored(stored);
}

} // namespace

// The control, highlighter, ribbon, commands and document are borrowed, so they must outlive this
// object. The handlers registered here capture `this`, so the commands must not run them once it
// is gone.
EditorOptions::EditorOptions(QsciScintilla* memo, TSynZYMacroSyn* highlighter, RibbonBar* ribbon,
                             EditorCommands& commands, Document& document, QObject* parent)
    : QObject(parent), memo_(memo), highlighter_(highlighter), ribbon_(ribbon), commands_(commands),
      document_(document) {
    // Both lists start without a parent; the destructor frees a list that has not been given one.
    fontName_ = new QComboBox;
    fontName_->setObjectName(QStringLiteral("dxFontName"));
    // Sized for about a dozen letters, not for the longest family installed: the Editor
    // group then fits beside the others at the window's default width.
    fontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontName_->setMinimumContentsLength(12);
    fontSize_ = new QComboBox;
    fontSize_->setObjectName(QStringLiteral("dxFontSize"));
    // This signal also fires when code moves the index, which is why code that fills or selects in
    // these lists sets fontSyncGuard_ around it.
    connect(fontName_, &QComboBox::currentIndexChanged, this, &EditorOptions::fontNameChanged);
    connect(fontSize_, &QComboBox::currentIndexChanged, this, &EditorOptions::fontSizeChanged);

    // The handlers take this helper by copy, because the local one is gone when the constructor
    // returns. The action is looked up by name at each call.
    const auto check = [this](const char* name) {
        return commands_.action(QString::fromLatin1(name));
    };
    commands_.setHandler("dxShowSpecialChars", [this, check] {
        settings_.ShowSpecial = check("dxShowSpecialChars")->isChecked();
        applyEditorOptions();
        // This setting is stored as soon as it is switched. A failed write is reported, but the
        // editor and the record keep the new state.
        if (const SettingsWriteResult written = writeShowSpecial(settings_.ShowSpecial); !written)
            platform::messageBox(memo_->window(),
                                 settingsNotStoredText({settingsFailureLine(written)}),
                                 memo_->window()->windowTitle(), platform::BoxKind::Error);
        notify();
    });
    // Word wrap goes into the record here and reaches the store with SaveSettings.
    commands_.setHandler("dxWordWrap", [this, check] {
        settings_.WordWrap = check("dxWordWrap")->isChecked();
        applyEditorOptions();
        notify();
    });
    commands_.setHandler("dxBlueColorScheme", [this] { setColorScheme(ColorScheme::Blue); });
    commands_.setHandler("dxBlackColorScheme", [this] { setColorScheme(ColorScheme::Black); });
    commands_.setHandler("dxSilverColorScheme", [this] { setColorScheme(ColorScheme::Silver); });
    commands_.setHandler("dx2007Scheme", [this] { setRibbonStyle(RibbonStyle::Office2007); });
    commands_.setHandler("dx2010Scheme", [this] { setRibbonStyle(RibbonStyle::Office2010); });
    commands_.setHandler("dxScenicScheme", [this] { setRibbonStyle(RibbonStyle::Scenic); });
    commands_.setHandler("dxRibbonForm", [this] { applyRibbonForm(); });
    // The record is not touched here: SaveSettings takes the state from the action.
    commands_.setHandler("dxApplicationButton", [this, check] {
        ribbon_->setApplicationButtonVisible(check("dxApplicationButton")->isChecked());
    });
    commands_.setHandler("dxQuickAccessVisible", [this] { applyQuickAccess(); });
    // The position is set first, because applyQuickAccess reads it back from the ribbon to decide
    // which position button is checked.
    commands_.setHandler("dxQATAboveRibbon", [this] {
        ribbon_->setQuickAccessBelow(false);
        applyQuickAccess();
    });
    commands_.setHandler("dxQATBelowRibbon", [this] {
        ribbon_->setQuickAccessBelow(true);
        applyQuickAccess();
    });
    // A change the ribbon signals takes the same path, so the position buttons follow it too.
    connect(ribbon_, &RibbonBar::quickAccessChanged, this, &EditorOptions::applyQuickAccess);
}

// A parent deletes its own children, so a list that has one is left to it. The QPointers turn null
// when a list was destroyed elsewhere, so no list is deleted twice.
EditorOptions::~EditorOptions() {
    for (QComboBox* list : {fontName_.data(), fontSize_.data()}) {
        if (list && !list->parent())
            delete list;
    }
}

// The callback is optional, and calling an empty std::function would throw.
void EditorOptions::notify() {
    if (changed)
        changed();
}

// Names and size lists come out of one keepFontFamilies call, so entry n of both belongs to the
// same family. The guard matters: adding items to an empty combo box selects the first one, and
// fontNameChanged would then overwrite the recorded font with it.
void EditorOptions::FillFontLists() {
    QStringList names;
    organizer::FillFixedFontNames(names, QString());
    const FontFamilies kept = keepFontFamilies(names, [](const QString& family) {
        QStringList sizes;
        organizer::FillFontSizes(sizes, family, 0);
        return sizes;
    });
    fontSizeLists_ = kept.sizeLists;
    fontSyncGuard_ = true;
    fontName_->clear();
    fontName_->addItems(kept.names);
    fontSyncGuard_ = false;
}

// Refills the sizes for the chosen family, applies the family at the recorded size, then selects
// that size and lets fontSizeChanged finish. LoadSettings also calls it directly, after selecting
// a family under the guard.
void EditorOptions::fontNameChanged() {
    const int index = fontName_->currentIndex();
    if (fontSyncGuard_ || fontName_->count() == 0 || index < 0)
        return;
    fontSyncGuard_ = true;
    fontSize_->clear();
    // A stored "8 9 10" becomes three entries. An index past the end of the lists gives an empty
    // string and so no entries.
    fontSize_->addItems(fontSizeLists_.value(index).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    fontSyncGuard_ = false;
    settings_.FontName = fontName_->currentText();
    // Starting from the highlighter's present font keeps its other properties. Highlighter and
    // control both get the result, because text with a lexer attached is drawn in the lexer's
    // fonts.
    QFont font = highlighter_->baseFont();
    font.setFamily(settings_.FontName);
    font.setPointSize(settings_.FontSize);
    highlighter_->setBaseFont(font);
    memo_->setFont(font);
    fontSyncGuard_ = true;
    // If the family does not offer the recorded size, findText gives -1, the list shows no size
    // and fontSizeChanged leaves the record as it is.
    fontSize_->setCurrentIndex(fontSize_->findText(QString::number(settings_.FontSize)));
    fontSyncGuard_ = false;
    // The guard swallowed the signal of the selection above, so the handler is called by hand.
    fontSizeChanged();
    memo_->update();
}

// No selection, text that is not a number, or a size of zero or less changes nothing; QFont needs
// a point size above zero.
void EditorOptions::fontSizeChanged() {
    if (fontSyncGuard_ || fontSize_->currentIndex() < 0)
        return;
    bool ok = false;
    const int size = fontSize_->currentText().toInt(&ok);
    if (!ok || size <= 0)
        return;
    settings_.FontSize = size;
    QFont font = highlighter_->baseFont();
    font.setPointSize(size);
    highlighter_->setBaseFont(font);
    memo_->setFont(font);
    // The line number gutter has a size of its own, which has to follow the text.
    setGutterFontSize(memo_, size);
}

// Works one way, from the record to the control and the buttons, so callers put their new values
// into settings_ first.
void EditorOptions::applyEditorOptions() {
    memo_->setIndentationsUseTabs(!settings_.TAB2Space);
    // The editor's smart tabs leave Backspace as it is.
    zymacro::setSmartTabs(memo_, {settings_.SmartTabs, false});
    // SpacePerTAB is a position in the list of widths, not a width.
    memo_->setTabWidth(tabWidthOfIndex(settings_.SpacePerTAB));
    memo_->setWhitespaceVisibility(settings_.ShowSpecial ? QsciScintilla::WsVisible
                                                         : QsciScintilla::WsInvisible);
    memo_->setEolVisibility(settings_.ShowSpecial);
    memo_->setWrapMode(settings_.WordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    // The wrap mode also sets the control to keep the layout of every line, word wrap on,
    // and every change then marks each kept layout stale: only the lines shown are kept.
    memo_->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    // The settings dialog changes the record without touching the ribbon, so the two buttons are
    // brought into line here.
    commands_.action("dxShowSpecialChars")->setChecked(settings_.ShowSpecial);
    commands_.action("dxWordWrap")->setChecked(settings_.WordWrap);
}

void EditorOptions::applyColours() {
    const QColor background = colourOf(settings_.EditorBgColor);
    memo_->setPaper(background);
    highlighter_->setDefaultPaper(background);
    // Styles whose attribute has a background of its own keep it; the others take the editor's.
    // The style without an attribute is tested first, so attribute() is not asked about it.
    for (int style = 0; style <= TSynZYMacroSyn::kNoAttributeStyle; ++style) {
        if (style == TSynZYMacroSyn::kNoAttributeStyle ||
            !highlighter_->attribute(style).background.isValid())
            highlighter_->setPaper(background, style);
    }
    memo_->setCaretLineVisible(true);
    memo_->setCaretLineBackgroundColor(colourOf(settings_.EditorActLineColor));
    memo_->setSelectionForegroundColor(colourOf(settings_.EditorSelectionForeground));
    memo_->setSelectionBackgroundColor(colourOf(settings_.EditorSelectionBackground));
}

// The values come from settings_, which the caller has already updated; the arguments describe
// just the lists. Without the guard, selecting the family would run fontNameChanged and write the
// list's entry over the recorded name.
void EditorOptions::applyAppearance(int fontIndex, const QStringList& sizes, int sizeIndex) {
    applyEditorOptions();
    applyColours();
    fontSyncGuard_ = true;
    fontName_->setCurrentIndex(fontIndex);
    fontSize_->clear();
    fontSize_->addItems(sizes);
    fontSize_->setCurrentIndex(sizeIndex);
    fontSyncGuard_ = false;
    // The font is built from the record and not from the lists, so a family missing from them
    // (index -1) is applied as well.
    QFont font = highlighter_->baseFont();
    font.setFamily(settings_.FontName);
    font.setPointSize(settings_.FontSize);
    highlighter_->setBaseFont(font);
    memo_->setFont(font);
    setGutterFontSize(memo_, settings_.FontSize);
    notify();
}

void EditorOptions::setColorScheme(ColorScheme scheme) {
    settings_.ColorSchema = int(scheme);
    ribbon_->setColorScheme(scheme);
}

void EditorOptions::setRibbonStyle(RibbonStyle style) {
    settings_.OfficeStyle = int(style);
    ribbon_->setRibbonStyle(style);
    // Whether the Help tab shows is a trait of the style, so it is set again with each change of
    // style.
    ribbon_->setTabVisible(QStringLiteral("tabHelp"), styleTraits(style).helpTab);
}

// The application button can be switched only while the ribbon draws the frame. Disabling its
// action leaves the check mark as it was.
void EditorOptions::applyRibbonForm() {
    const bool on = commands_.action("dxRibbonForm")->isChecked();
    ribbon_->setDrawsFrame(on);
    commands_.action("dxApplicationButton")->setEnabled(on);
}

// While the toolbar is hidden both position buttons are disabled and unchecked. The position
// itself is kept by the ribbon, so the right mark returns with the toolbar: visible and below
// checks the second button and clears the first.
void EditorOptions::applyQuickAccess() {
    const bool visible = commands_.action("dxQuickAccessVisible")->isChecked();
    ribbon_->setQuickAccessVisible(visible);
    QAction* above = commands_.action("dxQATAboveRibbon");
    QAction* below = commands_.action("dxQATBelowRibbon");
    above->setEnabled(visible);
    below->setEnabled(visible);
    above->setChecked(visible && !ribbon_->quickAccessBelow());
    below->setChecked(visible && ribbon_->quickAccessBelow());
}

// Replaces the whole record, so values set earlier are lost. Font, wrap mode and buttons are not
// touched here; LoadSettings applies them afterwards.
void EditorOptions::ApplyDefaultSettings() {
    settings_ = defaultEditorSettings();
    document_.setCurrentFile(QString());
    memo_->setTabWidth(tabWidthOfIndex(settings_.SpacePerTAB));
    applyColours();
    ribbon_->applyLayout(RibbonLayout{});
}

void EditorOptions::LoadSettings() {
    ApplyDefaultSettings();
    // The window tells a store that could not be read, as it starts.
    const SettingsReadResult read = readEditorSettings(settings_);
    document_.recent() = RecentFiles::fromStored(settings_.MRU);
    // A list the store could not give is empty, not trimmed: written now, it would
    // replace the stored one.
    if (read.ok())
        document_.TrimRecentFiles();

    // Painting is held back until layout, scheme, style and buttons are in place, so the steps
    // between do not show.
    ribbon_->setUpdatesEnabled(false);
    ribbon_->applyLayout(loadRibbonLayout());
    applyEditorOptions();

    // The record gets the decoded number back through setColorScheme. Any scheme other than black
    // or silver checks the blue button.
    const ColorScheme scheme = decodeColorScheme(settings_.ColorSchema);
    const char* schemeButton = scheme == ColorScheme::Black    ? "dxBlackColorScheme"
                               : scheme == ColorScheme::Silver ? "dxSilverColorScheme"
                                                               : "dxBlueColorScheme";
    commands_.action(schemeButton)->setChecked(true);
    setColorScheme(scheme);
    const RibbonStyle style = decodeRibbonStyle(settings_.OfficeStyle);
    const char* styleButton = style == RibbonStyle::Office2010 ? "dx2010Scheme"
                              : style == RibbonStyle::Scenic   ? "dxScenicScheme"
                                                               : "dx2007Scheme";
    commands_.action(styleButton)->setChecked(true);
    setRibbonStyle(style);

    commands_.action("dxRibbonForm")->setChecked(settings_.RibbonForm);
    applyRibbonForm();
    commands_.action("dxApplicationButton")->setChecked(settings_.AppButton);
    ribbon_->setApplicationButtonVisible(settings_.AppButton);
    commands_.action("dxQuickAccessVisible")->setChecked(settings_.QATVisible);
    applyQuickAccess();

    // A family this system lacks is drawn by a substitute: the lists show that one, which
    // the editor then keeps, instead of showing nothing.
    QStringList families;
    for (int i = 0; i < fontName_->count(); ++i)
        families << fontName_->itemText(i);
    const int fontIndex =
        fontInUseIndex(families, settings_.FontName,
                       QFontInfo(QFont(settings_.FontName, settings_.FontSize)).family(),
                       QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // The handler is called by hand below because the signal would not come if this index were
    // already the current one. It also writes the family found into the record.
    fontSyncGuard_ = true;
    fontName_->setCurrentIndex(fontIndex);
    fontSyncGuard_ = false;
    if (fontIndex >= 0) {
        fontNameChanged();
    } else {
        // No fixed-pitch family at all: the editor still asks for its font.
        QFont font(settings_.FontName, settings_.FontSize);
        highlighter_->setBaseFont(font);
        memo_->setFont(font);
    }
    // Queued events run here while ready_ is still false, so a SaveSettings started by one of them
    // writes nothing.
    QCoreApplication::processEvents();
    ribbon_->setUpdatesEnabled(true);

    highlighter_->loadFromRegistry(kEditorKeyPath);
    // Organizer variables are painted like identifiers.
    const auto identifier = highlighter_->attribute(TSynZYMacroSyn::IdentifierAttri);
    highlighter_->setAttributeStyle(TSynZYMacroSyn::WayfoldVarsAttri, identifier.style);
    highlighter_->setAttributeForeground(TSynZYMacroSyn::WayfoldVarsAttri, identifier.foreground);
    // Needed again after the one in ApplyDefaultSettings: the stored colours are in the record by
    // now, and the attributes just loaded decide which styles take the editor's background.
    applyColours();

    // A number that names no encoding leaves the document's encoding alone.
    if (const auto encoding = encodingFromNumber(settings_.DefaultEncoding))
        document_.convertTo(*encoding);
    if (zoom_)
        zoom_->setCurrentIndex(settings_.PrintPreviewScale);
    ready_ = true;
}

// Before loading has finished the record may hold mere defaults, and writing them would replace
// the stored values. The button states are gathered here because several handlers change the
// ribbon without recording it.
SettingsWriteResult EditorOptions::SaveSettings() {
    if (!ready_)
        return {};
    settings_.LastZYSFile = document_.currentFile();
    // With nothing selected in the zoom list the earlier scale stays.
    if (zoom_ && zoom_->currentIndex() >= 0)
        settings_.PrintPreviewScale = zoom_->currentIndex();
    settings_.RibbonForm = commands_.action("dxRibbonForm")->isChecked();
    settings_.AppButton = commands_.action("dxApplicationButton")->isChecked();
    settings_.QATVisible = commands_.action("dxQuickAccessVisible")->isChecked();
    // The number has to be one that decodeColorScheme turns back into the same button, so the
    // order of the three arguments matters.
    settings_.ColorSchema = encodeButtonGroup(commands_.action("dxBlueColorScheme")->isChecked(),
                                              commands_.action("dxBlackColorScheme")->isChecked(),
                                              commands_.action("dxSilverColorScheme")->isChecked());
    settings_.OfficeStyle = encodeButtonGroup(commands_.action("dx2007Scheme")->isChecked(),
                                              commands_.action("dx2010Scheme")->isChecked(),
                                              commands_.action("dxScenicScheme")->isChecked());
    settings_.WordWrap = commands_.action("dxWordWrap")->isChecked();
    settings_.ShowSpecial = commands_.action("dxShowSpecialChars")->isChecked();
    SettingsWriteResult result = writeEditorSettings(settings_);
    // The layout is written even when the settings failed. If both fail, the first error is kept
    // and the subjects are joined: a subject "A" becomes "A, " followed by the layout key's name.
    if (const platform::Outcome<> layout = saveRibbonLayout(ribbon_->layout()); !layout) {
        const QString failed = result.subject().isEmpty()
                                   ? kRibbonLayoutKeyName
                                   : result.subject() + QStringLiteral(", ") + kRibbonLayoutKeyName;
        result = platform::fail(result.ok() ? layout.error() : result.error(), failed);
    }
    return result;
}

} // namespace zysedit
