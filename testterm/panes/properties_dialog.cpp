/*
 * Builds a form of three spin boxes and a page list, and copies limits between it and the panes.
 * Choosing a page loads that pane's limits into the boxes; apply() writes the boxes to the chosen
 * pane or to all of them. The form edits the panes directly through raw pointers, so they must
 * outlive it. OK only closes the form as Accepted, and runPropertiesDialog() then does the
 * applying, while Cancel applies before it closes.
 */
#include "testterm/panes/properties_dialog.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/panes/pane_options.h"
#include "testterm/panes/qt_terminal_view.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrum {

namespace {

QSpinBox* makeSpin(QWidget* parent, const QString& name, int min, int max, int step, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range comes before the value because setValue() clamps to the range in force. A new spin
    // box runs from 0 to 99, so a start value of 2000 set first would be cut to 99 and then raised
    // to the minimum of 100.
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

} // namespace

TPropertiesForm::TPropertiesForm(const std::array<TTerminal*, PaneCount>& panes, QWidget* parent)
    : QDialog(parent), m_panes(panes) {
    using namespace pane_limits;
    setObjectName(QStringLiteral("PropertiesForm"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* pages = new QGroupBox(QStringLiteral(" Pages options "), this);
    auto* pagesLayout = new QGridLayout(pages);
    pagesLayout->addWidget(new QLabel(QStringLiteral("Page select"), pages), 0, 0);
    PagesComboBox = new QComboBox(pages);
    PagesComboBox->setObjectName(QStringLiteral("PagesComboBox"));
    // The item index doubles as the pane index, so the order must follow PaneIndex; "All pages"
    // comes last, at 5, which is kAllPages.
    PagesComboBox->addItems({QStringLiteral("Serial"), QStringLiteral("TCP Client"),
                             QStringLiteral("TCP Server"), QStringLiteral("UDP Server"),
                             QStringLiteral("Test"), QStringLiteral("All pages")});
    PagesComboBox->setCurrentIndex(0);
    pagesLayout->addWidget(PagesComboBox, 0, 1);

    auto* nvt = new QGroupBox(QStringLiteral(" NVT settings "), pages);
    auto* nvtLayout = new QGridLayout(nvt);
    // The start values 20, 2000 and 5 stay visible only when the first pane is missing; otherwise
    // showing the form replaces them.
    NVTMaxLengthCSpinEdit = makeSpin(nvt, QStringLiteral("NVTMaxLengthCSpinEdit"), kNVTMaxLengthMin,
                                     kNVTMaxLengthMax, 1, 20);
    NVTErrorTimeoutCSpinEdit = makeSpin(nvt, QStringLiteral("NVTErrorTimeoutCSpinEdit"),
                                        kTimeoutMin, kTimeoutMax, 10, 2000);
    nvtLayout->addWidget(new QLabel(QStringLiteral("NVT maximal length"), nvt), 0, 0);
    nvtLayout->addWidget(NVTMaxLengthCSpinEdit, 0, 1);
    nvtLayout->addWidget(new QLabel(QStringLiteral("NVT error timeout (ms)"), nvt), 1, 0);
    nvtLayout->addWidget(NVTErrorTimeoutCSpinEdit, 1, 1);
    pagesLayout->addWidget(nvt, 1, 0, 1, 2);

    auto* windows = new QGroupBox(QStringLiteral(" Terminal windows "), pages);
    auto* windowsLayout = new QGridLayout(windows);
    WindowMaxLengthCSpinEdit = makeSpin(windows, QStringLiteral("WindowMaxLengthCSpinEdit"),
                                        kWindowMaxLengthMin, kWindowMaxLengthMax, 1, 5);
    windowsLayout->addWidget(new QLabel(QStringLiteral("Maximal length (kB)"), windows), 0, 0);
    windowsLayout->addWidget(WindowMaxLengthCSpinEdit, 0, 1);
    pagesLayout->addWidget(windows, 2, 0, 1, 2);
    layout->addWidget(pages);

    // The colours are fixed: their boxes are shown, disabled.
    auto* colors = new QGroupBox(QStringLiteral(" General syntax highlighting "), this);
    auto* colorsLayout = new QGridLayout(colors);
    using namespace pane_colors;
    const std::pair<const char*, TColor> boxes[] = {
        {"Recieved data", kBlack},
        {"Sent data", kMagenta},
        {"Recieved NVT command", kBlue},
        {"Sent NVT command", kSkyBlue},
        {"ASCII chars 0x00, ..., 0x20", kSilver},
        {"Error message and error NVT", kRed},
        {"Message", kGreen},
    };
    int column = 0;
    // Four boxes to a row, each caption above its box: the sixth entry, with column at 5, puts its
    // label at grid row 2, column 1 and its frame at row 3, column 1.
    for (const auto& [caption, color] : boxes) {
        auto* label = new QLabel(QString::fromLatin1(caption), colors);
        auto* box = new QFrame(colors);
        box->setFrameShape(QFrame::Box);
        box->setMinimumSize(60, 18);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        // Sets the colour for the disabled state as well, so the box keeps it after
        // setEnabled(false); without autoFillBackground the frame would not paint it.
        palette.setColor(QPalette::Window, toQColor(color));
        box->setPalette(palette);
        label->setEnabled(false);
        box->setEnabled(false);
        colorsLayout->addWidget(label, (column / 4) * 2, column % 4);
        colorsLayout->addWidget(box, (column / 4) * 2 + 1, column % 4);
        ++column;
    }
    layout->addWidget(colors);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ApplyBitBtn = new QPushButton(QStringLiteral("&Apply"), this);
    ApplyBitBtn->setObjectName(QStringLiteral("ApplyBitBtn"));
    // Buttons in a QDialog are auto-default, so Enter on a focused Apply or Cancel would press it;
    // with that switched off, Enter goes to OK.
    ApplyBitBtn->setAutoDefault(false);
    cancelBitBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    cancelBitBtn->setAutoDefault(false);
    okBitBtn = new QPushButton(QStringLiteral("&OK"), this);
    okBitBtn->setObjectName(QStringLiteral("OKBitBtn"));
    okBitBtn->setDefault(true);
    buttons->addWidget(ApplyBitBtn);
    buttons->addWidget(cancelBitBtn);
    buttons->addWidget(okBitBtn);
    layout->addLayout(buttons);

    connect(PagesComboBox, &QComboBox::currentIndexChanged, this,
            [this] { PagesComboBoxChange(); });
    connect(ApplyBitBtn, &QPushButton::clicked, this, [this] { apply(); });
    connect(cancelBitBtn, &QPushButton::clicked, this, [this] { CancelBitBtnClick(); });
    connect(okBitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TPropertiesForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Escape presses the Cancel button, which applies.
void TPropertiesForm::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handling of Escape would call reject() and close without applying, so the
    // plain key is caught first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBitBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPropertiesForm::FormShow() {
    PagesComboBoxChange();
}

void TPropertiesForm::PagesComboBoxChange() {
    const int page = PagesComboBox->currentIndex();
    // "All pages" is index 5, one past the last pane, so the range test must come before the array
    // access.
    if (page < 0 || page >= PaneCount || !m_panes[page])
        return;
    const TTerminal& pane = *m_panes[page];
    // A limit outside the box's range is clamped when shown: an NVTMaxLength of 1 appears as 2,
    // and the next apply() writes 2 to the pane.
    NVTMaxLengthCSpinEdit->setValue(pane.NVTMaxLength);
    NVTErrorTimeoutCSpinEdit->setValue(pane.TimeoutTime);
    WindowMaxLengthCSpinEdit->setValue(pane.WindowMaxLength);
}

void TPropertiesForm::apply() {
    const int page = PagesComboBox->currentIndex();
    for (int index = 0; index < PaneCount; ++index) {
        if (!m_panes[index] || (page != kAllPages && page != index))
            continue;
        TTerminal& pane = *m_panes[index];
        pane.NVTMaxLength = NVTMaxLengthCSpinEdit->value();
        pane.TimeoutTime = NVTErrorTimeoutCSpinEdit->value();
        pane.WindowMaxLength = WindowMaxLengthCSpinEdit->value();
    }
}

void TPropertiesForm::CancelBitBtnClick() {
    apply();
    // Closes as Rejected, so runPropertiesDialog() does not apply a second time.
    reject();
}

void runPropertiesDialog(QWidget* owner, const PaneSet& panes,
                         const std::function<int(QDialog&)>& runModal) {
    std::array<TTerminal*, PaneCount> terminals{};
    for (int index = 0; index < PaneCount; ++index)
        terminals[index] = panes[index];
    TPropertiesForm dialog(terminals, owner);
    // The call must block until the form closes: the form lives on this stack frame, and its
    // result is read right after. An empty runModal falls back to exec().
    const int result = runModal ? runModal(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        dialog.apply();
}

} // namespace kestrum
