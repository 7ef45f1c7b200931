/*
 * Modal window of the income summary. The caller sets the archive path in lblFile and the query
 * through setQuery. On each show from the program it selects the matching receipts, lists them
 * under a quick find, and shows the payer, the period and the total. Messages after the list
 * report a failed, stopped or damaged read and any unreadable receipts. Stampa prints the listed
 * lines followed by the period and the total. Closing empties the list.
 */
#include "gui/summary/RiepCosti.h"

#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/summary/SummaryRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Guida.h"
#include "gui/kit/ListKit.h"
#include "gui/kit/Messages.h"
#include "gui/kit/PictureButton.h"
#include "gui/summary/SummaryTexts.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>

namespace {

using FormKit::kPanelWidth;

const QColor kMaroon(128, 0, 0);

// The last key of the quick find outlives the window: the next summary
// goes on from where this one left off.
QString &lastKey()
{
    // A function-local static is made on first use and shared by every summary window. Its address
    // goes to the find field, so each new window starts from the last key.
    static QString key;
    return key;
}

using FormKit::addButton;

QLabel *addText(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    return FormKit::addLabel(parent, name, text, place);
}

QLabel *addValue(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    // Values are set in bold maroon to stand apart from their plain captions.
    QLabel *value = addText(parent, name, text, place);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    QPalette palette = value->palette();
    palette.setColor(QPalette::WindowText, kMaroon);
    value->setPalette(palette);
    return value;
}

} // namespace

TfrmRiepCosti::TfrmRiepCosti(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    Formats::Install();
    QWidget *panel = FormKit::makeWorkArea(this, QStringLiteral("frmRiepCosti"), SummaryTexts::kCaption);
    FormKit::setGradient(this, QColor(30, 80, 170), Qt::white);
    const int inner = kPanelWidth - 40;

    auto *imgLogo = new QLabel(panel);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(20, 14, inner, 60);
    Artwork::show(imgLogo, Artwork::banner(Artwork::Icon::Question, inner, 60, QStringLiteral("Riepilogo Incassi"), {}));

    addText(panel, "lblTipologia", QStringLiteral("Pagatore selezionato:"), QRect(20, 84, 170, 22));
    m_titTipologia = addValue(panel, "titTipologia", QStringLiteral("- - -"), QRect(190, 84, 700, 22));
    auto *imgGuida = new PictureButton(QStringLiteral("imgGuida"), Artwork::icon(Artwork::Icon::Question, 29, 28),
                                       panel);
    // The 29-pixel icon is placed so that it ends exactly at the inner right edge, 20 + inner.
    imgGuida->move(20 + inner - 29, 80);
    imgGuida->setAccessibleName(QStringLiteral("Guida"));
    // F1 presses the help button as well as a click.
    imgGuida->setKey(QKeySequence(Qt::Key_F1));
    connect(imgGuida, &PictureButton::clicked, this,
            [this] { ShowHelp(m_context, this, SummaryTexts::kHelpTitle, HelpText()); });

    addText(panel, "lblRigo01",
            QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
                           "premere il pulsante Trova."),
            QRect(20, 112, inner, 20));
    addText(panel, "lblRigo02",
            QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di "
                           "nuovo clic su Trova."),
            QRect(20, 132, inner, 20));

    m_lines = new ResultLines(this);
    // The find field and the list share m_lines, and lastKey() gives the find its key from the
    // previous summary.
    const ListKit::FindAndList find = ListKit::addFindAndList(panel, QRect(20, 156, inner, 430), m_lines, &lastKey());
    m_txtTrova = find.txtTrova;
    m_list = find.list;

    addText(panel, "infIntervallo", QStringLiteral("Intervallo selezionato:"), QRect(20, 596, 200, 22));
    m_lblIntervallo = addValue(panel, "lblIntervallo", QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"),
                               QRect(220, 596, 400, 22));
    addText(panel, "infTotKmPercorsi", QStringLiteral("Totale importi incassati:"), QRect(20, 622, 200, 22));
    m_lblTotCosti = addValue(panel, "lblTotCosti", QStringLiteral("0,00"), QRect(220, 622, 200, 22));
    // Right-aligned so the decimals of the total line up at the label's end.
    m_lblTotCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *btnStampa = addButton(panel, "btnStampa", QStringLiteral("Stampa riepilogo"),
                                QRect(kPanelWidth - 360, 636, 160, 36));
    auto *btnEsci = addButton(panel, "btnEsci", QStringLiteral("Esci"), QRect(kPanelWidth - 180, 636, 160, 36));
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepCosti::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::close);

    // From the list, Tab goes to Stampa and then to Esci.
    setTabOrder(m_list, btnStampa);
    setTabOrder(btnStampa, btnEsci);

    // These are hidden holders. lblConta keeps how many of payer and reason are filled in, and
    // lblFile keeps the archive path the caller sets before showing.
    m_lblConta = addText(this, "lblConta", QStringLiteral("0"), QRect());
    m_lblConta->hide();
    m_lblFile = addText(this, "lblFile", QString(), QRect());
    m_lblFile->hide();
}

