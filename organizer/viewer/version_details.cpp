/*
 * Builds the version window and keeps its three product rows in step with the stored version
 * reply. The constructor makes and connects the widgets, and FormCreate, called once after it,
 * fills them from the settings. Later, handleMessage reads the stored reply again and hands it to
 * ShowVersionReply, which parses it into products_ and redraws the rows. The links work from that
 * same products_, so they match the reply last shown.
 */
#include "organizer/viewer/version_details.h"

#include "organizer/viewer/link_label.h"
#include "platform/codec.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

namespace viewer {

namespace {

// One row of both group boxes. installedName and caption are texts the user sees; the other fields
// become object names of the labels and links.
struct RowNames {
    const char* name;
    const char* installedName;
    const char* installedVersion;
    const char* latestName;
    const char* latestVersion;
    const char* showDetails;
    const char* install;
    const char* caption;
};

// The position here is the product's index in products_, installed_, latest_, details_ and
// install_ as well, so reordering these rows alone would put one product's versions beside
// another's name.
constexpr RowNames kRows[3] = {
    {"lbZYPInstalled", "Zentyr", "lbZYPversion", "lbZYPLatest", "lbZYPNewVersion",
     "lbZYPShowDetails", "lbZYPInstall", "Zentyr"},
    {"lbWFXInstalled", "Wayfold", "lbWFXversion", "lbWFXLatest", "lbWFXNewVersion",
     "lbWFXShowDetails", "lbWFXInstall", "Wayfold"},
    {"lbEDTInstalled", "ZYSEditor", "lbEDTversion", "lbEDTLatest", "lbEDTNewVersion",
     "lbEDTShowDetails", "lbEDTInstall", "ZYSEditor"},
};

QLabel* makeLabel(const QString& text, const char* name, QWidget* parent,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    return label;
}

void setBold(QLabel* label, bool bold) {
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

// Decodes the bytes before touching line ends, because the replacement works on characters. Each
// CR LF pair becomes a single LF.
QString memoText(const QByteArray& text) {
    return platform::fromCodePage(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

TVersionDetails::TVersionDetails(const VersionDetailsServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("VersionDetails"));
    setWindowTitle(QStringLiteral("Wayfold:  Version Details"));
    // Read once and kept: the heading of the right-hand box and the Install links then refer to
    // the same site.
    site_ = organizer::updateSite();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 0, 8, 8);
    panelLayout->setSpacing(0);
    root->addWidget(panel, 1);

    auto* top = new QWidget(panel);
    top->setObjectName(QStringLiteral("Panel2"));
    top->setFixedHeight(97);
    panelLayout->addWidget(top);

    auto* installedBox = new QGroupBox(QStringLiteral(" Installed Versions  "), top);
    installedBox->setObjectName(QStringLiteral("gbInstalled"));
    installedBox->setGeometry(0, 8, 177, 81);
    installedBox->setEnabled(false); // its texts are grey
    auto* installedGrid = new QGridLayout(installedBox);
    installedGrid->setContentsMargins(8, 4, 8, 4);
    installedGrid->setVerticalSpacing(0);

    const QByteArray siteName = organizer::updateSiteName(site_);
    auto* latestBox = new QGroupBox(QStringLiteral(" The Latest Versions on ") +
                                        QString::fromLatin1(siteName) + QLatin1Char(' '),
                                    top);
    latestBox->setObjectName(QStringLiteral("gbLatest"));
    latestBox->setGeometry(190, 8, 317, 81);
    auto* latestGrid = new QGridLayout(latestBox);
    latestGrid->setContentsMargins(8, 4, 8, 4);
    latestGrid->setVerticalSpacing(0);

    for (int i = 0; i < 3; ++i) {
        const RowNames& r = kRows[i];
        installedGrid->addWidget(
            makeLabel(QString::fromLatin1(r.installedName), r.name, installedBox), i, 0);
        // Only a starting text; FormCreate overwrites all three labels with the versions found.
        installed_[i] =
            makeLabel(i == 2 ? QStringLiteral("Not Installed") : QString(), r.installedVersion,
                      installedBox, Qt::AlignRight | Qt::AlignVCenter);
        installedGrid->addWidget(installed_[i], i, 1);

        latestGrid->addWidget(makeLabel(QString::fromLatin1(r.caption), r.latestName, latestBox), i,
                              0);
        latest_[i] = makeLabel(QString::fromLatin1(kUnknownVersion), r.latestVersion, latestBox,
                               Qt::AlignRight | Qt::AlignVCenter);
        latestGrid->addWidget(latest_[i], i, 1);
        details_[i] = new LinkLabel(QStringLiteral("Show details"), latestBox);
        details_[i]->setObjectName(QString::fromLatin1(r.showDetails));
        latestGrid->addWidget(details_[i], i, 2);
        install_[i] = new LinkLabel(QStringLiteral("Install"), latestBox);
        install_[i]->setObjectName(QString::fromLatin1(r.install));
        // Stays off until ShowVersionReply has worked out the row's state from a reply.
        install_[i]->setEnabled(false);
        latestGrid->addWidget(install_[i], i, 3);
        connect(details_[i], &LinkLabel::clicked, this, [this, i] { showDetails(i); });
        // The two handlers count differently: showDetails takes the index from 0, InstallProduct
        // the product number from 1. The last row thus calls showDetails(2) but InstallProduct(3).
        // The index is captured by value, since the loop variable is gone by the time a link is
        // clicked.
        connect(install_[i], &LinkLabel::clicked, this, [this, i] { InstallProduct(i + 1); });
    }

    auto* logBox = new QGroupBox(QStringLiteral(" Change Log "), panel);
    logBox->setObjectName(QStringLiteral("gbChangeLog"));
    logBox->setMinimumWidth(507);
    auto* logLayout = new QVBoxLayout(logBox);
    memo_ = new QPlainTextEdit(logBox);
    memo_->setObjectName(QStringLiteral("Memo2"));
    memo_->setAccessibleName(QStringLiteral("Change log"));
    memo_->setReadOnly(true);
    // Tab reaches the log, and the keyboard moves and selects in it.
    memo_->setFocusPolicy(Qt::StrongFocus);
    memo_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Courier New"), 9);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    memo_->setFont(fixed);
    // Turns off the editor's own menu and makes it emit customContextMenuRequested instead, which
    // opens the menu built below.
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    logLayout->addWidget(memo_);
    panelLayout->addWidget(logBox, 1);

    newVerPopupMenu_ = new QMenu(this);
    newVerPopupMenu_->setObjectName(QStringLiteral("NewVerPopupMenu"));
    pmVersionCopy_ = newVerPopupMenu_->addAction(QStringLiteral("Copy"));
    pmVersionCopy_->setObjectName(QStringLiteral("pmVersionCopy"));
    pmVersionCopy_->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    pmVersionSelectAll_ = newVerPopupMenu_->addAction(QStringLiteral("Select All"));
    pmVersionSelectAll_->setObjectName(QStringLiteral("pmVersionSelectAll"));
    pmVersionSelectAll_->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    connect(pmVersionCopy_, &QAction::triggered, memo_, &QPlainTextEdit::copy);
    connect(pmVersionSelectAll_, &QAction::triggered, memo_, &QPlainTextEdit::selectAll);
    // The items are enabled or disabled at each request, just before the menu opens, because the
    // selection may have changed since the last time.
    connect(memo_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        NewVerPopupMenuPopup();
        newVerPopupMenu_->popup(memo_->mapToGlobal(at));
    });

    statusBar_ = new QWidget(this);
    statusBar_->setObjectName(QStringLiteral("SBar"));
    statusBar_->setFixedHeight(40);
    root->addWidget(statusBar_);
    // The bar has no layout, so both buttons get their positions from FormResize alone.
    btnClose_ = new QPushButton(QStringLiteral("Close"), statusBar_);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnRefresh_ = new QPushButton(QStringLiteral("Refresh"), statusBar_);
    btnRefresh_->setObjectName(QStringLiteral("btnRefresh"));
    for (QPushButton* b : {btnClose_, btnRefresh_}) {
        b->setFixedSize(75, 24);
        b->setAutoDefault(false);
    }
    // Tab runs as the controls stand: each row's links, the change log, Refresh, Close.
    QWidget* previous = nullptr;
    // setTabOrder links one pair at a time, so the calls must run from the first control to the
    // last. The first link has no predecessor; after the loop, previous is the last row's Install
    // link, which the change log then follows.
    for (int i = 0; i < 3; ++i) {
        for (QWidget* link :
             {static_cast<QWidget*>(details_[i]), static_cast<QWidget*>(install_[i])}) {
            if (previous)
                setTabOrder(previous, link);
            previous = link;
        }
    }
    setTabOrder(previous, memo_);
    setTabOrder(memo_, btnRefresh_);
    setTabOrder(btnRefresh_, btnClose_);
    connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
    connect(btnRefresh_, &QPushButton::clicked, this, &TVersionDetails::btnRefreshClick);
    // Escape presses "Close".
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, btnClose_,
            &QPushButton::click);
    // The bar's resize events go to the bar, not to this window, hence the filter. It is installed
    // once both buttons exist, since FormResize uses them.
    statusBar_->installEventFilter(this);

