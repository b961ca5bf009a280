/*
 * Builds a modal box with three tabs: product data with links, the licence and the change history.
 * Each link label carries a numeric tag as a dynamic property. A mouse release on a label reaches
 * the form's event filter, which reads the tag and either switches to the licence tab or opens the
 * address that linkAddress gives for it. The two text tabs share one helper for their creation and
 * one handler for their context menu.
 */
#include "organizer/config/dialogs/about_form.h"

#include "organizer/config/dialogs/version_text.h"
#include "organizer/core/macro/macro_help.h"
#include "platform/desktop_actions.h"
#include "platform/process_environment.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace config {

namespace {

const char kLicense[] =
    "Wayfold is free software for personal and commercial use.\n\n"
    "You may install and use any number of copies of the programs of this suite and give "
    "them to others unchanged and free of charge.\n\n"
    "The suite is provided \"as is\", without warranty of any kind. In no event shall the "
    "authors be liable for any damage arising from its use.";

const char kHistory[] = "Version 1.0\n"
                        "- Connection tree with macros, pop-up texts, colours and schedules\n"
                        "- Tray launcher with the connection menu, hot key and scheduled runs\n"
                        "- Macro editor with highlighting, completion, templates and printing\n"
                        "- Emulator configuration backup and restore\n";

const char kCredits[] =
    "The tray icon, the macro editor, the menus and toolbars and the connection tree are "
    "built on components whose owners keep all rights to them.";

// The link labels' colour.
const QColor kLinkColor(56, 74, 136);

// Underlines a link label while the mouse is over it.
class LinkHover : public QObject {
public:
    using QObject::QObject;
    // The cast relies on addLink installing this filter on labels only. Returning false lets the
    // label go on to handle the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            auto* label = static_cast<QLabel*>(watched);
            QFont font = label->font();
            font.setUnderline(event->type() == QEvent::Enter);
            label->setFont(font);
        }
        return false;
    }
};

// The custom policy replaces the editor's built-in context menu with a signal, which the
// constructor connects to AboutPopupMenuPopup. The text is read as Latin-1, so a character outside
// that set in the constants would come out garbled.
QPlainTextEdit* readOnlyMemo(const char* text) {
    auto* memo = new QPlainTextEdit(QString::fromLatin1(text));
    memo->setReadOnly(true);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    return memo;
}

QFrame* separatorLine() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// A tag without a web page, such as the licence link's 4, gives an empty QUrl. That is not valid,
// so Link1Click opens nothing for it.
QUrl TAboutForm::linkAddress(int tag) {
    switch (tag) {
    case 1:
        return QUrl(QString::fromLatin1(organizer::kDefaultWebSite));
    case 2:
        return organizer::supportForumPage();
    default:
        return {};
    }
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Wayfold"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    // Only a default: openPage is public and may be replaced, or emptied, after construction.
    openPage = platform::openWithDesktop;

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));

    auto* about = new QWidget;
    auto* aboutLayout = new QVBoxLayout(about);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(windowIcon().pixmap(32, 32));
    heading->addWidget(icon);
    auto* product = new QLabel(QStringLiteral("Wayfold"));
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    product->setFont(bold);
    heading->addWidget(product, 1);
    aboutLayout->addLayout(heading);
    versionLabel_ = new QLabel(VersionText(ownVersion()));
    versionLabel_->setObjectName(QStringLiteral("Label30"));
    buildLabel_ = new QLabel(buildText());
    buildLabel_->setObjectName(QStringLiteral("Label12"));
    aboutLayout->addWidget(versionLabel_);
    aboutLayout->addWidget(buildLabel_);
    aboutLayout->addSpacing(10);

    // The row is added where the layout stands at the time of the call, so the order of the calls
    // is the order on the page.
    const auto linkRow = [&](const QString& caption, QLabel* link) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption));
        row->addWidget(link, 1);
        aboutLayout->addLayout(row);
    };
    // The visible text and the page opened by a click both come from linkAddress, so the two can't
    // drift apart.
    linkRow(QStringLiteral("Wayfold web page:"), addLink(linkAddress(1).toString(), 1));
    linkRow(QStringLiteral("Support forum:"), addLink(linkAddress(2).toString(), 2));
    // Tag 4 marks the link that stays inside the box; eventFilter tests for this number, so the
    // two must change together.
    linkRow(QStringLiteral("Terms of use:"),
            addLink(QStringLiteral("Freeware License Agreement"), 4));
    aboutLayout->addSpacing(10);
    aboutLayout->addWidget(separatorLine());
    auto* credits = new QLabel(QString::fromLatin1(kCredits));
    credits->setWordWrap(true);
    aboutLayout->addSpacing(10);
    aboutLayout->addWidget(credits);
    aboutLayout->addSpacing(10);
    aboutLayout->addWidget(separatorLine());
    aboutLayout->addStretch(1);
    pages_->addTab(about, QStringLiteral("About"));

    licenseMemo_ = readOnlyMemo(kLicense);
    licenseMemo_->setObjectName(QStringLiteral("LicenseMemo"));
    historyMemo_ = readOnlyMemo(kHistory);
    historyMemo_->setObjectName(QStringLiteral("HistoryMemo"));
    pages_->addTab(licenseMemo_, QStringLiteral("Freeware License"));
    pages_->addTab(historyMemo_, QStringLiteral("What's New"));
    // The memo is captured by value, so each connection keeps its own editor after the loop
    // variable has moved on.
    for (QPlainTextEdit* memo : {licenseMemo_, historyMemo_})
        connect(memo, &QWidget::customContextMenuRequested, this,
                [this, memo](const QPoint& at) { AboutPopupMenuPopup(memo, at); });

    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("Button1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
    resize(413, 450);
    pages_->setCurrentIndex(0);
}

