#pragma once
// The system's printers as the programs ask about them: whether one is there to print
// on, its name, and whether it prints in colour. Besides the print system's queues the
// list always holds the PDF printer, which writes the job into a PDF file: on a desktop
// without a print system it is the only printer and the one a job goes to. Tests put a
// backend of their own in place (none, a monochrome or a colour printer).
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QPrinter;

namespace platform {

// The name of the printer that writes PDF files, as the printer list shows it.
QString pdfPrinterName();
bool isPdfPrinter(const QString& printer);

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // Every printer the system offers; a failure to ask gives an empty list.
    virtual QStringList printerNames() const = 0;
    // The printer a print job goes to ("" when none is chosen).
    virtual QString selectedPrinter() const = 0;
    virtual bool printsInColor(const QString& printer) const = 0;
    // Whether the list holds a printer and one of them is chosen.
    virtual bool hasChosenPrinter() const {
        return !printerNames().isEmpty() && !selectedPrinter().isEmpty();
    }
};

// The print system's queues followed by the PDF printer. The job goes to the default
// queue, else to the first queue, else to the PDF printer.
class QueuePrinters : public PrinterBackend {
public:
    struct Queues {
        std::function<QStringList()> names;
        std::function<QString()> defaultName; // "" when the print system names none
        std::function<bool(const QString&)> printsInColor;
    };
    explicit QueuePrinters(Queues queues) : queues_(std::move(queues)) {}
    QStringList printerNames() const override;
    QString selectedPrinter() const override;
    bool printsInColor(const QString& printer) const override;
    // Always true: the PDF printer is in the list and chosen when no queue is. Answered
    // without asking the print system, so that the commands' states at start do not
    // wait for it.
    bool hasChosenPrinter() const override { return true; }

private:
    Queues queues_;
};

// The backend in use: the system's printers unless a test installed another.
const PrinterBackend& printerBackend();
// Installs a backend (not owned); nullptr goes back to the system's.
void setPrinterBackend(const PrinterBackend* backend);

// True when the list is not empty and a printer is chosen.
bool PrinterAvailable();
// False unless PrinterAvailable; then whether the chosen printer prints in colour.
bool PrinterSupportsColor();
// The chosen printer's name ("" when none).
QString selectedPrinterName();
// Whether a job goes to a PDF file, which the user names before it prints.
bool printsToPdfFile();

// A backend with fixed answers, for tests and for machines without a print system.
class FixedPrinters : public PrinterBackend {
public:
    FixedPrinters(QStringList names, QString selected, bool color)
        : names_(std::move(names)), selected_(std::move(selected)), color_(color) {}
    QStringList printerNames() const override { return names_; }
    QString selectedPrinter() const override { return selected_; }
    bool printsInColor(const QString&) const override { return color_; }

private:
    QStringList names_;
    QString selected_;
    bool color_;
};

} // namespace platform
