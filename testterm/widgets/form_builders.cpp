#include "testterm/widgets/form_builders.h"

#include "testterm/core/send/send_string.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <climits>

namespace kestrum {

QPlainTextEdit* makeWindow(QWidget* parent, const QString& name, bool readOnly) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    edit->setFont(font);
    return edit;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& icon) {
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(name);
    return button;
}

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items, int index,
                    bool editable) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->addItems(items);
    list->setCurrentIndex(index);
    return list;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

SendGroup makeSendGroup(QWidget* parent, QGridLayout* grid, int row, const QString& stem, int count,
                        int columns) {
    SendGroup group;
    auto* box = new QGroupBox(QStringLiteral(" Send "), parent);
    auto* layout = new QGridLayout(box);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i + 1);
        group.edits[i] = makeEdit(box, stem + QStringLiteral("SendEdit") + n, QString());
        group.edits[i]->setMaxLength(kSendEditMaxLength);
        group.hexBoxes[i] =
            makeCheck(box, stem + QStringLiteral("SendCheckBox") + n, QStringLiteral("HEX"));
        group.hexBoxes[i]->setToolTip(
            QStringLiteral("If checked then data is sent in hexadecimal format."));
        group.buttons[i] =
            makeButton(box, stem + QStringLiteral("SendButton") + n, QStringLiteral("Send"));
        group.buttons[i]->setToolTip(
            QStringLiteral("Send macro (Press F%1 to send this macro)").arg(i + 1));
        group.buttons[i]->setEnabled(false);
        // A screen reader tells the lines apart by their numbers (F1 to F3 press them).
        const QString suffix = count > 1 ? QStringLiteral(" ") + n : QString();
        group.edits[i]->setAccessibleName(QStringLiteral("Send line") + suffix);
        group.hexBoxes[i]->setAccessibleName(QStringLiteral("HEX") + suffix);
        group.buttons[i]->setAccessibleName(QStringLiteral("Send") + suffix);
        layout->addWidget(group.edits[i], i, 0);
        layout->addWidget(group.hexBoxes[i], i, 1);
        layout->addWidget(group.buttons[i], i, 2);
    }
    grid->addWidget(box, row, 0, 1, columns);
    return group;
}

LogPanel makeLogPanel(QWidget* parent, QGridLayout* grid, int row, const QString& stem) {
    LogPanel log;
    log.panel = new QWidget(parent);
    log.panel->setObjectName(stem + QStringLiteral("LogPanel"));
    auto* layout = new QHBoxLayout(log.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Logging to file:"), log.panel));
    log.bytes = new QLabel(QStringLiteral("0 bytes"), log.panel);
    log.bytes->setObjectName(stem + QStringLiteral("LogBytesLabel"));
    layout->addWidget(log.bytes, 1);
    QSizePolicy policy = log.panel->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    log.panel->setSizePolicy(policy);
    log.panel->hide();
    grid->addWidget(log.panel, row, 0, 1, -1);
    return log;
}

ProgressPanel makeProgressPanel(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                                const QString& caption) {
    ProgressPanel progress;
    progress.panel = new QWidget(parent);
    progress.panel->setObjectName(name);
    auto* layout = new QHBoxLayout(progress.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, progress.panel));
    progress.bar = new QProgressBar(progress.panel);
    progress.bar->setObjectName(name + QStringLiteral("Bar"));
    progress.bar->setTextVisible(false);
    layout->addWidget(progress.bar, 1);
    progress.count = new QLabel(QStringLiteral("0/0"), progress.panel);
    progress.count->setObjectName(name + QStringLiteral("Count"));
    layout->addWidget(progress.count);
    progress.panel->hide();
    grid->addWidget(progress.panel, row, 0, 1, -1);
    return progress;
}

void showProgress(const ProgressPanel& progress, std::uintptr_t sent, qint64 size) {
    // The bar works in int.
    const int value =
        sent > static_cast<std::uintptr_t>(INT_MAX) ? INT_MAX : static_cast<int>(sent);
    const int maximum =
        static_cast<int>(qBound<qint64>(1, qMax<qint64>(size, qint64(value)), qint64(INT_MAX)));
    if (progress.bar->maximum() != maximum)
        progress.bar->setRange(0, maximum);
    progress.bar->setValue(value);
    progress.count->setText(QString::number(value) + QLatin1Char('/') + QString::number(size));
}

} // namespace kestrum
