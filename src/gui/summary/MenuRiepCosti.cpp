/*
 * Query window for the income summary. It holds a year, payer and reason filters, and a start and
 * an end day and month, laid on a work-area panel beside a picture. Each show from the program
 * resets the query to the current year with empty filters and no dates. Visualizza passes the
 * entered values to ValidateSummaryPeriod. A refusal shows a message and moves focus to the field
 * to correct. A valid period is copied into hidden labels and handed, with the year's archive
 * path, to a modal TfrmRiepCosti. Closing shows the start form again.
 */
#include "gui/summary/MenuRiepCosti.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/Clock.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/summary/SummaryRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Keyboard.h"
#include "gui/kit/Messages.h"
#include "gui/summary/RiepCosti.h"
#include "gui/summary/SummaryTexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace {

using FormKit::kPanelHeight;
using FormKit::kPanelWidth;

// The fields' column, right of the picture.
constexpr int kLeft = 370;

// The combo boxes hold these names, and the chosen name's text, not its index, is what goes to
// validation.
const QStringList kMonths = {
    QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),     QStringLiteral("Aprile"),
    QStringLiteral("Maggio"),  QStringLiteral("Giugno"),   QStringLiteral("Luglio"),    QStringLiteral("Agosto"),
    QStringLiteral("Settembre"), QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
};

QStringList days()
{
    QStringList all;
    // Every list offers 01 to 31 whatever the month. A day the month lacks surfaces as
    // StartNotADate or EndNotADate from validation.
    for (int day = 1; day <= 31; ++day)
        all.append(QString::number(day).rightJustified(2, QLatin1Char('0')));
    return all;
}

QLabel *addText(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    QLabel *label = FormKit::addLabel(parent, name, text, place);
    label->setWordWrap(true);
    return label;
}

QLineEdit *addField(QWidget *parent, const char *name, const char *captionName, const QString &caption,
                    const QRect &place)
{
    // The caption sits 22 pixels above its field in a 20-pixel label. A field at y 180 gets its
    // caption at y 158–178.
    addText(parent, captionName, caption, QRect(place.left(), place.top() - 22, place.width(), 20));
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    // One trailing colon is dropped, so "Anno:" becomes "Anno".
    field->setAccessibleName(caption.endsWith(QLatin1Char(':')) ? caption.chopped(1) : caption);
    field->setGeometry(place);
    // name + 3 skips the first three characters, so "txtAnno" gives "effAnno". Every name passed
    // must have at least three characters.
    FormKit::addFocusFrame(field, QStringLiteral("eff") + QLatin1String(name + 3));
    return field;
}

// A list to choose from, empty until the user picks a value.
QComboBox *addChoice(QWidget *parent, const char *name, const QStringList &values, const QRect &place)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    list->addItems(values);
    list->setMaxVisibleItems(12);
    // With index -1 nothing is selected, so currentText() is empty until the user picks a value.
    // Validation sees that as a missing day or month.
    list->setCurrentIndex(-1);
    FormKit::installChoiceOnly(list);
    return list;
}

QLabel *addYear(QWidget *parent, const char *name, const QRect &place)
{
    // Shows the year in bold 16 point. Its text is set only by mirrorYear.
    QLabel *year = addText(parent, name, QString(), place);
    QFont big = year->font();
    big.setBold(true);
    big.setPointSize(16);
    year->setFont(big);
    return year;
}

} // namespace