void TfrmRiepCosti::setQuery(const QString &payer, const QString &reason, const QString &start, const QString &end)
{
    // Only stores the query. It is read at the next show from the program, so it must be called
    // before the window is shown.
    m_payer = payer;
    m_reason = reason;
    m_start = start;
    m_end = end;
}

void TfrmRiepCosti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring after minimising shows the same summary again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRiepCosti::FormShow()
{
    const QString payer = TextRules::Trim(m_payer);
    // A blank payer is shown as "- - -".
    m_titTipologia->setText(payer.isEmpty() ? QStringLiteral("- - -") : payer);
    // Counts the filters given, 0 to 2, so a payer filled in with a blank reason gives 1.
    m_lblConta->setText(QString::number(int(!payer.isEmpty()) + int(!TextRules::Trim(m_reason).isEmpty())));
    Summary::Selection selection =
        SelectReceiptsForSummary(m_lblFile->text(), m_payer, m_reason, m_start, m_end);
    // The lines are moved into the list, and selection.lines is not read after this.
    m_lines->setLines(std::move(selection.lines), false);
    m_lblIntervallo->setText(SummaryTexts::Period(m_start, m_end));
    m_lblTotCosti->setText(FormatSummaryTotal(selection.total));
    m_txtTrova->setFocus(Qt::OtherFocusReason);

    // The total is always that of the lines shown; what was left out is said.
    switch (selection.outcome) {
    // On a failed read the list and total still show whatever came back. After the error the
    // unreadable count is not reported.
    case ListScan::Failed:
        Messages::Error(this, SummaryTexts::kArchiveNotAccessible);
        return;
    // Interrupted and damaged reads warn and then fall through to the unreadable count, so two
    // warnings can follow one another.
    case ListScan::Interrupted:
        Messages::Warning(this, SummaryTexts::kReadStopped);
        break;
    case ListScan::Incomplete:
        Messages::Warning(this, SummaryTexts::kDamagedEnd);
        break;
    case ListScan::Complete:
        break;
    }
    if (selection.unreadable > 0)
        Messages::Warning(this, SummaryTexts::Unreadable(selection.unreadable));
}

void TfrmRiepCosti::closeEvent(QCloseEvent *event)
{
    // The next show fills the list anew from the archive.
    m_lines->setLines({}, false);
    QDialog::closeEvent(event);
}

void TfrmRiepCosti::btnStampaClick()
{
    // An empty list is refused before the user is asked anything.
    if (m_lines->rowCount() == 0) {
        Messages::Warning(this, SummaryTexts::kNothingToPrint);
        return;
    }
    if (!Messages::Ask(this, SummaryTexts::kPrintAsk))
        return;
    // The printed text is the list's lines as shown, then a dashed rule, the period and the total,
    // taken trimmed from their labels.
    QStringList printed = m_lines->texts();
    printed.append(QStringLiteral("- - - - - - - - - - - - - - - -"));
    printed.append(QStringLiteral("INTERVALLO SELEZIONATO:    ") + TextRules::Trim(m_lblIntervallo->text()));
    printed.append(QStringLiteral("TOTALE IMPORTI INCASSATI:  \u20AC ") + TextRules::Trim(m_lblTotCosti->text()));
    ListKit::printLines(this, SummaryTexts::kPrintTitle, printed, SummaryTexts::kPrintFooter);
}
