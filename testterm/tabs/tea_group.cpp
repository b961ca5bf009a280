#include "testterm/tabs/tea_group.h"

#include "testterm/core/send/auth_code.h"
#include "testterm/pictures.h"
#include "testterm/widgets/form_builders.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrum {

std::array<QString, 4> TeaControls::keyTexts() const {
    std::array<QString, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[i] = keys[i]->text();
    return texts;
}

TeaControls makeTeaKeyGroup(QWidget* page, const QString& stem) {
    TeaControls tea;
    tea.group = new QGroupBox(QStringLiteral(" TEA authorization "), page);
    auto* layout = new QGridLayout(tea.group);
    auto* keyGroup = new QGroupBox(QStringLiteral(" TEA key "), tea.group);
    auto* keyLayout = new QGridLayout(keyGroup);
    const auto texts = authKeyTexts(defaultAuthKey());
    // The four keys on one row: the pages that carry this group are tall already.
    for (int i = 0; i < 4; ++i) {
        keyLayout->addWidget(makeLabel(keyGroup, QStringLiteral("%1:").arg(i + 1)), 0, i * 2);
        tea.keys[i] =
            makeEdit(keyGroup, QStringLiteral("%1KeyEdit%2").arg(stem).arg(i + 1), texts[i]);
        tea.keys[i]->setMaxLength(kAuthKeyEditLength);
        tea.keys[i]->setAccessibleName(QStringLiteral("TEA key %1").arg(i + 1));
        keyLayout->addWidget(tea.keys[i], 0, i * 2 + 1);
        keyLayout->setColumnStretch(i * 2 + 1, 1);
    }
    layout->addWidget(keyGroup, 0, 0, 1, 3);
    return tea;
}

TeaControls makeTeaAnswerGroup(QWidget* page, const QString& stem, const QString& startName) {
    TeaControls tea = makeTeaKeyGroup(page, stem);
    auto* layout = static_cast<QGridLayout*>(tea.group->layout());
    layout->addWidget(makeLabel(tea.group, QStringLiteral("Authorization code")), 1, 0);
    layout->setColumnStretch(1, 1);
    tea.code = makeEdit(tea.group, stem + QStringLiteral("AutEdit"), QString());
    tea.code->setToolTip(QStringLiteral(
        "If is empty authorization rutine will use last 12 bytes from recieved buffer"));
    tea.code->setEnabled(false);
    tea.code->setAccessibleName(QStringLiteral("Authorization code"));
    layout->addWidget(tea.code, 1, 1);
    tea.start = makeButton(tea.group, startName, QString(), closePicture());
    tea.start->setToolTip(QStringLiteral("Generate and send authorization code. If is valid "
                                         "connecting to the server will be finished."));
    tea.start->setAccessibleName(QStringLiteral("Send authorization code"));
    tea.start->setEnabled(false);
    layout->addWidget(tea.start, 1, 2);
    return tea;
}

} // namespace kestrum