TfrmMenuRiepCosti::TfrmMenuRiepCosti(const AppContext &context)
    : m_context(context)
{
    Formats::Install();
    QWidget *panel = FormKit::makeWorkArea(this, QStringLiteral("frmMenuRiepCosti"), SummaryTexts::kCaption);
    FormKit::setGradient(this, QColor(30, 80, 170), Qt::white);

    auto *imgTitolo = new QLabel(panel);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    imgTitolo->setGeometry(40, 20, kPanelWidth - 80, 96);
    Artwork::show(imgTitolo, Artwork::banner(
        Artwork::Icon::Question, kPanelWidth - 80, 96, QStringLiteral("RIEPILOGO INCASSI"),
        {QStringLiteral("Il riepilogo degli importi incassati in un intervallo di tempo si può visualizzare per "
                        "Pagatore e per tipo di causale."),
         QStringLiteral("Compilare i campi e premere il pulsante Visualizza riepilogo.")}));

    auto *imgRiepilogo = new QLabel(panel);
    imgRiepilogo->setObjectName(QStringLiteral("imgRiepilogo"));
    imgRiepilogo->setGeometry(40, 150, 288, 268);
    imgRiepilogo->setPixmap(Artwork::workAreaIcon(Artwork::WorkArea::Summary, 288, 268));

    const int left = kLeft;
    // The fields span from x 370 to 40 pixels short of the panel's right edge.
    const int width = kPanelWidth - left - 40;
    addText(panel, "lblCampo01",
            QStringLiteral("Indicare l'anno solare di interesse, il Pagatore e la causale di pagamento."),
            QRect(left, 136, width, 20));
    m_txtAnno = addField(panel, "txtAnno", "titAnno", QStringLiteral("Anno:"), QRect(left, 180, 90, 28));
    // This caps the year at four characters and the filter allows only digits. The four-digit rule
    // itself is checked only when Visualizza is pressed.
    m_txtAnno->setMaxLength(4);
    QFont bold = m_txtAnno->font();
    bold.setBold(true);
    m_txtAnno->setFont(bold);
    FormKit::installDigitFilter(m_txtAnno);
    // Every edit of the year is copied at once to the year labels of both period groups.
    connect(m_txtAnno, &QLineEdit::textChanged, this, &TfrmMenuRiepCosti::mirrorYear);
    m_txtEsecutore = addField(panel, "txtEsecutore", "titEsecutore", QStringLiteral("Pagatore (rigo 1):"),
                              QRect(left, 236, width, 28));
    m_txtCCP = addField(panel, "txtCCP", "lblCodFisc", QStringLiteral("Causale pagamento (rigo 1):"),
                        QRect(left, 292, width, 28));
    // The filters are matched as typed, blanks included.
    FormKit::installTextFilter(m_txtEsecutore);
    FormKit::installTextFilter(m_txtCCP);
    addText(panel, "lblCampo02",
            QStringLiteral("Per ottenere il riepilogo di tutti gli importi incassati nell'intervallo di tempo, "
                           "lasciare in bianco i campi di testo soprastanti."),
            QRect(left, 326, width, 40));

    buildPeriod(panel);

    QPushButton *btnEsci = FormKit::addButton(panel, "btnEsci", QStringLiteral("Esci"), QRect(40, kPanelHeight - 64, 160, 40));
    // Both Esci and the Escape key close the window, and closeEvent then shows the start form.
    connect(btnEsci, &QPushButton::clicked, this, &QWidget::close);
    Keyboard::escapeCloses(this);
    QPushButton *btnVisualizza = FormKit::addButton(panel, "btnVisualizza", QStringLiteral("Visualizza riepilogo"),
                                                    QRect(kPanelWidth - 240, kPanelHeight - 64, 200, 40));
    m_lblAttendere = addText(panel, "lblAttendere", QStringLiteral("Caricamento riepilogo in corso. Attendere..."),
                             QRect(220, kPanelHeight - 56, kPanelWidth - 480, 24));
    // The wait notice is centred in the space between Esci and Visualizza.
    m_lblAttendere->setAlignment(Qt::AlignCenter);
    m_lblAttendere->hide();
    // What the summary is asked for, as the summary window reads it.
    for (auto [label, name] : {std::pair{&m_lblDataInizio, "lblDataInizio"}, std::pair{&m_lblDataFine, "lblDataFine"},
                               std::pair{&m_lblFile, "lblFile"}}) {
        *label = addText(this, name, QString(), QRect());
        (*label)->hide();
    }
    // pressed comes before clicked, so the notice is up while the button is still down, before
    // validation and the summary. Every path of btnVisualizzaClick hides it again.
    connect(btnVisualizza, &QPushButton::pressed, m_lblAttendere, &QWidget::show);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);

    // Tab follows the on-screen order and reaches Esci before Visualizza, while the Enter ring
    // below leaves Esci out.
    const QList<QWidget *> order = {m_txtAnno,        m_txtEsecutore,  m_txtCCP,    m_txtGiornoInizio,
                                    m_txtMeseInizio,  m_txtGiornoFine, m_txtMeseFine, btnEsci, btnVisualizza};
    // Chains each widget to the next, so nine widgets need eight calls.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    // Enter walks the fields down to the button; on the button it presses it.
    FormKit::installEnterRing({m_txtAnno, m_txtEsecutore, m_txtCCP, m_txtGiornoInizio, m_txtMeseInizio,
                               m_txtGiornoFine, m_txtMeseFine, btnVisualizza});
}

