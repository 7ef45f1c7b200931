#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class Report;

// Printing of prepared pages: through the print dialog, or straight to a printer.
namespace ReportPrinter {

// Shows the print dialog (default printer, copies, page range) and prints.
// Returns false when the user cancels (error left empty) or printing fails;
// error then holds the Italian text to show.
bool Print(const Report &report, QWidget *parent, QString *error = nullptr, const QString &jobName = {});

// Prints the prepared report's sheets in the printer's page range and copy
// count, without a dialog, making each sheet as it goes. A print that lasts
// more than half a second shows its progress over parent, with an Annulla
// that stops it: the job is withdrawn (a file being printed to is removed)
// and, as for a cancelled dialog, false comes back with error left empty.
bool PrintTo(QPrinter &printer, const Report &report, QString *error = nullptr, QWidget *parent = nullptr);

// Replaces the print dialog, so that a test answers it: return true to print.
void setDialogHook(std::function<bool(QPrinter &printer)> hook);

} // namespace ReportPrinter
