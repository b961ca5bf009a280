#pragma once
// The Colors page: the node's colour set as five attribute colour pairs, edited with
// the schema box, the attribute box, the text/background choice, three channel bars,
// clickable samples and the reverse, same-background and parent's-colours buttons.
#include "organizer/core/run/color_table_ops.h"

#include <QByteArray>
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace config {

// A sample panel of one attribute; a click selects that attribute.
class ColorSample : public QLabel {
    Q_OBJECT
public:
    ColorSample(const QString& caption, int pair, QWidget* parent);
    int pair() const { return pair_; }
    // The sample's fixed size: the layout never needs the caption measured, so the
    // caption's font is loaded only when the page is first shown.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
signals:
    void clicked(int pair);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int pair_;
};

// What the page reads from outside: the settings and the colour sets it falls back to.
struct ColorsPageSources {
    std::function<bool()> useSameBackground;    // setting "UseSameBackground"
    std::function<QByteArray()> emulatorColors; // EmulatorIniColors
    std::function<QByteArray()> parentColorSet; // NodeColorSet of the focused node's parent
};

class ColorsPage : public QWidget {
    Q_OBJECT
public:
    explicit ColorsPage(QWidget* parent = nullptr);
    void setSources(ColorsPageSources sources) { sources_ = std::move(sources); }

    // The node's colour text, or the emulator's colours when it does not parse.
    void loadColorSet(const QByteArray& colorSetText);
    QByteArray colorSetText() const { return organizer::ColorSetText(table_); }
    const organizer::ColorTable& table() const { return table_; }

    // With colours disabled the group gives way to the label's `caption`.
    void setColorsShown(bool shown, const QString& caption);

    // The page's reactions (also the controls' handlers).
    void CBChange();
    void ShowColorTable();
    void chooseSchema(int index);
    void reverseColors();
    void copyBackground();
    void setParentColors();
    void channelMoved(int channel, int value);

    QComboBox* schemaBox() const { return schemaBox_; }
    QComboBox* attributeBox() const { return attributeBox_; }
    QRadioButton* textChoice() const { return textChoice_; }
    QRadioButton* backgroundChoice() const { return backgroundChoice_; }
    QScrollBar* bar(int channel) const { return bars_[channel]; }
    ColorSample* sample(int pair) const { return samples_[pair]; }
    QPushButton* sameBackgroundButton() const { return sameBackground_; }
    QGroupBox* group() const { return group_; }
    QLabel* disabledLabel() const { return disabledLabel_; }

signals:
    // The user changed the colours.
    void edited();

private:
    int pair() const;
    organizer::ColorPart part() const;
    bool useSameBackground() const;
    QByteArray emulatorColors() const;
    void showBars();
    void updateSameBackgroundButton();

    ColorsPageSources sources_;
    organizer::ColorTable table_{};
    bool showing_ = false; // the bars are being set, not moved by the user
    QLabel* disabledLabel_ = nullptr;
    QGroupBox* group_ = nullptr;
    QComboBox* schemaBox_ = nullptr;
    QComboBox* attributeBox_ = nullptr;
    QRadioButton* textChoice_ = nullptr;
    QRadioButton* backgroundChoice_ = nullptr;
    std::array<QScrollBar*, 3> bars_{};
    std::array<QLabel*, 3> barLabels_{};
    std::array<ColorSample*, 5> samples_{};
    QPushButton* sameBackground_ = nullptr;
};

} // namespace config
