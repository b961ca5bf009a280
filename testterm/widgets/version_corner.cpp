#include "testterm/widgets/version_corner.h"

#include "testterm/settings_store.h"
#include "testterm/widgets/form_builders.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrum {

VersionCorner makeVersionCorner(QWidget* parent) {
    VersionCorner made;
    made.corner = new QWidget(parent);
    auto* layout = new QHBoxLayout(made.corner);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addStretch(1);
    layout->addWidget(makeLabel(made.corner, QStringLiteral("Version")));
    made.version = makeLabel(made.corner, QString::fromLatin1(kProgramVersion),
                             QStringLiteral("VersionLabel"));
    layout->addWidget(made.version);
    made.logo = makeLabel(made.corner, QString(), QStringLiteral("Image1"));
    made.logo->setCursor(Qt::PointingHandCursor);
    layout->addWidget(made.logo);
    return made;
}

} // namespace kestrum
