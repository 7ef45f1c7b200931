/*
 * Runs the receipt archive export window on top of ExportWindow. look supplies the geometry, the
 * colours, the default file name, the column widths taken from ReceiptExport::GridColumns and the
 * help texts. FormShow loads the archive into the grid model, and write turns the export's success
 * into the window's outcome. The same help title and text also form a chapter of the user guide.
 */
#include "gui/receipts/ExpRic.h"

#include "core/receipts/ReceiptExport.h"
#include "core/receipts/ReceiptGridModel.h"

namespace {

ExportLook look()
{
    // The widths follow the order of GridColumns, which keeps each width on its own column.
    QList<int> widths;
    for (const ReceiptExport::GridColumn &column : ReceiptExport::GridColumns())
        widths.append(column.width);
    return {"frmExpRic",
            QStringLiteral(" Esporta archivio ricevute in Microsoft Excel"),
            true,
            QRect(0, 0, 862, 560),
            QRect(0, 0, 862, 72),
            QColor(20, 60, 130),
            QRect(16, 11, 420, 50),
            QRect(560, 14, 64, 44),
            QRect(630, 8, 56, 56),
            QRect(720, 12, 48, 48),
            QRect(790, 12, 48, 48),
            QRect(10, 82, 842, 438),
            QRect(0, 530, 862, 30),
            0,
            QStringLiteral("Ricevute.xls"),
            widths,
            TfrmExpRic::HelpTitle(),
            TfrmExpRic::HelpText()};
}

} // namespace

TfrmExpRic::TfrmExpRic(const AppContext &context, const QString &archivePath, QWidget *parent)
    : ExportWindow(context, look(), new ReceiptGridModel, parent)
    , m_archivePath(archivePath)
{
}

ReceiptGridModel *TfrmExpRic::grid() const
{
    // The cast relies on the records being the ReceiptGridModel this window's constructor hands to
    // ExportWindow.
    return static_cast<ReceiptGridModel *>(m_records);
}

void TfrmExpRic::FormShow()
{
    // The grid is reloaded from the archive path given at construction on each call, so it
    // reflects the file as it is now.
    grid()->Load(m_archivePath);
}

GridExport::Outcome TfrmExpRic::write(const QString &path)
{
    // Whatever went wrong, the user is told the file could not be made.
    return ExportReceipts(path, *grid()) ? GridExport::Outcome::Written : GridExport::Outcome::SheetFailed;
}

QString TfrmExpRic::HelpTitle()
{
    return QStringLiteral("Esportazione archivio ricevute in Microsoft Excel.");
}

QString TfrmExpRic::HelpText()
{
    // The steps shared by the export windows are appended after this window's own paragraph.
    return QStringLiteral(
               "Il pulsante Esporta archivio consente di esportare l'archivio annuale delle ricevute in un foglio "
               "di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire "
               "i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).")
           + ExportHelpSteps();
}