    resize(525, 395);
    setMinimumHeight(395);
    // Without messages the window still shows stored data, but Refresh does nothing and no
    // broadcast reaches it. With this window as the receiver, Qt drops the connection when the
    // window is destroyed.
    if (services_.messages)
        connect(services_.messages, &organizer::OrganizerMessages::received, this,
                &TVersionDetails::handleMessage);
}

bool TVersionDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusBar_ && event->type() == QEvent::Resize)
        FormResize();
    // The resize is only observed here; the base class's answer lets the bar handle the event as
    // well.
    return QWidget::eventFilter(watched, event);
}

void TVersionDetails::FormResize() {
    // Refresh's size serves for both buttons, which the constructor fixed at the same 75 by 24.
    const StatusButtonPlaces places = placeStatusButtons(statusBar_->size(), btnRefresh_->size());
    btnRefresh_->setGeometry(places.refresh);
    btnClose_->setGeometry(places.close);
}

// The installed versions go into products_ before ShowVersionReply runs, because that computes
// each row's state from the whole product entry, not from the reply alone.
void TVersionDetails::FormCreate() {
    setMemo(kChangeLogHint);
    const ViewerSettings settings = ReadViewerSettings();
    // A failed read is reported but does not stop the start: the window goes on with whatever the
    // settings hold. The failure text is converted because the box takes code page bytes.
    if (!settings.readFailure.isEmpty() && services_.install.ask)
        services_.install.ask(platform::BoxKind::Error,
                              QByteArray(viewer::kSettingsUnreadText) + "\n\n" +
                                  platform::toCodePage(settings.readFailure),
                              platform::BoxButtons::Ok);
    setInstalledVersions(products_, settings, services_.programFolder);
    for (int i = 0; i < 3; ++i)
        installed_[i]->setText(QString::fromLatin1(products_[i].InstalledVersion));
    ShowVersionReply(settings.VersionInfo);
    // Puts the window's middle on the middle of the area free of panels. At 525 by 395 its own
    // centre is (262, 197); with a free area of 1920 by 1080 starting at (0, 0), whose centre is
    // (959, 539), it moves to (697, 342).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TVersionDetails::setMemo(const QByteArray& text) {
    memo_->setPlainText(memoText(text));
}

