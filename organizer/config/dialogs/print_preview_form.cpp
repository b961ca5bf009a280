#include "organizer/config/dialogs/print_preview_form.h"

namespace config {

TPrintPreviewDlgForm::TPrintPreviewDlgForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintPreviewDlgForm"));
    setWindowTitle(QStringLiteral("Print preview"));
    setModal(true);
}

} // namespace config
