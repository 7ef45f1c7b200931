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

// How the sheets reach the printer. A print to a file, and a CUPS queue,
// which takes PDF for any printer, get the PDF the engine writes, as the
// PDF export does; any other printer has every sheet drawn on it.
enum class Route { Painted, PdfFile, PdfJob };
Route RouteFor(const QPrinter &printer);

// Prints the prepared report's sheets in the printer's page range and copy
// count, without a dialog, making each sheet as it goes. A print that lasts
// more than half a second shows its progress over parent, with an Annulla
// that stops it: no job reaches the queue, no half-made file is left (an
// earlier file of that name stays as it was, except when drawn on a printer
// writing to it) and, as for a cancelled dialog, false comes back with
// error left empty.
bool PrintTo(QPrinter &printer, const Report &report, QString *error = nullptr, QWidget *parent = nullptr);
bool PrintTo(QPrinter &printer, const Report &report, Route route, QString *error = nullptr,
             QWidget *parent = nullptr);

// Replaces the print dialog, so that a test answers it: return true to print.
void setDialogHook(std::function<bool(QPrinter &printer)> hook);

} // namespace ReportPrinter
