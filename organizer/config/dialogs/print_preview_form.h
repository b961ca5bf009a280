#pragma once
// The macro print preview: pages of the prepared print job with page buttons, the zoom
// list kept in "PrintPreviewScale", Print and Close. Created at start, shown modally.
#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
namespace organizer {
class MacroPrinter;
} // namespace organizer

namespace config {

class TPrintPreviewDlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPreviewDlgForm(QWidget* parent = nullptr);

    // What the preview shows: the printer the job is laid out for and the drawing of the
    // job onto it.
    void setJob(organizer::MacroPrinter* printer, std::function<void()> paint);
    // What the Print button does; without it the preview prints its pages itself.
    std::function<void()> printRequested;

    QPrintPreviewWidget* preview() const { return preview_; }
    QComboBox* scaleBox() const { return cbScale_; }
    QAction* firstPageButton() const { return first_; }
    QAction* previousPageButton() const { return previous_; }
    QAction* nextPageButton() const { return next_; }
    QAction* lastPageButton() const { return last_; }
    QAction* printButton() const { return print_; }
    QLabel* pagePanel() const { return pagePanel_; }

    // Applies the zoom entry (and stores its index in the settings).
    void applyZoom(int index);
    void updatePageButtons();
    // A click in the preview steps the zoom: left to the next entry, right to the previous.
    void stepZoom(bool leftClick);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void attachPreview();

    QPrintPreviewWidget* preview_ = nullptr;
    QComboBox* cbScale_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* print_ = nullptr;
    QLabel* pagePanel_ = nullptr;
    organizer::MacroPrinter* printer_ = nullptr;
    std::function<void()> paint_;
};

} // namespace config
