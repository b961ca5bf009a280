#pragma once
// The " TCP " or " UDP " group of a connecting tab: "Module IP", its address box, "Port",
// its port box and the connect button, with the address-box keys installed. The link that
// owns the group reads and shows its state through it; its boxes stay inside.
#include <QGroupBox>
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kestrum {

struct AddressRowNames {
    QString caption; // of the group box
    QString address; // object names
    QString port;
    QString button;
    QString buttonCaption;
    QString buttonHint;
};

class AddressRow : public QGroupBox {
    Q_OBJECT
public:
    AddressRow(QWidget* parent, const AddressRowNames& names);

    QString address() const;
    void setAddress(const QString& address);
    QString port() const;
    void setPort(const QString& port);

    // The address and port can be changed only while the link is closed.
    void setBoxesEnabled(bool enabled);
    void setButtonEnabled(bool enabled);
    // The button's caption, with the picture of what it does: close an open link or open one.
    void showButton(const QString& caption, bool linkOpen);

    // Controls of the link's own in the row: before the address (at `index`) or after the
    // button.
    void insertControl(int index, QWidget* control, int stretch = 0);
    void addControl(QWidget* control, int stretch = 0);

signals:
    void buttonClicked();

private:
    QHBoxLayout* m_layout;
    QLineEdit* m_address;
    QLineEdit* m_port;
    QPushButton* m_button;
};

} // namespace kestrum
