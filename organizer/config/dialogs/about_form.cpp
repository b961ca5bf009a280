#include "organizer/config/dialogs/about_form.h"

namespace config {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Wayfold"));
    setModal(true);
    resize(413, 450);
}

} // namespace config
