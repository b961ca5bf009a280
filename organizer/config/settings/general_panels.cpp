// The General, Configuration utility, Tray application and User data panels.
#include "organizer/config/settings/settings_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace config {

namespace settings_ui {

// Returned without a parent: the caller owns the page until it puts it into a parent widget or
// layout.
QWidget* panel(const char* name) {
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The helpers here make widgets without a parent; adding them to a layout installed on a page or
// box hands them over to that widget. A null name leaves the box without an object name.
QGroupBox* group(const char* name, const char* title) {
    auto* box = new QGroupBox(QString::fromLatin1(title));
    if (name)
        box->setObjectName(QString::fromLatin1(name));
    return box;
}

QCheckBox* check(const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton* radio(const char* name, const char* text) {
    auto* button = new QRadioButton(QString::fromLatin1(text));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QComboBox* combo(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit* edit(const char* name) {
    auto* line = new QLineEdit;
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

// Takes the text first and the name second, unlike check, radio and button. A null name leaves the
// caption without an object name.
QLabel* label(const char* text, const char* name) {
    auto* caption = new QLabel(QString::fromLatin1(text));
    if (name)
        caption->setObjectName(QString::fromLatin1(name));
    return caption;
}

QPushButton* button(const char* name, const char* text) {
    auto* push = new QPushButton(QString::fromLatin1(text));
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

// Starts hidden, so the code that checks the value has to show it.
QLabel* invalidMarker(const char* name) {
    QLabel* marker = label("(invalid)", name);
    marker->setStyleSheet(QStringLiteral("color: red"));
    marker->setVisible(false);
    return marker;
}

// Builds a box with the caption and the hidden marker in the first row and the edit and its button
// in the second. The caption comes in ready-made, so the caller chooses its name and can keep its
// pointer; the box's layout takes it over.
PathGroup pathGroup(const char* title, QLabel* caption, const char* editName,
                    const char* markerName, const char* buttonName) {
    PathGroup path{group(nullptr, title), edit(editName), invalidMarker(markerName),
                   button(buttonName, "Browse...")};
    auto* grid = new QGridLayout(path.box);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(path.invalid, 0, 1);
    grid->addWidget(path.edit, 1, 0);
    grid->addWidget(path.browse, 1, 1);
    return path;
}

} // namespace settings_ui

using namespace settings_ui;

// Like the other build functions here, creates the controls, stores their pointers in c and
// returns the page that owns them; the pointers are valid just as long as the page lives. No
// setting is read here: the font combos come back empty and the boxes unticked.
QWidget* buildGeneralPanel(SettingsControls& c) {
    QWidget* page = panel("pnGeneral");
    auto* layout = new QVBoxLayout(page);
    c.cbAssociateExt = check("cbAssociateExt", "Associate extention WFX with ");
    c.cbHideIcons = check("cbHideIcons", "Hide node icons");
    layout->addWidget(c.cbAssociateExt);
    layout->addWidget(c.cbHideIcons);

    QGroupBox* fonts = group(nullptr, " Font settings ");
    auto* grid = new QGridLayout(fonts);
    c.cbFontName = combo("cbFontName");
    c.cbFontSize = combo("cbFontSize");
    c.cbFontBold = check("cbFontBold", "Bold");
    c.cbFontItalic = check("cbFontItalic", "Italic");
    c.pnMenuFontSample = label("AaBbYyZz", "pnMenuFontSample");
    c.pnMenuFontSample->setAlignment(Qt::AlignCenter);
    c.pnMenuFontSample->setFrameShape(QFrame::StyledPanel);
    // Keeps room for the sample when a small font is set on it; a larger font can still make it
    // taller.
    c.pnMenuFontSample->setMinimumHeight(40);
    c.btnResetMenuFont = button("btnResetMenuFont", "Reset Font");
    // The grid has three columns: the font name spans 0 and 1 with the size in 2, and the sample
    // and the note span the full width.
    grid->addWidget(c.cbFontName, 0, 0, 1, 2);
    grid->addWidget(c.cbFontSize, 0, 2);
    grid->addWidget(c.cbFontBold, 1, 0);
    grid->addWidget(c.cbFontItalic, 1, 1);
    grid->addWidget(c.btnResetMenuFont, 1, 2);
    grid->addWidget(c.pnMenuFontSample, 2, 0, 1, 3);
    QLabel* note = label("NOTE: This font is used in Wayfold Popup menu, Configuration utility "
                         "menus and in Connection tree");
    // Without wrapping, this long line would set the minimum width of the whole panel.
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 3);
    layout->addWidget(fonts);
    // The stretch takes the spare height, so the contents stay together at the top.
    layout->addStretch(1);
    return page;
}

QWidget* buildConfigUtilityPanel(SettingsControls& c) {
    QWidget* page = panel("pnGeneralConfigUtility");
    auto* layout = new QVBoxLayout(page);
    c.cbSelectlast = check("cbSelectlast", "Auto select last macro executed from Popup menu");
    c.cbAutoSave = check("cbAutoSave", "Save changes on Close without prompting");
    c.cbFullPathMRU =
        check("cbFullPathMRU", "Show full path in the most recently used files menus");
    c.cbNodeChange =
        check("cbNodeChange", "Switch to Macro editor tab when node selection changes");
    c.cbPrintBranch = check("cbPrintBranch", "Include parent node Macros when printing");
    for (QCheckBox* box :
         {c.cbSelectlast, c.cbAutoSave, c.cbFullPathMRU, c.cbNodeChange, c.cbPrintBranch})
        layout->addWidget(box);

    QGroupBox* runAll = group(nullptr, " 'Run all selected' options ");
    auto* grid = new QGridLayout(runAll);
    c.cbDelay = combo("cbDelay");
    c.cbDoNotTile = check("cbDoNotTile", "Don't tile");
    c.cbSmartTile = check("cbSmartTile", "Smart tile");
    c.cbDoNotPrompt = check("cbDoNotPrompt", "Don't prompt on disconnect");
    grid->addWidget(label("Time delay"), 0, 0);
    grid->addWidget(c.cbDelay, 0, 1);
    grid->addWidget(c.cbDoNotTile, 1, 0);
    grid->addWidget(c.cbSmartTile, 1, 1);
    grid->addWidget(c.cbDoNotPrompt, 2, 0, 1, 2);
    layout->addWidget(runAll);
    layout->addStretch(1);
    return page;
}

QWidget* buildTrayPanel(SettingsControls& c) {
    QWidget* page = panel("pnGeneralTrayAppl");
    auto* layout = new QVBoxLayout(page);
    c.cbRunOnStart = check("cbRunOnStart", "Run at log on to Windows");
    c.cbShowNICs = check("cbShowNICs", "Show menu 'IP Addresses'");
    c.cbDisablePopups = check("cbDisablePopups", "Disable all popups ");
    layout->addWidget(c.cbRunOnStart);
    layout->addWidget(c.cbShowNICs);
    layout->addWidget(c.cbDisablePopups);

    QGroupBox* second = group(nullptr, " When 2nd instance starts ");
    auto* secondLayout = new QVBoxLayout(second);
    // Qt makes radio buttons with the same parent exclusive. Both are in this box's layout, so
    // ticking one clears the other; neither is ticked here, so the start state has to be set from
    // outside.
    c.rbKillInstance = radio("rbKillInstance", "Kill running instance and start the new one");
    c.rbSwitchToInstance = radio("rbSwitchToInstance", "Switch to already running instance");
    secondLayout->addWidget(c.rbKillInstance);
    secondLayout->addWidget(c.rbSwitchToInstance);
    layout->addWidget(second);

    auto* form = new QFormLayout;
    // This caption is kept in c, unlike the two below, so it can be changed together with its
    // combo box.
    c.lbStartupDelay = label("Startup delay ", "lbStartupDelay");
    c.cbStartupDelay = combo("cbStartupDelay");
    c.cbDoubleClickAction = combo("cbDoubleClickAction");
    c.cbHotKey = combo("cbHotKey");
    // Twenty entries show at once instead of Qt's default ten; a longer list scrolls.
    c.cbHotKey->setMaxVisibleItems(20);
    form->addRow(c.lbStartupDelay, c.cbStartupDelay);
    form->addRow(label("Tray icon double click action"), c.cbDoubleClickAction);
    form->addRow(label(" Hot Key for Popup Menu "), c.cbHotKey);
    // Made without a parent, the form layout passes to the page's layout here, and its widgets
    // become children of the page.
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

QWidget* buildUserDataPanel(SettingsControls& c) {
    QWidget* page = panel("pnUserData");
    auto* layout = new QVBoxLayout(page);
    QGroupBox* words = group(nullptr, " User specific key words ");
    auto* form = new QFormLayout(words);
    c.edtName = edit("edtName");
    c.edtEmail = edit("edtEmail");
    c.edtPhone = edit("edtPhone");
    c.edtMobile = edit("edtMobile");
    c.edtPager = edit("edtPager");
    c.edtUser = edit("edtUser");
    // Shows a value the user cannot change: disabled, the field takes no focus or typing, and
    // read-only still holds if it is enabled later. Code can still set the text.
    c.edtUser->setEnabled(false);
    c.edtUser->setReadOnly(true);
    form->addRow(label("Name ($name$)"), c.edtName);
    form->addRow(label("E-mail ($email$)"), c.edtEmail);
    form->addRow(label("Phone ($phone$)"), c.edtPhone);
    form->addRow(label("Mobile ($mobile$)"), c.edtMobile);
    form->addRow(label("Pager ($pager$)"), c.edtPager);
    form->addRow(label("Logged user ($User$)"), c.edtUser);
    layout->addWidget(words);
    layout->addStretch(1);
    return page;
}

} // namespace config
