/*
 * Searches one archive path for receipts by six text criteria and passes a chosen receipt back to
 * its caller. The criteria are read through a FieldTable into ReceiptSearch::Criteria, and the
 * search's lines fill a result panel that shares the criteria panel's rectangle. A search that
 * reads the archive hides the criteria panel and shows the results. A failed or interrupted scan
 * leaves the criteria in view with an error. Choosing a line re-reads its record and checks that
 * it still gives the listed text. Only then does it call the hand-over, when one is set and the
 * caller tag reads "ricevuta", and then closes.
 */
#include "gui/receipts/TrovaRic.h"

#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/receipts/ReceiptSearch.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/ListKit.h"
#include "gui/kit/Messages.h"
#include "gui/receipts/ReceiptTexts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace {

using R = TSchedaRicevuta;

constexpr int kWidth = 862;
constexpr int kHeight = 560;
const QRect kPanel(14, 16, 833, 529);
const QRect kStrip(560, 130, 249, 316);

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

QRect criterionPlace(int row)
{
    // Row 0 sits at y 150 and each row is 50 lower, so row 5 sits at y 400 and ends at 424.
    return QRect(24, 150 + row * 50, 500, 24);
}

// The six criteria down one column; Enter goes round them in this order.
const QList<FieldTable<R>::Field> kCriteria = {
    {"txtNumRic", &R::NumRic, 30, criterionPlace(0), kLeft, FieldInput::Text, 1, 0, FormKit::TextShape::AsTyped,
     "Ricevuta n."},
    {"txtData", &R::Data, 10, criterionPlace(1), kLeft, FieldInput::Text, 2, 0, FormKit::TextShape::AsTyped,
     "Data emissione (gg/mm/aaaa):"},
    {"txtPagatore01", &R::Pagatore01, 250, criterionPlace(2), kLeft, FieldInput::Text, 3, 0,
     FormKit::TextShape::AsTyped, "Pagatore (rigo 1):"},
    {"txtPagatore02", &R::Pagatore02, 250, criterionPlace(3), kLeft, FieldInput::Text, 4, 0,
     FormKit::TextShape::AsTyped, "Pagatore (rigo 2):"},
    {"txtCausale01", &R::Causale01, 250, criterionPlace(4), kLeft, FieldInput::Text, 5, 0,
     FormKit::TextShape::AsTyped, "Causale (rigo 1):"},
    {"txtCausale02", &R::Causale02, 250, criterionPlace(5), kLeft, FieldInput::Text, 6, 0,
     FormKit::TextShape::AsTyped, "Causale (rigo 2):"},
};

