/*
 * Runs the numbering check of one archive each time the program shows the dialog, and lists the
 * result in a ResultPanel. Each line from the check keeps its record number, and choosing a line
 * with a positive number passes that number to the hand-over and accepts the dialog. Notes added
 * after the check's own lines carry record 0, so choosing them does nothing.
 */
#include "gui/receipts/VerificaNumerazione.h"

#include "core/receipts/NumberingCheck.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/ListKit.h"
#include "gui/kit/Messages.h"
#include "gui/receipts/ReceiptTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QShowEvent>

TfrmVerificaNumerazione::TfrmVerificaNumerazione(const AppContext &context, const QString &archivePath,
                                                 const QString &year, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_archivePath(archivePath)
{
    setObjectName(QStringLiteral("frmVerificaNumerazione"));
    setWindowTitle(QStringLiteral(" Verifica numerazione ricevute anno ") + year);
    FormKit::makeFixedDialog(this, 862, 560);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, Qt::black, Qt::white);
    m_results = new ResultPanel(this, QRect(14, 16, 833, 529),
                                {QStringLiteral("Verifica numerazione ") + year,
                                 QStringLiteral("Verifica numerazione ricevute anno ") + year,
                                 QStringLiteral("Stampa eseguita in data [DATE]")});
    m_results->onChosen = [this](const ResultLines::Line &line) {
        if (line.record <= 0 || !m_handOver)
            return;
        m_handOver(line.record);
        accept();
    };
}

void TfrmVerificaNumerazione::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_results->resetFind();
    // The check runs on every show from the program, so reopening the dialog reads the archive
    // again.
    const NumberingCheck::Result result = NumberingCheck::Check(m_archivePath);
    if (!result.ok) {
        // On failure the list is emptied, so lines from an earlier check are not left in view.
        m_results->lines()->setLines({}, false);
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    }
    QList<ResultLines::Line> lines;
    for (const NumberingCheck::Line &line : result.lines)
        lines.append({NumberingCheck::Describe(line), line.record});
    if (lines.isEmpty())
        lines.append({result.scanned == 0 ? ReceiptTexts::kEmptyArchive : ReceiptTexts::kNumberingRegular, 0});
    if (result.cut)
        lines.append({ReceiptTexts::kNumberingCut.arg(result.lines.size()), 0});
    if (result.unnumbered > 0)
        lines.append({ReceiptTexts::kNumberingUnnumbered.arg(result.unnumbered), 0});
    m_results->lines()->setLines(lines, false);
    m_results->list()->setFocus(Qt::OtherFocusReason);
    // Row 0 always exists here, because at least one line was appended when the check gave none.
    m_results->list()->setCurrentIndex(m_results->lines()->index(0));
}
