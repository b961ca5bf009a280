#include "platform/widgets/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

QString pdfPrinterName() {
    return QStringLiteral("Print to PDF file");
}

bool isPdfPrinter(const QString& printer) {
    return printer == pdfPrinterName();
}

QStringList QueuePrinters::printerNames() const {
    // Queue names hold no blanks, so none is mistaken for the PDF printer.
    QStringList names = queues_.names ? queues_.names() : QStringList();
    names << pdfPrinterName();
    return names;
}

QString QueuePrinters::selectedPrinter() const {
    const QStringList queues = queues_.names ? queues_.names() : QStringList();
    QString chosen = queues_.defaultName ? queues_.defaultName() : QString();
    if (!chosen.isEmpty() && queues.contains(chosen))
        return chosen;
    // Without a default the first queue is the one a job goes to; without a queue the PDF
    // printer is.
    return queues.isEmpty() ? pdfPrinterName() : queues.first();
}

bool QueuePrinters::printsInColor(const QString& printer) const {
    // A PDF keeps the syntax colours.
    if (isPdfPrinter(printer))
        return true;
    return queues_.printsInColor && queues_.printsInColor(printer);
}

namespace {

QueuePrinters::Queues systemQueues() {
    QueuePrinters::Queues queues;
    queues.names = [] { return QPrinterInfo::availablePrinterNames(); };
    queues.defaultName = [] { return QPrinterInfo::defaultPrinterName(); };
    queues.printsInColor = [](const QString& printer) {
        return QPrinterInfo::printerInfo(printer).supportedColorModes().contains(QPrinter::Color);
    };
    return queues;
}

const PrinterBackend* installed = nullptr;

} // namespace

const PrinterBackend& printerBackend() {
    static const QueuePrinters system(systemQueues());
    return installed ? *installed : system;
}

void setPrinterBackend(const PrinterBackend* backend) {
    installed = backend;
}

bool PrinterAvailable() {
    return printerBackend().hasChosenPrinter();
}

bool PrinterSupportsColor() {
    return PrinterAvailable() && printerBackend().printsInColor(selectedPrinterName());
}

QString selectedPrinterName() {
    return printerBackend().selectedPrinter();
}

bool printsToPdfFile() {
    return PrinterAvailable() && isPdfPrinter(selectedPrinterName());
}

} // namespace platform
