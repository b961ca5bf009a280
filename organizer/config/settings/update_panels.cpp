// The Updates, Zentyr and ZYSEditor panels.
#include "organizer/config/settings/settings_controls.h"

#include <QCheckBox>
#include <QComboBox>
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

using namespace settings_ui;

namespace {

// The up-down sits inside the right end of the port edit.
PortUpDown makeUpDown(QLineEdit* edit) {
    PortUpDown updown;
    // As a child of the edit the box is shown, hidden and deleted with it. No layout places it;
    // TSettingsForm::eventFilter does so whenever the edit is resized.
    updown.box = new QWidget(edit);
    updown.box->setObjectName(QStringLiteral("udProxyPort"));
    auto* layout = new QVBoxLayout(updown.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The loop runs over the addresses of the two members, so it fills them in place and can tell
    // up from down by address. Without a focus policy the arrows leave the focus in the edit, so a
    // click does not set off the check on leaving it. Auto-repeat sends clicked again while an
    // arrow is held.
    for (QToolButton** arrow : {&updown.up, &updown.down}) {
        *arrow = new QToolButton(updown.box);
        (*arrow)->setArrowType(arrow == &updown.up ? Qt::UpArrow : Qt::DownArrow);
        (*arrow)->setFocusPolicy(Qt::NoFocus);
        (*arrow)->setAutoRepeat(true);
        (*arrow)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        (*arrow)->setFixedWidth(16);
        layout->addWidget(*arrow);
    }
    updown.up->setObjectName(QStringLiteral("udProxyPortUp"));
    updown.down->setObjectName(QStringLiteral("udProxyPortDown"));
    updown.up->setAccessibleName(QStringLiteral("Port number up"));
    updown.down->setAccessibleName(QStringLiteral("Port number down"));
    // 17 is the arrows' width of 16 plus the free pixel at the right, and keeps the text from
    // running under them. A new width must be changed here, in setFixedWidth and in eventFilter
    // together.
    edit->setTextMargins(0, 0, 17, 0);
    return updown;
}

} // namespace

QWidget* buildUpdatesPanel(SettingsControls& c) {
    QWidget* page = panel("pnUpdates");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label("Check for updates"));
    c.rbUpdatesAuto = radio("rbUpdatesAuto", "Automatically (recommended)");
    c.rbUpdatesManual = radio("rbUpdatesManual", "Manually (via 'Help' menu)");
    // Adding the radio buttons to the layout makes the page their common parent, and that is what
    // makes them exclude each other.
    layout->addWidget(c.rbUpdatesAuto);
    layout->addWidget(c.rbUpdatesManual);

    QGroupBox* proxy = group(nullptr, " Proxy Settings ");
    auto* grid = new QGridLayout(proxy);
    c.cbProxyType = combo("cbProxyType");
    c.edtProxyHostName = edit("edtProxyHostName");
    c.edtProxyPort = edit("edtProxyPort");
    c.edtProxyPort->setMaximumWidth(80);
    // The edit must exist by now, since the up-down is created inside it.
    c.udProxyPort = makeUpDown(c.edtProxyPort);
    c.edtProxyUserName = edit("edtProxyUserName");
    c.edtProxyPwd = edit("edtProxyPwd");
    c.edtProxyPwd->setEchoMode(QLineEdit::Password);
    // The grid below takes these by position, 0 to 3, and updateDependencies greys them out
    // together with the fields. The "Proxy type" label is not in the list because its combo box
    // has to stay usable to switch the fields on again.
    c.proxyLabels = {label("Proxy host name"), label("Port number"), label("User name"),
                     label("Password")};
    grid->addWidget(label("Proxy type"), 0, 0);
    grid->addWidget(c.cbProxyType, 0, 1, 1, 3);
    grid->addWidget(c.proxyLabels[0], 1, 0);
    grid->addWidget(c.edtProxyHostName, 1, 1);
    grid->addWidget(c.proxyLabels[1], 1, 2);
    grid->addWidget(c.edtProxyPort, 1, 3);
    grid->addWidget(c.proxyLabels[2], 2, 0);
    grid->addWidget(c.edtProxyUserName, 2, 1);
    grid->addWidget(c.proxyLabels[3], 2, 2);
    grid->addWidget(c.edtProxyPwd, 2, 3);
    c.btnTest = button("btnTest", "Test Connection to ");
    grid->addWidget(c.btnTest, 3, 0, 1, 4);
    layout->addWidget(proxy);
    layout->addStretch(1);
    return page;
}

QWidget* buildZentyrPanel(SettingsControls& c) {
    QWidget* page = panel("pnUpdatesZentyr");
    auto* layout = new QVBoxLayout(page);
    const PathGroup path =
        pathGroup(" Zentyr installation Path  ", label("Full path to zyview.exe"), "edtPath2Zentyr",
                  "lbInvalidZentyrPath", "btnBrowseZentyr");
    // The handlers reach the controls through c, so the pointers are copied out of the local
    // group.
    c.edtPath2Zentyr = path.edit;
    c.lbInvalidZentyrPath = path.invalid;
    c.btnBrowseZentyr = path.browse;
    layout->addWidget(path.box);
    layout->addStretch(1);
    return page;
}

QWidget* buildEditorPathPanel(SettingsControls& c) {
    QWidget* page = panel("pnUpdatesZYSEditor");
    auto* layout = new QVBoxLayout(page);
    // Placed outside the path group and not among the controls it disables, so it can be unticked
    // again.
    c.cbNoChecks4ZYSEdit = check("cbNoChecks4ZYSEdit", "ZYSEditor is not installed on this PC");
    layout->addWidget(c.cbNoChecks4ZYSEdit);
    // Kept in c, unlike the Zentyr label, because updateDependencies disables it along with the
    // edit and its Browse button.
    c.lbPath2ZYSEditor = label("Full path to ZYSEdit.exe", "lbPath2ZYSEditor");
    const PathGroup path =
        pathGroup(" ZYSEditor installation Path  ", c.lbPath2ZYSEditor, "edtPath2ZYSEditor",
                  "lbInvalidZYSEditorPath", "btnBrowseZYSEdit");
    c.edtPath2ZYSEditor = path.edit;
    c.lbInvalidZYSEditorPath = path.invalid;
    c.btnBrowseZYSEdit = path.browse;
    layout->addWidget(path.box);
    layout->addStretch(1);
    return page;
}

} // namespace config
