/*
 * Dialog that lists the payers marked for follow-up and passes the one double-clicked to a
 * callback the caller supplies. Each show the program asks for reruns the search over the payer
 * file and fills the ResultPanel; closing empties the list. A chosen line is checked against a
 * fresh read of its record before the card is passed on, so a card changed since the listing is
 * never loaded.
 */
#include "gui/payers/Ricontatta.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/TextRules.h"
#include "core/payers/PayerSearch.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/ListKit.h"
#include "gui/kit/Messages.h"
#include "gui/payers/PayerTexts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QShowEvent>

TfrmRicontatta::TfrmRicontatta(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmRicontatta"));
    setWindowTitle(PayerTexts::kRecontactCaption);
    FormKit::makeFixedDialog(this, 862, 560);
    FormKit::centreOnOwner(this, nullptr);
    FormKit::setGradient(this, Qt::black, Qt::white);
    m_results = new ResultPanel(this, QRect(14, 16, 833, 529),
                                {QStringLiteral("Pagatori da ricontattare"),
                                 QStringLiteral("Riepilogo Pagatori da ricontattare"),
                                 QStringLiteral("Stampa eseguita in data [DATE]")});
    // The panel reports a choice with the line's record number and text, and both go into the
    // reread check.
    m_results->onChosen = [this](const ResultLines::Line &line) { lstRecordsDblClick(line.record, line.text); };
    // This list's own order: from the key to the list and the printing, then Trova and Chiudi.
    const QList<QWidget *> tabs = {m_results->keyField(), m_results->list(),
                                   findChild<QWidget *>(QStringLiteral("btnStampa")),
                                   findChild<QWidget *>(QStringLiteral("btnTrova")),
                                   findChild<QWidget *>(QStringLiteral("btnChiudi"))};
    // Chains each widget to the next, so the five entries give four setTabOrder calls. findChild
    // searches the whole child tree, so the buttons are found by name even though they sit inside
    // the ResultPanel.
    for (qsizetype i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs.at(i), tabs.at(i + 1));
}

void TfrmRicontatta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show the program requests reloads the list.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRicontatta::FormShow()
{
    m_results->resetFind();
    const PayerSearch::Result found = PayerSearch::SearchToRecontact(PayerFilePath(m_context.folder.path()));
    m_results->lines()->setLines(found.lines, true);
    m_results->keyField()->setFocus(Qt::OtherFocusReason);
    // A list is never shown as complete when it is not.
    if (found.outcome == PayerSearch::Result::Failed)
        Messages::Error(this, Messages::kArchiveFailure);
    else if (found.outcome == PayerSearch::Result::Incomplete)
        Messages::Warning(this, PayerTexts::kDamagedFile);
}

void TfrmRicontatta::closeEvent(QCloseEvent *event)
{
    // Emptied on close, so each opening shows only the lines of its own fresh search.
    m_results->lines()->setLines({}, false);
    QDialog::closeEvent(event);
}

void TfrmRicontatta::lstRecordsDblClick(qint64 record, const QString &line)
{
    // One read of the card the line came from, checked against the line.
    TSchedaPagatore card;
    switch (PayerSearch::ReadListedCard(PayerFilePath(m_context.folder.path()), record, line, RecontactListLine, &card)) {
    case PayerSearch::Reread::Failed:
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    case PayerSearch::Reread::Changed:
        Messages::Warning(this, PayerTexts::kCardChanged);
        return;
    case PayerSearch::Reread::Same:
        break;
    }
    // With no callback set, the chosen card is still read and checked, and then the dialog only
    // closes.
    if (m_handOver)
        m_handOver(card, record);
    close();
}
