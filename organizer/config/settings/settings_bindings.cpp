// The settings window's table of its controls and the settings they edit. Showing the
// window loads the rows into the controls; Apply stores them in the table's order, which
// is the order in which Apply has always taken them over, with its warnings and the
// file association and autorun entry on their places.
#include "organizer/config/macro/macro_services.h"
#include "organizer/config/main_form.h"
#include "organizer/config/settings/highlighter_panel.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/file_association.h"
#include "organizer/core/settings/hot_keys.h"
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/settings/settings_rules.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/core/update/proxy_password.h"
#include "organizer/shared-ui/highlighter_colors.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/codec.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using zymacro::TSynZYMacroSyn;

namespace config {

namespace {

using Settings = organizer::OrganizerSettings;

// text and bytes are a pair: settings hold code page bytes, the controls hold QString. Both are
// also handed to the text bindings as the load and store conversions.
QString text(const QByteArray& bytes) {
    return platform::fromCodePage(bytes);
}

QByteArray bytes(const QString& text) {
    return platform::toCodePage(text);
}

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

QFont settingsEditorFont(const QString& name, int size) {
    // A size of zero or less becomes 9 points, since QFont needs a positive size. The style hint
    // matters only when the named font is not found and Qt has to pick a substitute.
    QFont font(name, size > 0 ? size : 9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Each row joins a key, a control, a function that loads the control and one that stores it. Those
// functions run long after this method has returned, so they capture control pointers by value and
// never the local reference b. A new row's place decides when Apply stores it.
void TSettingsForm::bindSettings() {
    organizer::SettingBindings<Settings>& b = bindings_;
    // The helper captures b by reference, which is fine because it is called only while this
    // method runs.
    const auto codePageText = [&b](const char* key, QLineEdit* edit, QByteArray Settings::*member) {
        b.text<QByteArray>(key, edit, member, text, bytes);
    };

    // The setting keeps the action's text, not its position: loading looks the text up among the
    // items, storing takes the current item's text.
    QComboBox* actions = c_.cbDoubleClickAction;
    b.add(
        "DblClickActionStr", actions,
        [actions](const Settings& s) {
            actions->setCurrentIndex(
                organizer::doubleClickActionIndex(itemsOf(actions), s.DblClickActionStr));
        },
        [actions](Settings& s) { s.DblClickActionStr = bytes(actions->currentText()); });

    b.check("SelectLast", c_.cbSelectlast, &Settings::SelectLast);
    b.check("AutoSave", c_.cbAutoSave, &Settings::AutoSave);
    b.check("NoPopups", c_.cbDisablePopups, &Settings::NoPopups);
    b.check("ShowNICs", c_.cbShowNICs, &Settings::ShowNICs);
    b.check("HideIcons", c_.cbHideIcons, &Settings::HideIcons);
    b.check("DoNotTile", c_.cbDoNotTile, &Settings::DoNotTile);
    b.check("SmartTile", c_.cbSmartTile, &Settings::SmartTile);
    b.check("DoNotPrompt", c_.cbDoNotPrompt, &Settings::DoNotPrompt);
    b.check("NoColors", c_.cbNoColors, &Settings::NoColors);
    b.check("EditorOnNodeChange", c_.cbNodeChange, &Settings::EditorOnNodeChange);
    b.check("ZYSEditNotInstalled", c_.cbNoChecks4ZYSEdit, &Settings::ZYSEditNotInstalled);
    b.check("PrintBranch", c_.cbPrintBranch, &Settings::PrintBranch);
    // The list position and the key code are converted both ways. The setting is signed and
    // HotKeyIndex takes an unsigned code, hence the casts: a stored -1 is looked up as 4294967295.
    b.position<std::int32_t>(
        "HotKeyValue", c_.cbHotKey, &Settings::HotKeyValue,
        [](std::int32_t code) { return organizer::HotKeyIndex(std::uint32_t(code)); },
        [](int at) { return std::int32_t(organizer::hotKeyCodeAt(at)); }, 0);

    b.check("AllowTAB", c_.cbAllowTAB, &Settings::AllowTAB);
    b.check("TAB2Space", c_.cbTAB2Space, &Settings::TAB2Space);
    b.check("SmartTabs", c_.cbSmartTAB, &Settings::SmartTabs);
    // The setting holds the width itself and the list a position, so the two functions must stay
    // inverse to each other and match the order of the list's items.
    b.position<int>("SpacePerTAB", c_.cbSpacePerTAB, &Settings::SpacePerTAB,
                    organizer::tabWidthPosition, organizer::spacePerTabAt, 0);
    b.check("UseAsZYFont", c_.cbUseAsZYFont, &Settings::UseAsZYFont);
    b.check("ShowLineNumbers", c_.cbShowLineNumbers, &Settings::ShowLineNumbers);

    codePageText("VarName", c_.edtName, &Settings::VarName);
    codePageText("VarEmail", c_.edtEmail, &Settings::VarEmail);
    codePageText("VarPhone", c_.edtPhone, &Settings::VarPhone);
    codePageText("VarMobile", c_.edtMobile, &Settings::VarMobile);
    codePageText("VarPager", c_.edtPager, &Settings::VarPager);

    // A changed template file is taken only when it exists; the template menu follows.
    QLineEdit* templates = c_.edtPath2Templates;
    b.add(
        "TemplateFile", templates,
        [templates](const Settings& s) { templates->setText(text(s.TemplateFile)); },
        [this, templates](Settings& s) {
            const QByteArray chosen = bytes(templates->text());
            // An unchanged path ends here, so Apply neither warns about an old file that has since
            // gone nor reloads the menu needlessly.
            if (chosen == s.TemplateFile)
                return;
            if (organizer::isExistingFile(chosen)) {
                s.TemplateFile = chosen;
                main_.macroServices().LoadTemplateMenu();
            } else {
                // The setting keeps its former path, while the rejected text stays in the field.
                organizer::showMessage(this, platform::BoxKind::Warning, kTemplateNotFound);
            }
        });
    // The program paths are stored also when marked invalid; the mark earns a warning.
    const auto programPath = [this, &b](const char* key, QLineEdit* edit, QLabel* invalid,
                                        QByteArray Settings::*member, const char* warning) {
        b.add(
            key, edit, [edit, member](const Settings& s) { edit->setText(text(s.*member)); },
            [this, edit, invalid, member, warning](Settings& s) {
                s.*member = bytes(edit->text());
                // isVisibleTo tests the mark relative to the form, so the answer does not depend
                // on the form itself being on screen. The mark must be up to date by the time
                // Apply runs.
                if (invalid->isVisibleTo(this))
                    organizer::showMessage(this, platform::BoxKind::Warning, warning);
            });
    };
    programPath("Path2Zentyr", c_.edtPath2Zentyr, c_.lbInvalidZentyrPath, &Settings::Path2Zentyr,
                kInvalidEmulatorPath);
    programPath("Path2ZYSEditor", c_.edtPath2ZYSEditor, c_.lbInvalidZYSEditorPath,
                &Settings::Path2ZYSEditor, kInvalidEditorPath);

    // Not settings of the store: the desktop's file association and autorun entry, written
    // only when the user changed them.
    QCheckBox* associate = c_.cbAssociateExt;
    b.add(
        "file association", associate,
        [this, associate](const Settings&) {
            // The actual state of the desktop is read and remembered; storing compares the box
            // with it to see whether the user changed anything.
            shownAssociation_ = organizer::FileAssociationPresent(
                organizer::kConnectionFileExtension, organizer::launcherCommand());
            associate->setChecked(shownAssociation_);
        },
        [this, associate](Settings&) {
            if (associate->isChecked() == shownAssociation_)
                return;
            const organizer::AssociationResult result =
                associate->isChecked()
                    ? organizer::WriteFileAssociation(organizer::kConnectionFileExtension,
                                                      organizer::launcherCommand())
                    : organizer::RemoveFileAssociation(organizer::kConnectionFileExtension);
            if (!result.ok())
                organizer::showMessage(this, platform::BoxKind::Error, bytes(result.error()));
            // The state is read again instead of being assumed. If writing fails with the box
            // checked and no association present, shownAssociation_ stays false, still differs
            // from the box, and the next Apply tries again.
            shownAssociation_ = organizer::FileAssociationPresent(
                organizer::kConnectionFileExtension, organizer::launcherCommand());
        });
    QCheckBox* autorun = c_.cbRunOnStart;
    b.add(
        "autorun entry", autorun,
        [this, autorun](const Settings&) {
            // This works as the file association does: shownAutorun_ is what was found, and only a
            // box that differs from it causes a write.
            shownAutorun_ = organizer::AutorunEntryPresent();
            autorun->setChecked(shownAutorun_);
        },
        [this, autorun](Settings&) {
            if (autorun->isChecked() == shownAutorun_)
                return;
            const organizer::AssociationResult result =
                organizer::SetAutorunEntry(autorun->isChecked());
            if (!result.ok())
                organizer::showMessage(this, platform::BoxKind::Error, bytes(result.error()));
            // Reading the entry back keeps the comparison true to what is really there, also after
            // a failed write.
            shownAutorun_ = organizer::AutorunEntryPresent();
        });

    b.check("FullPathMRU", c_.cbFullPathMRU, &Settings::FullPathMRU);
    // These two rows pass no conversion functions, unlike the hot key and TAB width rows.
    b.position("MultiStartInterval", c_.cbDelay, &Settings::MultiStartInterval);
    b.position("StartupDelay", c_.cbStartupDelay, &Settings::StartupDelay);
    b.choice("CheckUpdates", c_.rbUpdatesAuto, c_.rbUpdatesManual, &Settings::CheckUpdates);

    // The editor font: the sample takes it unchanged; only a changed sample is stored.
    b.add(
        "Font1Name, Font1Size, Font1CharSet", c_.cbMacroFontName,
        [this](const Settings& s) {
            // The highlighter row further down hands sampleFont_ to showSample, so this has to be
            // loaded before it.
            sampleFont_ = settingsEditorFont(text(s.Font1Name), s.Font1Size);
            sampleCharset_ = s.Font1CharSet;
            sampleChanged_ = false;
        },
        [this](Settings& s) {
            // Storing an untouched sample could alter the setting: a stored size of 0 is shown as
            // 9 points by settingsEditorFont, and pointSize() would then write back 9.
            if (!sampleChanged_)
                return;
            s.Font1Name = bytes(sampleFont_.family());
            s.Font1Size = sampleFont_.pointSize();
            s.Font1CharSet = sampleCharset_;
            // The highlighter's sample follows the new font at once, since its own row passes the
            // font only when loading.
            highlighter_->setSampleFont(sampleFont_);
        });

    // The menu font: the list shows the size's position in the table of percentages.
    b.add(
        "Font2Name, Font2Size100, Font2Bold, Font2Italic", c_.cbFontName,
        [this](const Settings& s) {
            // findText gives -1 for a font that is not in the list, and the box is then left with
            // nothing selected.
            c_.cbFontName->setCurrentIndex(c_.cbFontName->findText(s.menuFont.name));
            c_.cbFontSize->setCurrentIndex(organizer::MenuFontSizePosition(s.menuFont.sizePercent));
            c_.cbFontBold->setChecked(s.menuFont.bold);
            c_.cbFontItalic->setChecked(s.menuFont.italic);
            // Called after all four controls are set, so that it works from the complete font and
            // not from a mixture of old and new values.
            menuFontChanged();
        },
        [this](Settings& s) {
            s.menuFont.name = c_.cbFontName->currentText();
            // This is the way back from MenuFontSizePosition: the setting holds a percentage, the
            // list only a position in the table.
            s.menuFont.sizePercent = organizer::menuFontPercentAt(c_.cbFontSize->currentIndex());
            s.menuFont.bold = c_.cbFontBold->isChecked();
            s.menuFont.italic = c_.cbFontItalic->isChecked();
        });

    b.choice("Kill2ndInstance", c_.rbKillInstance, c_.rbSwitchToInstance,
             &Settings::Kill2ndInstance);
    // One setting drives two buttons. Both are set when loading, but storing reads only the syntax
    // button and inverts it: syntax checked gives UseColorsInEditor false.
    QRadioButton* syntax = c_.rbSyntax;
    QRadioButton* connectionColors = c_.rbUseColorInEditor;
    b.add(
        "UseColorsInEditor", connectionColors,
        [syntax, connectionColors](const Settings& s) {
            syntax->setChecked(!s.UseColorsInEditor);
            connectionColors->setChecked(s.UseColorsInEditor);
        },
        [syntax](Settings& s) { s.UseColorsInEditor = !syntax->isChecked(); });

    // The sample's colours, and with them the highlighter's attributes, which the
    // highlighter stores itself.
    b.add(
        "EditorSelectionForeground, EditorSelectionBackground, EditorActLineColor, "
        "EditorBgColor",
        highlighter_,
        [this](const Settings& s) {
            // The braces fill SampleColors by position, so the order must stay selection
            // foreground, selection background, active line, background. All four are QColor, and
            // the compiler would not notice a swap.
            highlighter_->showSample({TSynZYMacroSyn::colorFromStored(s.EditorSelectionForeground),
                                      TSynZYMacroSyn::colorFromStored(s.EditorSelectionBackground),
                                      TSynZYMacroSyn::colorFromStored(s.EditorActLineColor),
                                      TSynZYMacroSyn::colorFromStored(s.EditorBgColor)},
                                     sampleFont_);
        },
        [this](Settings& s) {
            // The panel edits only the window's copy, so this is the step that brings the
            // attributes to the main form's highlighter. The four sample colours are not
            // attributes and go into the settings separately.
            organizer::CopyHighlighterColors(*zym4_, *main_.macroHighlighter());
            const SampleColors colors = highlighter_->sampleColors();
            s.EditorSelectionForeground = TSynZYMacroSyn::colorToStored(colors.selectionForeground);
            s.EditorSelectionBackground = TSynZYMacroSyn::colorToStored(colors.selectionBackground);
            s.EditorActLineColor = TSynZYMacroSyn::colorToStored(colors.activeLine);
            s.EditorBgColor = TSynZYMacroSyn::colorToStored(colors.background);
        });

    b.check("UseSameBackGround", c_.cbSameBkgr, &Settings::UseSameBackGround);
    b.position("ProxyType", c_.cbProxyType, &Settings::ProxyType);
    codePageText("ProxyHostName", c_.edtProxyHostName, &Settings::ProxyHostName);
    // A port that is not a number leaves the stored one (Apply checked it already).
    QLineEdit* port = c_.edtProxyPort;
    b.add(
        "ProxyPort", port,
        [port](const Settings& s) { port->setText(QString::number(s.ProxyPort)); },
        [port](Settings& s) {
            // The condition tests whether a number was parsed, not its value, so a parsed 0 would
            // count as a number as well.
            if (const std::optional<int> number = organizer::parseProxyPort(port->text()))
                s.ProxyPort = *number;
        });
    codePageText("ProxyUserName", c_.edtProxyUserName, &Settings::ProxyUserName);
    // The password shows only when the stored text deciphers; it is stored again only
    // when the user edited it.
    QLineEdit* password = c_.edtProxyPwd;
    // Storing does not use the Settings argument: storeProxyPassword does the work, and
    // passwordStored_ keeps whether it succeeded.
    b.add(
        "ProxyPwd", password,
        [this, password](const Settings& s) {
            if (organizer::IsStoredPasswordText(s.ProxyPwd)) {
                std::optional<QByteArray> plain = organizer::DecryptStoredPassword(s.ProxyPwd);
                password->setText(plain ? text(*plain) : QString());
                // The deciphered bytes are wiped only after setText, which still needs them. A
                // text that does not decipher leaves the field empty.
                if (plain)
                    organizer::wipeSecret(*plain);
            }
            // The flag is cleared after the field is filled, so a change signal raised by the
            // loading itself cannot leave the password marked as edited.
            passwordEdited_ = false;
        },
        [this](Settings&) { passwordStored_ = storeProxyPassword().ok(); });
}

} // namespace config
