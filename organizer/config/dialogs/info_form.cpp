/*
 * Shows figures about the current file and its tree in two groups of caption and value rows. The
 * constructor makes an empty label for each caption and stores it in a map under that caption.
 * Each showing then asks the source callback for the tree and file, computes the figures and
 * writes them into the labels found by caption.
 */
#include "organizer/config/dialogs/info_form.h"

#include "organizer/core/tree/file_statistics.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace config {

namespace {

// These captions are also the map keys. FormActivate repeats them as literals, so the spelling
// must match to the letter, "Lengh" included; an unmatched caption would find a null label and
// setText would be called on it.
const char* const kFileCaptions[] = {
    "File Name:", "File Location:", "File Size:", "File Last Updated:"};
const char* const kTreeCaptions[] = {
    "Number of Tree Nodes:",    "Number of Macro Scripts:",   "Average Macro Length:",
    "The Longest Macro Lengh:", "The Shortest Macro Length:", "Number of Scheduled Macros:",
    "Number of Snippets:",      "Number of Orphans:",         "Number of Separator Lines:",
    "Number of Popup Messages:"};

// Wide enough for the location to be shortened in the middle rather than wrapped.
constexpr int kValueWidth = 200;

} // namespace

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Information"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    // Taking the captions by generic reference keeps the array type, so the loop knows its length
    // and one lambda serves both the 4 file rows and the 10 tree rows.
    const auto group = [this](const QString& title, const auto& captions) {
        auto* box = new QGroupBox(title);
        auto* form = new QFormLayout(box);
        for (const char* caption : captions) {
            auto* value = new QLabel;
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(kValueWidth);
            values_.insert(QString::fromLatin1(caption), value);
            form->addRow(QString::fromLatin1(caption), value);
        }
        return box;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group(QStringLiteral(" File Info "), kFileCaptions));
    layout->addWidget(group(QStringLiteral(" Tree Info "), kTreeCaptions));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    resize(386, 394);
}

// The values are filled before the base class handles the event, so the window doesn't come up
// with the old ones.
void TInfoForm::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

// Without a source callback the default Source is used: a null tree and an empty file name.
void TInfoForm::FormActivate() {
    const Source from = source ? source() : Source{};
    const organizer::FileInfoTexts file = organizer::fileInfoFor(from.currentFile, QLocale());
    const auto set = [this](const char* caption, const QString& text) {
        values_.value(QString::fromLatin1(caption))->setText(text);
    };
    set("File Name:", file.name);
    QLabel* location = values_.value(QStringLiteral("File Location:"));
    // The path is cut in the middle to fit 200 pixels, which keeps its beginning and its end
    // readable; the tooltip carries the separate hint text.
    location->setText(
        QFontMetrics(location->font()).elidedText(file.location, Qt::ElideMiddle, kValueWidth));
    location->setToolTip(file.locationHint);
    set("File Size:", file.size);
    set("File Last Updated:", file.lastUpdated);

    // With no tree the statistics keep their default values and still go through the same
    // formatting below.
    organizer::TreeStatistics s;
    if (from.tree)
        s = organizer::computeTreeStatistics(*from.tree);
    const auto number = [](qint64 n) { return QString::number(n); };
    set("Number of Tree Nodes:", number(s.nodes));
    set("Number of Macro Scripts:", number(s.macroScripts));
    set("Average Macro Length:", organizer::averageMacroText(s));
    set("The Longest Macro Lengh:", organizer::bytesText(s.longestMacro));
    set("The Shortest Macro Length:", organizer::bytesText(s.shortestMacro));
    set("Number of Scheduled Macros:", number(s.scheduled));
    set("Number of Snippets:", number(s.snippets));
    set("Number of Orphans:", number(s.orphans));
    set("Number of Separator Lines:", number(s.separators));
    set("Number of Popup Messages:", number(s.popups));
}

// Returns the text as displayed, so a long location comes back shortened. An unknown caption gives
// an empty string.
QString TInfoForm::valueOf(const QString& caption) const {
    const QLabel* label = values_.value(caption);
    return label ? label->text() : QString();
}

} // namespace config
