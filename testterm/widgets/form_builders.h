#pragma once
// The building blocks the tabs make their pages from: named controls with the window's
// defaults, with the Send group and the log and progress panels they place on a grid.
#include "testterm/widgets/log_panel.h"
#include "testterm/widgets/progress_panel.h"
#include "testterm/widgets/send_group.h"

#include <QIcon>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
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

} // namespace kestrum
