#pragma once
// The settings window's Highlighter panel: the element list, the three style boxes, the
// colour and reset buttons, and the read-only sample editor "Memo3" coloured by the
// window's own highlighter copy "ZYM4". Changes stay on the copy and the sample until
// the window applies them.
#include <QColor>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace config {

// The sample's colours that are not attributes of the highlighter.
struct SampleColors {
    QColor selectionForeground;
    QColor selectionBackground;
    QColor activeLine;
    QColor background;
};

class HighlighterPanel : public QWidget {
    Q_OBJECT
public:
    // `highlighter` (not owned) is the window's copy "ZYM4".
    explicit HighlighterPanel(zymacro::TSynZYMacroSyn* highlighter, QWidget* parent = nullptr);

    QGroupBox* group() const { return gbHighlighter_; }
    QListWidget* elements() const { return lbElements_; }
    QCheckBox* styleBox(int bit) const { return styleBoxes_[bit]; }
    QPushButton* changeColorButton() const { return btnChangeColor_; }
    QPushButton* resetButton() const { return btnReset_; }
    QsciScintilla* sample() const { return memo3_; }

    // Asks for a colour, starting at the given one; an invalid answer means cancelled.
    // Tests replace it.
    std::function<QColor(const QColor& start)> chooseColor;

    // The group shows while syntax colouring is chosen; else only the caption.
    void setHighlightingChosen(bool chosen);
    // The sample text with the fourth line selected, and the sample's colours and font.
    void showSample(const SampleColors& colors, const QFont& font);
    void setSampleFont(const QFont& font);
    SampleColors sampleColors() const { return colors_; }
    // Selects an element and shows its state.
    void selectElement(int position);
    int currentElement() const;
    // "lbElementsClick": the style boxes and the colour button follow the element.
    void elementClicked();
    // "Reset to defaults" after the question; the window's colour for the white space.
    void resetColors(const QColor& windowColour);
    // The sample's own colours at their defaults, the fourth line selected and the first
    // element chosen; the highlighter copy is left as it is.
    void showDefaultColors(const QColor& windowColour);

signals:
    // The user changed a colour or a style.
    void edited();

private:
    void styleClicked(int bit, bool on);
    void changeColor();
    QColor elementColor(int position) const;
    void setElementColor(int position, const QColor& color);
    void applySampleColors();
    void selectFourthLine();

    zymacro::TSynZYMacroSyn* zym4_;
    QGroupBox* gbHighlighter_ = nullptr;
    QLabel* disabledCaption_ = nullptr;
    QListWidget* lbElements_ = nullptr;
    QCheckBox* styleBoxes_[3] = {};
    QPushButton* btnChangeColor_ = nullptr;
    QPushButton* btnReset_ = nullptr;
    QsciScintilla* memo3_ = nullptr;
    SampleColors colors_;
};

// The sample's lines, CR LF between them.
QString highlighterSampleText();

} // namespace config
