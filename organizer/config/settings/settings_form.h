#pragma once
// The settings window. It is created once at start and only shown and hidden later; its
// creation also carries out the utility's start-up load (settings, last connection
// file, key words, completion list, help file).
#include <QByteArray>
#include <QDialog>

class QComboBox;
class QPushButton;
class TSynZYMacroSyn;

namespace config {

class TMainForm;

inline constexpr char kKeyFileName[] = "KeyFile.ini";
inline constexpr char kCompletionFileName[] = "SynComp.pro";
inline constexpr char kHelpFileName[] = "Wayfold.chm";
inline constexpr char kKeyFileWarning[] =
    "Error loading 'KeyFile.ini' file.\rSyntax highlighting and context sensitive help "
    "functions will be disabled.";

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(TMainForm& mainForm);

    QComboBox* cbFontSize() const { return cbFontSize_; }
    QPushButton* btnHelp() const { return btnHelp_; }
    // The sample editor's highlighter.
    TSynZYMacroSyn* ZYM4() const { return zym4_; }
    // The menu-font size list selects `pointSize`, or nothing when it is not offered.
    void selectMenuFontSize(int pointSize);
    // The help file in use, empty when it is missing.
    QString helpFile() const { return helpFile_; }
    bool highlightingEnabled() const { return highlighting_; }

private:
    void FormCreate();
    void LoadAtStartup();

    TMainForm& main_;
    QComboBox* cbFontSize_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    TSynZYMacroSyn* zym4_ = nullptr;
    QString helpFile_;
    bool highlighting_ = true;
};

} // namespace config
