/*
 * Search dialog over the payer file with ten text filters. It opens on the criteria panel. Cerca
 * turns the filled fields into PayerSearch filters and runs the search. Unless the read failed, it
 * then swaps the criteria panel for the result panel. Double-clicking a result rereads its record
 * and checks that the record still gives the listed line. The card is passed on only when
 * lblMemory names a caller the dialog accepts.
 */
#include "gui/payers/TrovaClienti.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/TextRules.h"
#include "core/payers/PayerSearch.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/ListKit.h"
#include "gui/kit/Messages.h"
#include "gui/payers/PayerTexts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using P = TSchedaPagatore;

constexpr int kWidth = 862;
constexpr int kHeight = 560;
// The criteria panel and the result panel both take this rectangle, so one replaces the other in
// the same place.
const QRect kPanel(14, 16, 833, 529);

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Column 0 sits at x 24 and any other column at 424. Rows are 56 pixels apart starting from y 150,
// so filterPlace(1, 3) gives a 385 by 24 box at (424, 318).
QRect filterPlace(int column, int row)
{
    return QRect(column == 0 ? 24 : 424, 150 + row * 56, 385, 24);
}

// The ten filters, two columns of five; the Enter ring and the tab order
// go down the first column, then the second.
const QList<FieldTable<P>::Field> kFilters = {
    {"txtCliente", &P::Cliente, 50, filterPlace(0, 0), kLeft, FieldInput::Text, 1, 0, FormKit::TextShape::AsTyped,
     "Cognome e nome Pagatore (rigo 1):", "lblCampo01"},
    {"txtComuneRes", &P::ComuneRes, 50, filterPlace(0, 1), kLeft, FieldInput::Text, 2, 0,
     FormKit::TextShape::AsTyped, "Comune di residenza:", "lblCampo02"},
    {"txtPartitaIva", &P::PartitaIva, 11, filterPlace(0, 2), kLeft, FieldInput::Text, 3, 0,
     FormKit::TextShape::AsTyped, "Partita IVA:", "lblCampo03"},
    {"txtCodFisc", &P::CodFisc, 16, filterPlace(0, 3), kLeft, FieldInput::Text, 4, 0, FormKit::TextShape::AsTyped,
     "Codice fiscale:", "lblCampo04"},
    {"txtDocumento", &P::Documento, 120, filterPlace(0, 4), kLeft, FieldInput::Text, 5, 0,
     FormKit::TextShape::AsTyped, "Estremi documento:", "lblCampo05"},
    {"txtOccupazione", &P::CausaleRigo1, 250, filterPlace(1, 0), kLeft, FieldInput::Text, 6, 0,
     FormKit::TextShape::AsTyped, "Causale pagamento (rigo 1):", "lblCampo06"},
    {"txtProdotti", &P::Prodotti, 120, filterPlace(1, 1), kLeft, FieldInput::Text, 7, 0,
     FormKit::TextShape::AsTyped, "Prodotti e servizi di interesse:", "lblCampo07"},
    {"txtZona", &P::Zona, 50, filterPlace(1, 2), kLeft, FieldInput::Text, 8, 0, FormKit::TextShape::AsTyped,
     "Zona di appartenenza:", "lblCampo08"},
    {"txtQuestioni", &P::Questioni, 250, filterPlace(1, 3), kLeft, FieldInput::Text, 9, 0,
     FormKit::TextShape::AsTyped, "Questioni in sospeso:", "lblCampo09"},
    {"txtNote", &P::Note, 250, filterPlace(1, 4), kLeft, FieldInput::Text, 10, 0, FormKit::TextShape::AsTyped,
     "Note:", "lblCampo10"},
};

} // namespace