// Makes a label act as a link. The tag goes into the object name (tag 2 gives "Link2") and into
// the "tag" property, by which eventFilter recognises it.
QLabel* TAboutForm::addLink(const QString& text, int tag) {
    auto* link = new QLabel(text);
    link->setObjectName(QStringLiteral("Link%1").arg(tag));
    link->setCursor(Qt::PointingHandCursor);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, kLinkColor);
    link->setPalette(palette);
    // The hover filter is a child of the label and is deleted with it.
    link->installEventFilter(new LinkHover(link));
    // A click on the label opens its page (or, for the licence link, its page of the box).
    link->setProperty("tag", tag);
    // Qt calls the filter installed last first, so the form sees each event before LinkHover. It
    // must let Enter and Leave pass, or the underline would stop working.
    link->installEventFilter(this);
    return link;
}

// An invalid address or an empty openPage skips the opening, while the working set is trimmed in
// either case.
void TAboutForm::Link1Click(int tag) {
    const QUrl address = linkAddress(tag);
    if (address.isValid() && openPage)
        openPage(address);
    platform::trimWorkingSet();
}

void TAboutForm::Link4Click() {
    pages_->setCurrentWidget(licenseMemo_);
}

// Acts on the release of a mouse button over an object that has a "tag" property. For example, a
// release on "Link2" reads tag 2, and Link1Click(2) opens the support forum page. Returning true
// ends the event there; everything else goes to the base class.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->property("tag").isValid()) {
        const int tag = watched->property("tag").toInt();
        if (tag == 4)
            Link4Click();
        else
            Link1Click(tag);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Builds the menu afresh for each request, so the enabled states match the selection at that
// moment. The menu lives on the stack, which works because exec returns only after it has closed.
void TAboutForm::AboutPopupMenuPopup(QPlainTextEdit* memo, const QPoint& at) {
    QMenu menu(memo);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), memo, &QPlainTextEdit::copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(memo->textCursor().hasSelection());
    QAction* all = menu.addAction(QStringLiteral("Select All"), memo, &QPlainTextEdit::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    // Enabled while part of the text is still unselected. A line break counts as one character in
    // both strings, so the lengths compare directly: with "ab", a break and "cd", a selection of 2
    // is below 5 and enables the item, while 5 of 5 disables it. An empty memo gives 0 < 0 and
    // disables it too.
    all->setEnabled(memo->textCursor().selectedText().size() < memo->toPlainText().size());
    menu.exec(memo->mapToGlobal(at));
}

} // namespace config