void TfrmMenuRiepCosti::buildPeriod(QWidget *panel)
{
    addText(panel, "lblCampo03",
            QStringLiteral("Indicare l'intervallo di tempo relativo al periodo da riepilogare in base alla data di "
                           "emissione delle ricevute."),
            QRect(kLeft, 380, kPanelWidth - kLeft - 40, 40));
    // Both period boxes share this layout, 84 pixels high at the given top. The start box runs
    // 430–514 and the end box starts at 524, leaving 10 pixels between them.
    auto group = [panel](const char *name, const QString &title, int top) {
        auto *box = new QGroupBox(title, panel);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(kLeft, top, kPanelWidth - kLeft - 40, 84);
        addText(box, "titGiorno", QStringLiteral("Giorno:"), QRect(16, 34, 56, 24));
        addText(box, "titMese", QStringLiteral("Mese:"), QRect(160, 34, 48, 24));
        return box;
    };
    QGroupBox *start = group("grpDataInizio", QStringLiteral(" Data inizio intervallo: "), 430);
    m_txtGiornoInizio = addChoice(start, "txtGiornoInizio", days(), QRect(72, 32, 70, 28));
    m_txtMeseInizio = addChoice(start, "txtMeseInizio", kMonths, QRect(210, 32, 150, 28));
    // The year is shown in each group, not chosen there, and follows txtAnno through mirrorYear.
    m_lblAnnoInizio = addYear(start, "lblAnnoInizio", QRect(380, 28, 100, 36));
    QGroupBox *end = group("grpDataFine", QStringLiteral(" Data fine intervallo: "), 524);
    m_txtGiornoFine = addChoice(end, "txtGiornoFine", days(), QRect(72, 32, 70, 28));
    m_txtMeseFine = addChoice(end, "txtMeseFine", kMonths, QRect(210, 32, 150, 28));
    m_lblAnnoFine = addYear(end, "lblAnnoFine", QRect(380, 28, 100, 36));
    // Each list says which date it is part of.
    m_txtGiornoInizio->setAccessibleName(QStringLiteral("Giorno di inizio"));
    m_txtMeseInizio->setAccessibleName(QStringLiteral("Mese di inizio"));
    m_txtGiornoFine->setAccessibleName(QStringLiteral("Giorno di fine"));
    m_txtMeseFine->setAccessibleName(QStringLiteral("Mese di fine"));
}