TfrmTrovaClienti::TfrmTrovaClienti(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_filters(kFilters)
{
    setObjectName(QStringLiteral("frmTrovaClienti"));
    setWindowTitle(PayerTexts::kSearchCaption);
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    FormKit::centreOnOwner(this, nullptr);
    FormKit::setGradient(this, Qt::black, Qt::white);
    buildFilters();
    m_results = new ResultPanel(this, kPanel,
                                {QStringLiteral("RISULTATI DI RICERCA"), QStringLiteral("Riepilogo Pagatori"),
                                 QStringLiteral("Stampa eseguita in data [DATE]")});
    m_results->hide();
    m_results->countLabel()->setText(QStringLiteral("Il presente elenco contiene 0 schede."));
    m_results->onChosen = [this](const ResultLines::Line &line) { lstRecordsDblClick(line.record, line.text); };
}

void TfrmTrovaClienti::buildFilters()
{
    m_panAvvio = new CriteriaPanel(this, kPanel, {}, {});
    m_filters.build({m_panAvvio}, this, nullptr);
    // Continues the tab chain from the Note filter to Annulla and then to Cerca. This relies on
    // Note being the last field in the filters' own order.
    QWidget::setTabOrder(m_filters.widget(&P::Note), m_panAvvio->btnAnnulla);
    QWidget::setTabOrder(m_panAvvio->btnAnnulla, m_panAvvio->btnCerca);
    connect(m_panAvvio->btnCerca, &QPushButton::clicked, this, &TfrmTrovaClienti::btnCercaClick);
}

// The criteria panel's memory label. lstRecordsDblClick reads it to decide whether the chosen card
// is passed on.
QLabel *TfrmTrovaClienti::lblMemory() const
{
    return m_panAvvio->lblMemory;
}

void TfrmTrovaClienti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Unlike the follow-up list, this runs on every show event, spontaneous or not. It does not
    // search again; it only resets the panel's find state and puts the focus on the first filter.
    m_results->resetFind();
    m_filters.widget(&P::Cliente)->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaClienti::closeEvent(QCloseEvent *event)
{
    // Emptying the lines and hiding the wait label keep old results and an old wait notice from
    // showing at the next opening.
    m_results->lines()->setLines({}, false);
    m_panAvvio->lblAttendere->hide();
    QDialog::closeEvent(event);
}

void TfrmTrovaClienti::btnCercaClick()
{
    m_panAvvio->lblAttendere->show();
    const PayerSearch::Filters filters = PayerSearch::FiltersOf(m_filters.read());
    // lblConta shows how many filters are in use, and it is set before the search runs.
    m_panAvvio->lblConta->setText(QString::number(PayerSearch::FilterCount(filters)));
    const PayerSearch::Result found = PayerSearch::Search(PayerFilePath(m_context.folder.path()), filters);
    // On Failed no lines are set and the criteria panel stays in place, so the user can try again
    // with the same filters.
    if (found.outcome == PayerSearch::Result::Failed) {
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    }
    m_results->lines()->setLines(found.lines, true);
    // The count comes from the model's rows after setLines, not from found.lines directly.
    m_results->countLabel()->setText(ListKit::FoundText(m_results->lines()->rowCount()));
    m_panAvvio->hide();
    m_results->show();
    m_results->resetFind();
    m_results->keyField()->setFocus(Qt::OtherFocusReason);
    // A list is never shown as complete when part of the file could not be read.
    if (found.outcome == PayerSearch::Result::Incomplete)
        Messages::Warning(this, PayerTexts::kDamagedFile);
}

void TfrmTrovaClienti::lstRecordsDblClick(qint64 record, const QString &line)
{
    // The line keeps the number of its card: one read, and the card is the
    // one the user chose even when another card gives the same line.
    TSchedaPagatore card;
    switch (PayerSearch::ReadListedCard(PayerFilePath(m_context.folder.path()), record, line, PayerListLine, &card)) {
    case PayerSearch::Reread::Failed:
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    case PayerSearch::Reread::Changed:
        Messages::Warning(this, PayerTexts::kCardChanged);
        return;
    case PayerSearch::Reread::Same:
        break;
    }
    // The trimmed label text names the caller. Only "clienti" or "ricevuta" receive the card; any
    // other value closes the dialog after the checks without passing the card on.
    const QString caller = TextRules::Trim(m_panAvvio->lblMemory->text());
    if (m_handOver && (caller == QLatin1String("clienti") || caller == QLatin1String("ricevuta")))
        m_handOver(card, record);
    close();
}
