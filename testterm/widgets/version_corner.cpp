/*
 * Lines up the version and the logo at the right edge and makes the logo act as a link. The
 * constructor installs the corner as the logo's event filter, so mouse presses on the logo come to
 * eventFilter, which hands the web address to the desktop.
 */
#include "testterm/widgets/version_corner.h"

#include "testterm/pictures.h"
#include "testterm/settings_store.h"
#include "testterm/widgets/form_builders.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace kestrum {

VersionCorner::VersionCorner(QWidget* parent, int hintMs) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    // The stretch comes first so that it takes the spare width and pushes the labels to the right.
    layout->addStretch(1);
    layout->addWidget(makeLabel(this, QStringLiteral("Version")));
    m_version =
        makeLabel(this, QString::fromLatin1(kProgramVersion), QStringLiteral("VersionLabel"));
    layout->addWidget(m_version);
    m_logo = makeLabel(this, QString(), QStringLiteral("Image1"));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setPixmap(logoPicture());
    m_logo->setToolTip(QStringLiteral("Open web site ") + makerWebAddress());
    m_logo->setToolTipDuration(hintMs);
    // QLabel has no clicked signal, so the press has to be caught by a filter.
    m_logo->installEventFilter(this);
    layout->addWidget(m_logo);
}

QString VersionCorner::version() const {
    return m_version->text();
}

bool VersionCorner::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for mouse events. A left press
    // is consumed by returning true; everything else goes on to the base class.
    if (watched == m_logo && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QDesktopServices::openUrl(QUrl(makerWebAddress()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrum
