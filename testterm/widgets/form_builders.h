#pragma once
// The building blocks the tabs make their pages from: named controls with the window's
// defaults, the Send group, the log and progress panels, and the address/port/button row
// of the tabs that connect to a module.
#include "testterm/widgets/log_panel.h"
#include "testterm/widgets/progress_panel.h"
#include "testterm/widgets/send_group.h"

#include <QIcon>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kestrum {

// Defaults of the address and port boxes.
inline const QString kModuleIpDefault = QStringLiteral("192.168.1.60");
inline const QString kTelnetPortDefault = QStringLiteral("23");

// A pane window in the fixed-pitch font.
QPlainTextEdit* makeWindow(QWidget* parent, const QString& name, bool readOnly);
QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& icon = QIcon());
QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items, int index,
                    bool editable = false);
QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name = QString());

// The " TCP " or " UDP " group of a connecting tab: "Module IP", its address box,
// "Port", its port box and the connect button, with the address-box keys installed.
struct AddressRow {
    QWidget* group = nullptr;
    QHBoxLayout* layout = nullptr; // for controls before or after the row's own
    QLineEdit* address = nullptr;
    QLineEdit* port = nullptr;
    QPushButton* button = nullptr;
};
struct AddressRowNames {
    QString caption; // of the group box
    QString address; // object names
    QString port;
    QString button;
    QString buttonCaption;
    QString buttonHint;
};
AddressRow makeAddressRow(QWidget* parent, const AddressRowNames& names);

} // namespace kestrum
