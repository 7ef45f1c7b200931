/*
 * Window that loads the whole payer file into a PayerGridModel and exports it through the shared
 * ExportWindow flow. FormShow loads the grid. When the load is not complete, it queues reportLoad
 * so the message appears once the window is on screen. refusal lets the export run only for a
 * complete file, or for one whose last card is partial. In that case exportDone replaces the usual
 * closing question with one that counts the whole cards. Read failures met later while the grid
 * paints arrive through a queued signal. Like a failed load, they are shown at most once for each
 * showing.
 */
#include "gui/payers/ExpClienti.h"

#include "core/archive/ArchiveFiles.h"
#include "core/payers/PayerExport.h"
#include "core/payers/PayerGridModel.h"
#include "gui/kit/Messages.h"

namespace {

// A grid that is not the whole file is never written out as if it were.
const QString kExportRefused = QStringLiteral(
    "Attenzione: l'archivio dei Pagatori non è stato letto per intero, quindi la griglia non contiene tutte le "
    "schede.\n\r\n\rL'esportazione non è stata eseguita.");
// %1 takes the leftover byte count and %2 the number of whole cards. For example, 3 complete cards
// followed by 40 stray bytes give a message saying 40 byte and 3 schede.
QString partialRecordNote(qint64 bytes, qint64 cards)
{
    return QStringLiteral("Attenzione: l'archivio dei Pagatori termina con una scheda incompleta (%1 byte), che non "
                          "è mostrata nella griglia e non sarà esportata.\n\r\n\rSchede complete mostrate: %2. "
                          "Salvando una nuova scheda il file viene riparato.")
        .arg(bytes)
        .arg(cards);
}
// The outcome of an export that left the partial card out, and the question.
QString partialExportDone(qint64 cards)
{
    return QStringLiteral("Le %1 schede complete dell'archivio sono state esportate con successo.\r\n\r\n"
                          "L'ultima scheda dell'archivio è incompleta e non è stata esportata: salvando una nuova "
                          "scheda il file viene riparato.\r\n\r\nSi vuole aprire il file di Excel?")
        .arg(cards);
}

// Gathers the window layout for ExportWindow. The widths are taken from PayerExport::GridColumns
// in that list's order, so a column added there gets its width here without any change to this
// code.
ExportLook look()
{
    QList<int> widths;
    for (const PayerExport::GridColumn &column : PayerExport::GridColumns())
        widths.append(column.width);
    return {"frmExpClienti",
            QStringLiteral(" Esporta archivio Pagatori in Microsoft Excel"),
            false,
            QRect(12, 13, 837, 533),
            QRect(8, 8, 821, 65),
            Qt::white,
            QRect(5, 5, 505, 55),
            QRect(560, 12, 60, 42),
            QRect(626, 7, 49, 50),
            QRect(700, 10, 44, 44),
            QRect(765, 10, 44, 44),
            QRect(8, 81, 821, 409),
            QRect(8, 498, 821, 32),
            12,
            QStringLiteral("Pagatori.xls"),
            widths,
            TfrmExpClienti::HelpTitle(),
            TfrmExpClienti::HelpText()};
}

} // namespace

// The model is created here and handed to ExportWindow, which holds it as m_records. grid() casts
// it back to PayerGridModel.
TfrmExpClienti::TfrmExpClienti(const AppContext &context, QWidget *parent)
    : ExportWindow(context, look(), new PayerGridModel, parent)
{
    // The model finds a failure while the view paints; the box waits until it is done.
    connect(m_records, &RecordGridModel::readFailed, this, &TfrmExpClienti::reportReadFailure, Qt::QueuedConnection);
}

PayerGridModel *TfrmExpClienti::grid() const
{
    // The static_cast holds only because the constructor always passes a PayerGridModel as
    // m_records.
    return static_cast<PayerGridModel *>(m_records);
}

void TfrmExpClienti::FormShow()
{
    // Cleared before each load, so a failure met during this showing is reported even if one was
    // already reported in an earlier showing.
    m_readFailureShown = false;
    grid()->Load(PayerFilePath(m_context.folder.path()));
    // Told once the window is on the screen, over the grid it concerns.
    if (grid()->loaded() != PayerExport::Loaded::Complete)
        QMetaObject::invokeMethod(this, &TfrmExpClienti::reportLoad, Qt::QueuedConnection);
}

// Reads the load state again when the queued call runs. NotOpened and ReadFailed go through
// reportReadFailure, so they share its once-only flag with the failures signalled at paint time.
void TfrmExpClienti::reportLoad()
{
    switch (grid()->loaded()) {
    case PayerExport::Loaded::Complete:
        return;
    case PayerExport::Loaded::NotOpened:
    case PayerExport::Loaded::ReadFailed:
        reportReadFailure();
        return;
    case PayerExport::Loaded::PartialRecord:
        Messages::Warning(this, partialRecordNote(grid()->trailingBytes(), grid()->recordCount()));
        return;
    }
}

void TfrmExpClienti::reportReadFailure()
{
    if (m_readFailureShown)
        return;
    // Set before the box is shown, so any further failure signal during this showing is ignored.
    m_readFailureShown = true;
    Messages::Error(this, Messages::kArchiveFailure);
}

QString TfrmExpClienti::refusal() const
{
    // A partial card at the end is not a card: the whole ones go out.
    const PayerExport::Loaded loaded = grid()->loaded();
    // An empty string means the export may go ahead. NotOpened and ReadFailed give kExportRefused,
    // so the grid is not written at all.
    return loaded == PayerExport::Loaded::Complete || loaded == PayerExport::Loaded::PartialRecord ? QString()
                                                                                                   : kExportRefused;
}

GridExport::Outcome TfrmExpClienti::write(const QString &path)
{
    return ExportPayers(path, *grid());
}

QString TfrmExpClienti::exportDone() const
{
    // Only a PartialRecord load changes the closing text. Every other load that got this far keeps
    // the base message.
    return grid()->loaded() == PayerExport::Loaded::PartialRecord ? partialExportDone(grid()->recordCount())
                                                                  : ExportWindow::exportDone();
}

QString TfrmExpClienti::HelpTitle()
{
    return QStringLiteral("Esportazione archivio Pagatori in Microsoft Excel.");
}

QString TfrmExpClienti::HelpText()
{
    // The shared instructions from ExportHelpSteps follow this introduction.
    return QStringLiteral(
               "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i Pagatori in un "
               "foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di "
               "gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).")
           + ExportHelpSteps();
}
