#pragma once
// The address and port boxes of the TCP Client, UDP and Test Mode tabs. Leaving an
// address box that holds "address:port" moves the port into the port box; Enter in the
// address box moves on to the port box, Enter there to the connect button.
#include <QObject>
#include <QPair>
#include <QString>

class QLineEdit;
class QWidget;

namespace kestrum {

// Splits `text` at its first ":" into address and port; the port is empty (and the
// address the whole text) when there is no ":".
struct AddressPort {
    QString address;
    QString port;
    bool hadPort = false;
};
AddressPort splitAddressPort(const QString& text);

class AddressBoxKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself on both boxes; owned by the address box.
    AddressBoxKeys(QLineEdit* address, QLineEdit* port, QWidget* connectButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void splitAddress();

    QLineEdit* m_address;
    QLineEdit* m_port;
    QWidget* m_button;
};

} // namespace kestrum