void TfrmMenuRiepCosti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring after minimising keeps the query as the user left it.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMenuRiepCosti::FormShow()
{
    // The filters and all four date lists are cleared, while the year is refilled with the current
    // one.
    m_txtEsecutore->clear();
    m_txtCCP->clear();
    for (QComboBox *list : {m_txtGiornoInizio, m_txtMeseInizio, m_txtGiornoFine, m_txtMeseFine})
        list->setCurrentIndex(-1);
    // Pads to four digits, so year 999 gives "0999". Longer text is not cut, because truncation is
    // left off.
    m_txtAnno->setText(QString::number(Clock::today().year()).rightJustified(4, QLatin1Char('0')));
    // Called directly so the labels match the year without relying on textChanged.
    mirrorYear();
    m_lblAttendere->hide();
    // Focus starts on the payer, since the year is already filled in.
    m_txtEsecutore->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRiepCosti::mirrorYear()
{
    // The labels show the year trimmed.
    const QString year = TextRules::Trim(m_txtAnno->text());
    m_lblAnnoInizio->setText(year);
    m_lblAnnoFine->setText(year);
}

void TfrmMenuRiepCosti::btnVisualizzaClick()
{
    // The year and the four lists' texts go in as they are, and the outcome names the first
    // problem found.
    const Summary::Period period =
        ValidateSummaryPeriod({m_txtAnno->text(), m_txtGiornoInizio->currentText(), m_txtMeseInizio->currentText(),
                               m_txtGiornoFine->currentText(), m_txtMeseFine->currentText()});
    // Every refusal hides the wait notice, shows either a warning or a plain message, and moves
    // focus only when a field is given.
    auto refuse = [this](const QString &text, QWidget *focus, bool warning) {
        m_lblAttendere->hide();
        if (warning)
            Messages::Warning(this, text);
        else
            Messages::Plain(this, text);
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    };
    switch (period.outcome) {
    // Missing or malformed values warn and point at their field. Dates that do not exist, or an
    // end before the start, get plain messages.
    case Summary::Period::YearNotFourDigits:
        return refuse(SummaryTexts::kYearNeedsFourDigits, m_txtAnno, true);
    case Summary::Period::NoStartDay:
        return refuse(SummaryTexts::kNoStartDay, m_txtGiornoInizio, true);
    case Summary::Period::NoStartMonth:
        return refuse(SummaryTexts::kNoStartMonth, m_txtMeseInizio, true);
    case Summary::Period::NoEndDay:
        return refuse(SummaryTexts::kNoEndDay, m_txtGiornoFine, true);
    case Summary::Period::NoEndMonth:
        return refuse(SummaryTexts::kNoEndMonth, m_txtMeseFine, true);
    case Summary::Period::StartNotADate:
        return refuse(SummaryTexts::NotADate(period.start, true), m_txtGiornoInizio, false);
    case Summary::Period::EndNotADate:
        return refuse(SummaryTexts::NotADate(period.end, false), m_txtGiornoFine, false);
    case Summary::Period::EndBeforeStart:
        // No field is given here, so focus stays where it was.
        return refuse(SummaryTexts::EndBeforeStart(period.start, period.end), nullptr, false);
    case Summary::Period::Valid:
        break;
    }
    // The hidden labels keep the accepted period and the archive file, and the summary is filled
    // from them below.
    m_lblDataInizio->setText(period.start);
    m_lblDataFine->setText(period.end);
    // The archive path comes from the context folder and the trimmed year.
    m_lblFile->setText(ReceiptArchivePath(m_context.folder.path(), TextRules::Trim(m_txtAnno->text())));
    // The setup hands the summary its archive path and the query. Payer and reason are passed
    // untrimmed, as typed.
    FormKit::openModal(std::make_unique<TfrmRiepCosti>(m_context, this), [&](TfrmRiepCosti &summary) {
        summary.lblFile()->setText(m_lblFile->text());
        summary.setQuery(m_txtEsecutore->text(), m_txtCCP->text(), m_lblDataInizio->text(), m_lblDataFine->text());
    });
    // Reached once openModal returns, and hides the notice shown when the button was pressed.
    m_lblAttendere->hide();
}

void TfrmMenuRiepCosti::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closing this window brings the start form back.
    m_context.forms->frmAvvio->show();
}
