// The Macro editor and Templates panels.
#include "organizer/config/settings/settings_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace config {

using namespace settings_ui;

// Creates the controls and leaves their pointers in c, through which bindSettings ties them to
// settings. The panel therefore has to be built before the bindings, which use these pointers
// directly.
QWidget* buildMacroPanel(SettingsControls& c) {
    QWidget* page = panel("pnMacro");
    auto* layout = new QVBoxLayout(page);
    QGroupBox* properties = group(nullptr, " Macro editor properties ");
    // The grid has four columns, set by row 4, where the TAB check boxes, the label and the width
    // list stand side by side. Wider controls span columns: the last two arguments of addWidget
    // are the row span and column span.
    auto* grid = new QGridLayout(properties);
    c.cbNoColors = check("cbNoColors", "Disable color support ");
    c.cbSameBkgr = check("cbSameBkgr", "Same background for Nomal, Bold, Blink and URL");
    // Both radio buttons end up as children of the same group box, where Qt makes them exclusive
    // by default. The binding relies on this: it stores only whether rbSyntax is checked.
    c.rbSyntax = radio("rbSyntax", "Syntax highlighting");
    c.rbUseColorInEditor = radio("rbUseColorInEditor", "Connection colors");
    c.cbShowLineNumbers = check("cbShowLineNumbers", "Show line numbers in Macro editor");
    c.cbAllowTAB = check("cbAllowTAB", "Enable TABs");
    c.cbTAB2Space = check("cbTAB2Space", "Replace with spaces");
    c.lbSpacePerTAB = label("TAB width", "lbSpacePerTAB");
    // No items are added here, yet the binding selects the TAB width by list position, so the list
    // must be filled in the matching order before settings are loaded.
    c.cbSpacePerTAB = combo("cbSpacePerTAB");
    c.cbSmartTAB = check("cbSmartTAB", "Smart TABs");
    grid->addWidget(c.cbNoColors, 0, 0, 1, 2);
    grid->addWidget(c.cbSameBkgr, 1, 0, 1, 4);
    grid->addWidget(c.rbSyntax, 2, 0, 1, 2);
    grid->addWidget(c.rbUseColorInEditor, 2, 2, 1, 2);
    grid->addWidget(c.cbShowLineNumbers, 3, 0, 1, 4);
    grid->addWidget(c.cbAllowTAB, 4, 0);
    grid->addWidget(c.cbTAB2Space, 4, 1);
    grid->addWidget(c.lbSpacePerTAB, 4, 2);
    grid->addWidget(c.cbSpacePerTAB, 4, 3);
    grid->addWidget(c.cbSmartTAB, 5, 1);

    c.cbMacroFontName = combo("cbMacroFontName");
    c.cbMacroFontSize = combo("cbMacroFontSize");
    c.cbMacroFontScript = combo("cbMacroFontScript");
    c.pnFontSample = label("", "pnFontSample");
    // The label starts without text, so the frame and the minimum height keep the sample area
    // visible and stop it from collapsing.
    c.pnFontSample->setFrameShape(QFrame::StyledPanel);
    c.pnFontSample->setMinimumHeight(40);
    c.btnResetEditorFont = button("btnResetEditorFont", "Reset Font");
    c.cbUseAsZYFont = check("cbUseAsZYFont", "Use this font in Zentyr ");
    grid->addWidget(label("Font name"), 6, 0);
    grid->addWidget(c.cbMacroFontName, 6, 1, 1, 3);
    grid->addWidget(label("Size"), 7, 0);
    grid->addWidget(c.cbMacroFontSize, 7, 1);
    grid->addWidget(label("Script"), 7, 2);
    grid->addWidget(c.cbMacroFontScript, 7, 3);
    grid->addWidget(c.pnFontSample, 8, 0, 1, 3);
    grid->addWidget(c.btnResetEditorFont, 8, 3);
    grid->addWidget(c.cbUseAsZYFont, 9, 0, 1, 4);
    QLabel* note = label("NOTE: This font is also used in Popup message editor");
    grid->addWidget(note, 10, 0, 1, 4);
    layout->addWidget(properties);
    // The stretch takes up the spare height, keeping the group at the top of the page.
    layout->addStretch(1);
    return page;
}

QWidget* buildTemplatesPanel(SettingsControls& c) {
    QWidget* page = panel("pnMacroTemplates");
    auto* layout = new QVBoxLayout(page);
    // pathGroup creates the edit field, the invalid mark and the browse button together. They are
    // copied into c because the PathGroup itself is a local that ends with this function.
    const PathGroup file =
        pathGroup(" Macro templates file ", label("Full path and name of macro templates file"),
                  "edtPath2Templates", "lbInvalidTPLPath", "btnBrowseTemplate");
    c.edtPath2Templates = file.edit;
    c.lbInvalidTPLPath = file.invalid;
    c.btnBrowseTemplate = file.browse;
    layout->addWidget(file.box);
    layout->addStretch(1);
    return page;
}

} // namespace config