// Serves the first fill and every later reread, so it sets each row's texts, bold type and Install
// link anew and leaves nothing from the reply before.
void TVersionDetails::ShowVersionReply(const QByteArray& text) {
    // Override cursors stack, so this call needs its restoreOverrideCursor() at the end; an early
    // return in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    organizer::ParseVersionReply(text, products_);
    for (int i = 0; i < 3; ++i) {
        const RowState row = productRowState(products_[i]);
        latest_[i]->setText(platform::fromCodePage(row.latest));
        setBold(installed_[i], row.installedBold);
        install_[i]->setEnabled(row.installEnabled);
        setBold(latest_[i], row.latestBold);
    }
    // A log on display belongs to the earlier reply, so a different one puts the hint back. When
    // the same reply is read again, the reader keeps the log and the place in it.
    if (lastShownReply_.changes(text))
        setMemo(kChangeLogHint);
    QApplication::restoreOverrideCursor();
}

void TVersionDetails::showDetails(int product) {
    setMemo(changeLogText(products_, product));
}

void TVersionDetails::InstallProduct(int product) {
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that does the work. The window closes only when the outcome is Opened; after any
    // other it stays for another try.
    if (viewer::InstallProduct(product, products_, site_, services_.install) ==
        InstallOutcome::Opened)
        close();
}

void TVersionDetails::btnRefreshClick() {
    // The change log shown stays until the answer brings another reply (ShowVersionReply).
    if (services_.messages)
        services_.messages->broadcast(organizer::Message::Check4Updates);
}

void TVersionDetails::BringToFront() {
    // show() alone would leave a minimized window minimized, so it is restored first. The same
    // method also shows the window for the first time at the start.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TVersionDetails::handleMessage(organizer::Message message, qint64 lParam) {
    using organizer::Message;
    switch (message) {
    case Message::Shutdown:
    case Message::ShutdownBare:
        close();
        break;
    case Message::Ver:
        // The message carries no reply, only what to do, so the text is read from the store.
        // VerRereadAndFront meets both conditions, and rereading first means the window comes up
        // with the new versions.
        if (lParam == organizer::VerRereadAndFront || lParam == organizer::VerReread)
            ShowVersionReply(ReadStoredVersionInfo());
        if (lParam == organizer::VerComeToFront || lParam == organizer::VerRereadAndFront)
            BringToFront();
        break;
    default:
        break;
    }
}

void TVersionDetails::NewVerPopupMenuPopup() {
    const QTextCursor cursor = memo_->textCursor();
    // Both lengths count a line break as one character: selectedText() has a paragraph separator
    // where toPlainText() has LF. With "ab", a break and "cd" all selected, 5 is not below 5, so
    // Select All is off and Copy is on. An empty log turns both off.
    const int selected = int(cursor.selectedText().size());
    pmVersionCopy_->setEnabled(selected > 0);
    pmVersionSelectAll_->setEnabled(selected < memo_->toPlainText().size());
}

} // namespace viewer
