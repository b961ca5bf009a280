/*
 * Builds the about box once in the constructor and reuses it for each showing. showAbout() sets
 * the look of the bottom panel and the starting page, then blocks in exec() until the box closes.
 * The links are plain labels: addLink() puts the dialog's event filter on them, and the filter
 * uses the label's object name to choose between a web page and the terms-of-use tab. Object names
 * therefore carry behaviour here, both for the links and for the style sheet of the bottom panel.
 */
#include "editor/dialogs/about_form.h"

#include "editor/dialogs/justified_label.h"
#include "platform/desktop_actions.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zysedit {

namespace {

const QColor kLinkColor(0, 0, 255);

// The bottom panel's background in the look of each colour scheme and ribbon style.
QString pictureStyle(const QString& name) {
    const bool flat = name.endsWith(QLatin1String("2010"));
    QString top = QStringLiteral("#dbe7f5");
    QString bottom = QStringLiteral("#a9c4e8");
    if (name.startsWith(QLatin1String("BLACK"))) {
        top = QStringLiteral("#6b6b6b");
        bottom = QStringLiteral("#2e2e2e");
    } else if (name.startsWith(QLatin1String("SILVER"))) {
        top = QStringLiteral("#f1f3f6");
        bottom = QStringLiteral("#c3c8d0");
    }
    if (flat)
        return QStringLiteral("QWidget#pnlBottom { background: %1; }").arg(bottom);
    return QStringLiteral("QWidget#pnlBottom { background: qlineargradient(x1:0, y1:0, x2:0, "
                          "y2:1, stop:0 %1, stop:1 %2); }")
        .arg(top, bottom);
}

QPlainTextEdit* readOnlyMemo(const QString& name, const QString& text) {
    auto* memo = new QPlainTextEdit(text);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent, const QFont& font, const QString& version,
                     const QString& build)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ZYSEditor"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFont(font);
    // Set here as a default only; the member is public, so a caller can replace it after
    // construction.
    openPage = platform::openWithDesktop;

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PControl"));

    aboutPage_ = new QWidget;
    aboutPage_->setObjectName(QStringLiteral("tsAbout"));
    auto* column = new QVBoxLayout(aboutPage_);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("imgIcon"));
    // Without an application icon the style's file icon stands in, so the heading does not lose
    // its picture.
    const QIcon editorIcon = QApplication::windowIcon().isNull()
                                 ? style()->standardIcon(QStyle::SP_FileIcon)
                                 : QApplication::windowIcon();
    icon->setPixmap(editorIcon.pixmap(32, 32));
    heading->addWidget(icon);
    auto* names = new QVBoxLayout;
    title_ = new QLabel(QString::fromLatin1(kEditorTitle));
    title_->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    // The size is relative to the label's own font: 9 points become 15.
    bold.setPointSize(bold.pointSize() + 6);
    title_->setFont(bold);
    version_ = new QLabel(version);
    version_->setObjectName(QStringLiteral("lbVersion"));
    build_ = new QLabel(build);
    build_->setObjectName(QStringLiteral("lbBuild"));
    names->addWidget(title_);
    names->addWidget(version_);
    names->addWidget(build_);
    heading->addLayout(names, 1);
    column->addLayout(heading);
    auto* rights = new QLabel(QStringLiteral("Copyright \u00A9 2013. All rights reserved."));
    rights->setObjectName(QStringLiteral("lbRights"));
    column->addWidget(rights);

    auto* links = new QGridLayout;
    const auto row = [&](const char* caption, QLabel* link) {
        // The row number is taken once, before anything is added. Adding the caption makes the
        // grid grow, so asking again for the link would put it one row lower.
        const int at = links->rowCount();
        links->addWidget(new QLabel(QString::fromLatin1(caption)), at, 0);
        links->addWidget(link, at, 1);
    };
    row("Author:", addLink(QStringLiteral("lbURL1"), QStringLiteral("Contact the author")));
    // The address shown comes from the same makerPage() call that openLink() uses, so the text and
    // the page opened agree.
    row("ZYSEditor web page:",
        addLink(QStringLiteral("lbURL2"), makerPage(WebPage::ProductPage).toString()));
    row("Support forum:",
        addLink(QStringLiteral("lbURL3"), makerPage(WebPage::SupportForum).toString()));
    row("Terms of use:",
        addLink(QStringLiteral("lbURL4"), QStringLiteral("Freeware License Agreement")));
    links->setColumnStretch(1, 1);
    column->addLayout(links);

    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    about_ = new TJstLabel;
    about_->setObjectName(QStringLiteral("lbAbout"));
    // The fixed width decides where the description wraps, since the label splits its lines at its
    // own contents width. Text beyond the fixed height is not drawn.
    about_->setFixedSize(345, 202);
    about_->setText(editorDescription());
    column->addWidget(about_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    pages_->addTab(aboutPage_, QStringLiteral("About"));

    license_ = readOnlyMemo(QStringLiteral("memLicense"), termsOfUse());
    history_ = readOnlyMemo(QStringLiteral("memHistory"), developmentHistory());
    pages_->addTab(license_, QStringLiteral("Disclaimer"));
    pages_->addTab(history_, QStringLiteral("What's New"));

    bottom_ = new QWidget;
    // The selector in pictureStyle() names this object; if the two differ, the panel loses its
    // background.
    bottom_->setObjectName(QStringLiteral("pnlBottom"));
    bottom_->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(bottom_);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    // No outer margins, so that the bottom panel's background reaches the edges of the box. The
    // tabs get their 8-pixel border from the nested layout instead.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* framed = new QVBoxLayout;
    framed->setContentsMargins(8, 8, 8, 8);
    framed->addWidget(pages_);
    layout->addLayout(framed, 1);
    layout->addWidget(bottom_);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border
    pages_->setCurrentWidget(aboutPage_);
}

// Makes a label look and act like a link. The name must be one that eventFilter() knows, otherwise
// a click on the label does nothing.
QLabel* TfrmAbout::addLink(const QString& name, const QString& text) {
    auto* link = new QLabel(text);
    link->setObjectName(name);
    link->setCursor(Qt::PointingHandCursor);
    // The palette and the font are changed as copies and set back, which leaves their other
    // properties as they were.
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, kLinkColor);
    link->setPalette(palette);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->installEventFilter(this);
    return link;
}

int TfrmAbout::showAbout(ColorScheme scheme, RibbonStyle style) {
    picture_ = aboutPictureName(scheme, style);
    bottom_->setStyleSheet(pictureStyle(picture_));
    // The box is reused, so without this it would open on the tab that was last in front.
    pages_->setCurrentWidget(aboutPage_);
    return exec();
}

void TfrmAbout::btnOKClick() {
    accept();
}

void TfrmAbout::lbURL4Click() {
    pages_->setCurrentWidget(license_);
}

void TfrmAbout::openLink(WebPage page) {
    // A page that cannot be opened fails silently.
    if (openPage)
        openPage(makerPage(page));
}

// Handles the release of the mouse on a link. The four known names are consumed by returning true;
// other objects and other events go on to QDialog.
bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const QString name = watched->objectName();
        if (name == QLatin1String("lbURL1"))
            openLink(WebPage::ContactPage);
        else if (name == QLatin1String("lbURL2"))
            openLink(WebPage::ProductPage);
        else if (name == QLatin1String("lbURL3"))
            openLink(WebPage::SupportForum);
        else if (name == QLatin1String("lbURL4"))
            lbURL4Click();
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zysedit
