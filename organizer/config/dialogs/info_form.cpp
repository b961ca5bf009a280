#include "organizer/config/dialogs/info_form.h"

namespace config {

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Information"));
    setModal(true);
    resize(386, 394);
}

} // namespace config