// A strip of blank receipt forms, one under the other.
QPixmap blankForms(const QSize &size)
{
    QPixmap strip(size);
    strip.fill(QColor(240, 240, 240));
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const int forms = 3;
    // Three forms with 8-pixel gaps above, between and below them. For the 316-pixel strip that
    // gives (316 − 32) / 3 = 94 pixels per form.
    const int height = (size.height() - 8 * (forms + 1)) / forms;
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(8);
    painter.setFont(font);
    for (int i = 0; i < forms; ++i) {
        // Each form is shifted 6 pixels further right and made 12 pixels narrower, so the
        // staggered stack fits. At width 249 a form is 221 wide, and the third starts at x 20 and
        // ends before 241.
        const QRect form(8 + i * 6, 8 + i * (height + 8), size.width() - 16 - 12, height);
        painter.setPen(QColor(150, 150, 170));
        painter.setBrush(Qt::white);
        painter.drawRect(form);
        painter.setPen(QColor(30, 60, 140));
        painter.drawText(form.adjusted(10, 6, -10, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("RICEVUTA N."));
        painter.drawText(form.adjusted(10, 6, -10, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("\u20AC"));
        painter.setPen(QPen(QColor(190, 190, 205), 1, Qt::DotLine));
        // The dotted writing lines start 30 pixels under the form's top, are spaced 14 pixels
        // apart, and stop at least 8 pixels above its bottom.
        for (int y = form.top() + 30; y < form.bottom() - 8; y += 14)
            painter.drawLine(form.left() + 10, y, form.right() - 10, y);
    }
    return strip;
}

} // namespace

TfrmTrovaRic::TfrmTrovaRic(const AppContext &context, const QString &archive, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_archive(archive)
    , m_criteria(kCriteria)
{
    Formats::Install();
    setObjectName(QStringLiteral("frmTrovaRic"));
    setWindowTitle(ReceiptTexts::kSearchCaption);
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    FormKit::centreOnOwner(this, nullptr);
    FormKit::setGradient(this, Qt::black, Qt::white);

    // The strip is drawn at exactly kStrip's size, 249 by 316, for the place the panel gives it.
    m_panAvvio = new CriteriaPanel(this, kPanel, blankForms(kStrip.size()), kStrip);
    m_criteria.build({m_panAvvio}, this, nullptr);
    // After the last criterion, Tab goes to Annulla and then to Cerca.
    QWidget::setTabOrder(m_criteria.widget(&R::Causale02), m_panAvvio->btnAnnulla);
    QWidget::setTabOrder(m_panAvvio->btnAnnulla, m_panAvvio->btnCerca);
    connect(m_panAvvio->btnCerca, &QPushButton::clicked, this, &TfrmTrovaRic::btnCercaClick);

    // The results use the same rectangle as the criteria panel and start hidden. btnCercaClick
    // swaps one for the other.
    m_results = new ResultPanel(this, kPanel,
                                {QStringLiteral("RISULTATI DI RICERCA"), ReceiptTexts::kSearchPrintTitle,
                                 QStringLiteral("Stampa eseguita in data [DATE]")});
    m_results->hide();
    m_results->countLabel()->setText(QStringLiteral("Il presente elenco contiene 0 schede."));
    // A chosen line carries its record number and its text, and both are needed for the re-read.
    m_results->onChosen = [this](const ResultLines::Line &line) { lstRecordsDblClick(line.record, line.text); };
}

QLabel *TfrmTrovaRic::lblMemory() const
{
    return m_panAvvio->lblMemory;
}

void TfrmTrovaRic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show coming from the program resets the find and the focus. A spontaneous one, such
    // as a restore by the window system, leaves them as they were.
    if (event->spontaneous())
        return;
    m_results->resetFind();
    // A row is selected only when one exists, because index(0) on an empty list is invalid.
    if (m_results->lines()->rowCount() > 0)
        m_results->list()->setCurrentIndex(m_results->lines()->index(0));
    m_criteria.widget(&R::NumRic)->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaRic::closeEvent(QCloseEvent *event)
{
    // Emptying the lines on close keeps a later showing from displaying old results.
    m_results->lines()->setLines({}, false);
    m_panAvvio->lblAttendere->hide();
    QDialog::closeEvent(event);
}

void TfrmTrovaRic::btnCercaClick()
{
    // The search runs synchronously in this call. The wait notice stays up after a successful
    // search and is hidden again only on failure here or on close.
    m_panAvvio->lblAttendere->show();
    const ReceiptSearch::Criteria criteria = ReceiptSearch::CriteriaOf(m_criteria.read());
    // lblConta is set to the number of criteria filled in, as counted by ReceiptSearch.
    m_panAvvio->lblConta->setText(QString::number(ReceiptSearch::CriterionCount(criteria)));
    ListScan found = ReceiptSearch::Search(m_archive, criteria);
    // A list is never shown as complete when part of the archive could not be read.
    if (found.outcome == ListScan::Failed || found.outcome == ListScan::Interrupted) {
        m_panAvvio->lblAttendere->hide();
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    }
    // found.lines is moved into the list, and only found.outcome is read after this.
    m_results->lines()->setLines(std::move(found.lines), false);
    m_results->countLabel()->setText(ListKit::FoundText(m_results->lines()->rowCount()));
    m_panAvvio->hide();
    m_results->show();
    m_results->resetFind();
    m_results->keyField()->setFocus(Qt::OtherFocusReason);
    // An incomplete scan still shows what was found, and the warning then appears over the list.
    if (found.outcome == ListScan::Incomplete)
        Messages::Warning(this, ReceiptTexts::kDamagedArchive);
}

void TfrmTrovaRic::lstRecordsDblClick(qint64 record, const QString &line)
{
    // The line keeps the number of its receipt: one read, and the editor gets
    // the receipt the user chose, and saves to its place, even when another
    // receipt gives the same line.
    TSchedaRicevuta receipt;
    switch (ReadListedRecord(m_archive, record, line, ReceiptListLine, &receipt)) {
    case Reread::Failed:
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    // A record that no longer gives the listed line is not handed over, and the dialog stays open
    // so the user can search again.
    case Reread::Changed:
        Messages::Warning(this, ReceiptTexts::kReceiptChanged);
        return;
    case Reread::Same:
        break;
    }
    // Without a hand-over, or with any other caller tag, the receipt is read but a Same result
    // only closes the dialog.
    if (m_handOver && TextRules::Trim(lblMemory()->text()) == QLatin1String("ricevuta"))
        m_handOver(receipt, record);
    close();
}
