/*
 * Answers which printer is selected and what it can do, through one replaceable backend. Nothing
 * is remembered between calls, so each answer reflects the backend at that moment.
 */
#include "platform/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

class SystemPrinters : public PrinterBackend {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    // Gives an empty string when there are no printers, since value(0) of an empty list is a
    // default string.
    QString selectedPrinter() const override {
        const QString chosen = QPrinterInfo::defaultPrinterName();
        if (!chosen.isEmpty())
            return chosen;
        // Without a default the first printer is the one a job goes to.
        return QPrinterInfo::availablePrinterNames().value(0);
    }
    bool printsInColor(const QString& printer) const override {
        return QPrinterInfo::printerInfo(printer).supportedColorModes().contains(QPrinter::Color);
    }
};

// Not owned: an installed backend must outlive its use here. Null means the system's printers.
const PrinterBackend* installed = nullptr;

} // namespace

const PrinterBackend& printerBackend() {
    static const SystemPrinters system;
    return installed ? *installed : system;
}

void setPrinterBackend(const PrinterBackend* backend) {
    installed = backend;
}

bool PrinterAvailable() {
    const PrinterBackend& backend = printerBackend();
    return !backend.printerNames().isEmpty() && !backend.selectedPrinter().isEmpty();
}

bool PrinterSupportsColor() {
    // Availability comes first, so the backend is not asked about the colours of an unnamed
    // printer.
    return PrinterAvailable() && printerBackend().printsInColor(SelectedPrinterName());
}

QString SelectedPrinterName() {
    return printerBackend().selectedPrinter();
}

} // namespace platform
