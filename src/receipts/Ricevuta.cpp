/*
 * Runs the receipt entry window. It builds a sheet of line edits and labels and maps each of them
 * to a TSchedaRicevuta field through m_bindings. From there the user can create, duplicate, save
 * and step through the records of the archive whose path is kept in the hidden lblFile label. The
 * position shown in lblPosizione is the shared state: empty means the receipt is not yet in the
 * archive, so Save appends it, and a number means Save overwrites that record. Each archive action
 * opens the archive, does one thing and closes it again. The receiver lines are read from the
 * settings file when the window is shown and written back when it closes.
 */
#include "receipts/Ricevuta.h"

#include "archive/ArchiveFiles.h"
#include "archive/TextRules.h"
#include "receipts/AnteprimaRic.h"
#include "receipts/ExpRic.h"
#include "receipts/Logo.h"
#include "receipts/Numerazione.h"
#include "receipts/ReceiptRules.h"
#include "receipts/StampaRic.h"
#include "shell/Artwork.h"
#include "shell/Clock.h"
#include "shell/FormKit.h"
#include "shell/Formats.h"
#include "shell/Guida.h"
#include "shell/Messages.h"
#include "shell/PictureButton.h"
#include "shell/Profile.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

// Panel size; the status label is placed along the panel's bottom edge with these values.
constexpr int kPanelWidth = 995;
constexpr int kPanelHeight = 692;

// Shown for any failure to open, count, read or write the archive, either as a warning or as an
// error depending on the caller.
const QString kArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella di installazione del programma.");
const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna ricevuta.");

// A bound control is either a line edit or a label. Anything that is not a QLineEdit is treated as
// a QLabel, so the bindings must hold only these two types.
QString textOf(const QWidget *control)
{
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    return static_cast<const QLabel *>(control)->text();
}

void setTextOf(QWidget *control, const QString &text)
{
    if (auto *field = qobject_cast<QLineEdit *>(control))
        field->setText(text);
    else
        static_cast<QLabel *>(control)->setText(text);
}

// Draws a thin black line on the sheet: a frame whose filled background uses the black palette.
QFrame *addRule(QWidget *sheet, const QRect &place)
{
    auto *rule = new QFrame(sheet);
    rule->setGeometry(place);
    rule->setAutoFillBackground(true);
    rule->setPalette(QPalette(Qt::black));
    return rule;
}


// Opens the archive just long enough to count it.
std::optional<qint64> countOf(const QString &path)
{
    ReceiptArchive archive(path);
    qint64 count = 0;
    // Count runs only if Open succeeded, and Close is called either way. Any failure gives
    // nullopt, while an empty archive gives a real count of 0.
    const bool counted = archive.Open() && archive.Count(&count);
    archive.Close();
    return counted ? std::optional<qint64>(count) : std::nullopt;
}

} // namespace

TfrmRicevuta::TfrmRicevuta(const AppContext &context)
    : m_context(context)
{
    Formats::Install();
    m_panel = FormKit::makeWorkArea(this, QStringLiteral("frmRicevuta"), QStringLiteral(" Quorvane"));
    FormKit::setGradient(this, QColor(120, 140, 170), QColor(220, 228, 240));
    FormKit::setGradient(m_panel, QColor(150, 165, 190), QColor(225, 230, 240));

    // The status bar at the bottom of the panel; buildToolbar later routes hover texts into it.
    m_panInfo = new QLabel(QStringLiteral("Pronto per archiviare una nuova ricevuta..."), m_panel);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setGeometry(0, kPanelHeight - 26, kPanelWidth, 26);
    m_panInfo->setAutoFillBackground(true);
    m_panInfo->setPalette(QPalette(QColor(30, 70, 160)));
    m_panInfo->setStyleSheet(QStringLiteral("color: white; padding-left: 8px;"));

    // The shadow sits 6 pixels right of and below the sheet. It is created first, so the sheet
    // sibling made after it is drawn on top.
    auto *shadow = FormKit::addBox(m_panel, "shpOmbra", QRect(114, 104, 778, 473), QColor(60, 60, 70));
    auto *sheet = FormKit::addBox(m_panel, "shpFoglio", QRect(108, 98, 778, 473), Qt::white);
    // This assignment replaces the list, so it must come before buildSheet and buildToolbar, which
    // both append to it.
    m_hoverBackground = {this, m_panel, shadow, sheet};
    buildSheet(sheet);
    buildToolbar();

    // These hidden labels hold state rather than display anything: lblFile keeps the archive path,
    // lblInizio the numbering start, and txtIntero the whole amount that is saved with the record.
    m_lblFile = new QLabel(this);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    m_lblFile->hide();
    m_lblInizio = new QLabel(QStringLiteral("1"), this);
    m_lblInizio->setObjectName(QStringLiteral("lblInizio"));
    m_lblInizio->hide();
    m_txtIntero = new QLabel(this);
    m_txtIntero->setObjectName(QStringLiteral("txtIntero"));
    m_txtIntero->hide();

    // Built after buildSheet, because findChild needs the fields to exist and m_txtImpLettere and
    // m_txtCentLettere are created there. fields() and loadFields both walk this list.
    m_bindings = {
        {&TSchedaRicevuta::NumRic, findChild<QLineEdit *>(QStringLiteral("txtNumRic"))},
        {&TSchedaRicevuta::Data, findChild<QLineEdit *>(QStringLiteral("txtData"))},
        {&TSchedaRicevuta::Importo, findChild<QLineEdit *>(QStringLiteral("txtImporto"))},
        {&TSchedaRicevuta::Cents, findChild<QLineEdit *>(QStringLiteral("txtCents"))},
        {&TSchedaRicevuta::ImpLettere, m_txtImpLettere},
        {&TSchedaRicevuta::CentLettere, m_txtCentLettere},
        {&TSchedaRicevuta::Intero, m_txtIntero},
        {&TSchedaRicevuta::Ricevente01, findChild<QLineEdit *>(QStringLiteral("txtRicevente01"))},
        {&TSchedaRicevuta::Ricevente02, findChild<QLineEdit *>(QStringLiteral("txtRicevente02"))},
        {&TSchedaRicevuta::Ricevente03, findChild<QLineEdit *>(QStringLiteral("txtRicevente03"))},
        {&TSchedaRicevuta::Ricevente04, findChild<QLineEdit *>(QStringLiteral("txtRicevente04"))},
        {&TSchedaRicevuta::Pagatore01, findChild<QLineEdit *>(QStringLiteral("txtPagatore01"))},
        {&TSchedaRicevuta::Pagatore02, findChild<QLineEdit *>(QStringLiteral("txtPagatore02"))},
        {&TSchedaRicevuta::Causale01, findChild<QLineEdit *>(QStringLiteral("txtCausale01"))},
        {&TSchedaRicevuta::Causale02, findChild<QLineEdit *>(QStringLiteral("txtCausale02"))},
    };

    // Enter moves through the fields in this order, and Tab follows the same chain; the receiver
    // lines come last.
    const char *ring[] = {"txtNumRic",   "txtData",     "txtPagatore01",  "txtPagatore02",
                          "txtCausale01", "txtCausale02", "txtImporto",     "txtCents",
                          "txtRicevente01", "txtRicevente02", "txtRicevente03", "txtRicevente04"};
    QList<QWidget *> enterRing;
    for (const char *name : ring)
        enterRing.append(findChild<QLineEdit *>(QLatin1String(name)));
    FormKit::installEnterRing(enterRing);
    // Links each field to the next one. Twelve fields give eleven tab links, and the last field
    // does not wrap back to the first.
    for (qsizetype i = 0; i + 1 < enterRing.size(); ++i)
        setTabOrder(enterRing.at(i), enterRing.at(i + 1));
}

QLineEdit *TfrmRicevuta::addField(QWidget *parent, const char *name, int maxLength, const QRect &place,
                                  Qt::Alignment alignment)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(maxLength);
    field->setGeometry(place);
    field->setAlignment(alignment);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(240, 248, 255); }"));
    // The focus frame's name replaces the first three characters of the field name with "eff", so
    // "txtData" gives "effData". This means name must be at least three characters long.
    FormKit::addFocusFrame(field, QStringLiteral("eff") + QLatin1String(name + 3));
    return field;
}

QLabel *TfrmRicevuta::addPictureLabel(QWidget *parent, const QString &text, const QRect &place, int pointSize)
{
    auto *label = new QLabel(parent);
    label->setGeometry(place);
    // The label shows the text drawn into a picture of exactly the label's size, on a transparent
    // background.
    label->setPixmap(Artwork::band(place.width(), place.height(), text, Qt::transparent, QColor(20, 40, 110),
                                   pointSize));
    return label;
}

void TfrmRicevuta::buildSheet(QWidget *sheet)
{
    auto *cmdLogo = new PictureButton(QStringLiteral("cmdLogo"),
                                      Artwork::band(180, 100, QStringLiteral("LOGO"), QColor(235, 240, 250),
                                                    QColor(120, 130, 160), 24),
                                      sheet);
    cmdLogo->move(12, 10);
    // Four receiver lines, 26 pixels apart: txtRicevente01 at y 10, up to txtRicevente04 at y 88.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "txtRicevente0" + QByteArray::number(i + 1);
        addField(sheet, name.constData(), 50, QRect(204, 10 + i * 26, 330, 23));
    }
    auto *bkgNumero = FormKit::addBox(sheet, "bkgNumero", QRect(548, 8, 220, 106), QColor(245, 245, 245));
    addPictureLabel(sheet, QStringLiteral("RICEVUTA n."), QRect(554, 22, 104, 26));
    addField(sheet, "txtNumRic", 30, QRect(660, 22, 100, 26), Qt::AlignCenter);
    addPictureLabel(sheet, QStringLiteral("Data:"), QRect(554, 66, 60, 26));
    addField(sheet, "txtData", 10, QRect(620, 66, 140, 26), Qt::AlignCenter);
    // lower() keeps the grey box under every other child of the sheet, including the number field
    // and its caption.
    bkgNumero->lower();

    QList<QFrame *> rules = {addRule(sheet, QRect(8, 120, 762, 2)), addRule(sheet, QRect(8, 202, 762, 2)),
                             addRule(sheet, QRect(8, 346, 762, 2))};

    addPictureLabel(sheet, QStringLiteral("Ricevuti da"), QRect(12, 134, 100, 26));
    addField(sheet, "txtPagatore01", 250, QRect(116, 134, 612, 26));
    auto *impPagatore = new PictureButton(QStringLiteral("impPagatore"),
                                          Artwork::band(32, 26, QStringLiteral("\u27A4"), QColor(255, 235, 235),
                                                        QColor(200, 0, 0), 14),
                                          sheet);
    impPagatore->move(734, 134);
    // Importing a payer needs the payer search, which is not here yet.
    impPagatore->setEnabled(false);
    addField(sheet, "txtPagatore02", 250, QRect(12, 166, 754, 26));

    addPictureLabel(sheet, QStringLiteral("\u20AC"), QRect(10, 214, 26, 32), 16);
    auto *bkgLettere = FormKit::addBox(sheet, "bkgLettere", QRect(40, 212, 726, 36), QColor(215, 215, 215));
    // The amount in words is a label, not a field, so the user cannot type into it; it is set only
    // from the typed amount or from a loaded record.
    m_txtImpLettere = new QLabel(bkgLettere);
    m_txtImpLettere->setObjectName(QStringLiteral("txtImpLettere"));
    m_txtImpLettere->setGeometry(6, 4, 614, 28);
    m_txtImpLettere->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont wordsFont = m_txtImpLettere->font();
    wordsFont.setBold(true);
    wordsFont.setPointSize(11);
    m_txtImpLettere->setFont(wordsFont);
    addPictureLabel(bkgLettere, QStringLiteral("/"), QRect(624, 4, 16, 28));
    // The cents in words start at "00", the same as the cents field.
    m_txtCentLettere = new QLabel(QStringLiteral("00"), bkgLettere);
    m_txtCentLettere->setObjectName(QStringLiteral("txtCentLettere"));
    m_txtCentLettere->setGeometry(644, 4, 60, 28);
    m_txtCentLettere->setFont(wordsFont);
    addPictureLabel(sheet, QStringLiteral("(IN LETTERE)"), QRect(40, 250, 726, 16), 7);

    addPictureLabel(sheet, QStringLiteral("per"), QRect(12, 280, 40, 26));
    addField(sheet, "txtCausale01", 250, QRect(56, 280, 710, 26));
    addField(sheet, "txtCausale02", 250, QRect(12, 312, 754, 26));

    addPictureLabel(sheet, QStringLiteral("TOTALE :"), QRect(410, 376, 110, 32), 14);
    addPictureLabel(sheet, QStringLiteral("\u20AC"), QRect(522, 376, 26, 32), 16);
    auto *bkgTotale = FormKit::addBox(sheet, "bkgTotale", QRect(552, 366, 214, 50), QColor(215, 215, 215));
    // The amount field takes at most 8 characters and the cents field at most 2; the digit filter
    // is installed on both below.
    QLineEdit *importo = addField(sheet, "txtImporto", 8, QRect(558, 374, 126, 34), Qt::AlignRight | Qt::AlignVCenter);
    auto *lblBarra = new QLabel(QStringLiteral("/"), sheet);
    lblBarra->setObjectName(QStringLiteral("lblBarra"));
    lblBarra->setGeometry(688, 374, 12, 34);
    QLineEdit *cents = addField(sheet, "txtCents", 2, QRect(702, 374, 58, 34), Qt::AlignCenter);
    cents->setText(QStringLiteral("00"));
    QFont large = importo->font();
    large.setBold(true);
    large.setPointSize(16);
    importo->setFont(large);
    cents->setFont(large);
    lblBarra->setFont(large);
    bkgTotale->lower();
    addPictureLabel(sheet, QStringLiteral("(IN CIFRE)"), QRect(552, 420, 214, 16), 7);

    FormKit::installDigitFilter(importo);
    FormKit::installDigitFilter(cents);
    // textEdited fires only on user edits, not on setText, so loading a record does not recompute
    // the words. editingFinished fires on Return or when focus leaves the cents field.
    connect(importo, &QLineEdit::textEdited, this, &TfrmRicevuta::txtImportoKeyUp);
    connect(cents, &QLineEdit::textEdited, this, &TfrmRicevuta::txtCentsKeyUp);
    connect(cents, &QLineEdit::editingFinished, this, &TfrmRicevuta::txtCentsExit);

    // A click on the words explains where the amount is typed.
    for (QWidget *w : {static_cast<QWidget *>(bkgLettere), static_cast<QWidget *>(m_txtImpLettere)}) {
        // An invisible clickable area covering the whole of each widget, so a click anywhere on
        // the words shows the hint.
        auto *area = new PictureButton(QString(), QString(), w);
        area->setGeometry(w->rect());
        area->setCursor(Qt::ArrowCursor);
        connect(area, &PictureButton::clicked, this, [this] {
            Messages::Information(this, QStringLiteral("Digitare l'importo in cifre nella casella del Totale."
                                                       "\n\r\n\rL'importo in lettere apparirà in automatico."));
            focusField("txtImporto");
        });
    }
    // Raised above the box's own click area, which was created after the label and would otherwise
    // cover it.
    m_txtImpLettere->raise();

    m_hoverBackground.append(bkgNumero);
    m_hoverBackground.append(bkgLettere);
    m_hoverBackground.append(bkgTotale);
    for (QFrame *rule : rules)
        m_hoverBackground.append(rule);
}

void TfrmRicevuta::buildToolbar()
{
    struct Button
    {
        const char *name;
        const char *caption;
        int width;
        const char *hover;
        // Buttons with a null action are connected one by one after the loop.
        void (TfrmRicevuta::*action)();
    };
    const Button buttons[] = {
        {"cmdNuovo", "Nuovo", 62, "Prepara la schermata per l'emissione di una nuova ricevuta.", &TfrmRicevuta::cmdNuovoClick},
        {"cmdDuplica", "Duplica", 70, "Prepara la schermata per l'emissione di una nuova ricevuta duplicando i dati correnti.",
         &TfrmRicevuta::cmdDuplicaClick},
        {"cmdSalva", "Salva", 62, "Salva o aggiorna la ricevuta corrente.", &TfrmRicevuta::cmdSalvaClick},
        {"cmdTrova", "Trova", 62, "Trova una ricevuta in archivio.", nullptr},
        {"cmdAnteprima", "Anteprima", 96, "Visualizza l'anteprima di stampa della ricevuta corrente.", nullptr},
        {"cmdStampa", "Stampa", 80, "Stampa la ricevuta corrente.", nullptr},
        {"cmdPrimo", "|<", 34, "Visualizza la prima ricevuta in archivio.", &TfrmRicevuta::cmdPrimoClick},
        {"cmdIndietro", "<", 34, "Visualizza la ricevuta precedente in archivio.", &TfrmRicevuta::cmdIndietroClick},
        {"cmdAvanti", ">", 34, "Visualizza la ricevuta successiva in archivio.", &TfrmRicevuta::cmdAvantiClick},
        {"cmdUltimo", ">|", 34, "Visualizza l'ultima ricevuta in archivio.", &TfrmRicevuta::cmdUltimoClick},
        {"cmdEsporta", "Esporta", 74, "Esporta l'archivio corrente in un foglio di lavoro di Microsoft Excel.", nullptr},
        {"cmdNumerazione", "N", 34, "Imposta il numero iniziale per la numerazione automatica delle ricevute.", nullptr},
        {"cmdGuida", "?", 34, "Visualizza la guida in linea sensibile al contesto.", nullptr},
        {"cmdEsci", "Esci", 56, "Esci da questo ambiente di lavoro.", nullptr},
    };
    auto *toolbar = FormKit::addBox(m_panel, "shpPulsanti", QRect(8, 14, kPanelWidth - 16, 56), Qt::white);
    m_hoverBackground.append(toolbar);
    QList<FormKit::HoverText> hovers;
    // Buttons run left to right with a 6-pixel gap between them: Nuovo starts at 8, Duplica at 8 +
    // 62 + 6 = 76, and Salva at 76 + 70 + 6 = 152.
    int left = 8;
    for (const Button &b : buttons) {
        auto *button = new PictureButton(QLatin1String(b.name),
                                         Artwork::workAreaButton(QString::fromUtf8(b.caption), b.width, 38), toolbar);
        button->move(left, 9);
        left += b.width + 6;
        // The position label goes right after "<", so it sits between "<" and ">" and takes 56
        // pixels of the row.
        if (qstrcmp(b.name, "cmdIndietro") == 0) {
            m_lblPosizione = new QLabel(toolbar);
            m_lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
            m_lblPosizione->setGeometry(left, 9, 50, 38);
            m_lblPosizione->setAlignment(Qt::AlignCenter);
            left += 56;
        }
        hovers.append({button, QString::fromUtf8(b.hover)});
        if (b.action)
            connect(button, &PictureButton::clicked, this, b.action);
    }
    // Closing goes through closeEvent, which may refuse to close.
    connect(findChild<PictureButton *>(QStringLiteral("cmdEsci")), &PictureButton::clicked, this, &QWidget::close);
    // Finding receipts needs the receipt search, which is not here yet.
    findChild<PictureButton *>(QStringLiteral("cmdTrova"))->setEnabled(false);
    // Preview and print take the fields as they stand when the button is clicked, whether or not
    // they have been saved.
    connect(findChild<PictureButton *>(QStringLiteral("cmdAnteprima")), &PictureButton::clicked, this, [this] {
        FormKit::openModal(std::make_unique<TfrmAnteprimaRic>(m_context, fields(), this), [](TfrmAnteprimaRic &) {});
    });
    connect(findChild<PictureButton *>(QStringLiteral("cmdStampa")), &PictureButton::clicked, this, [this] {
        FormKit::openModal(std::make_unique<TfrmStampaRic>(m_context, fields(), this), [](TfrmStampaRic &) {});
    });
    connect(findChild<PictureButton *>(QStringLiteral("cmdLogo")), &PictureButton::clicked, this, [this] {
        FormKit::openModal(std::make_unique<TfrmLogo>(m_context, this), [](TfrmLogo &) {});
    });
    connect(findChild<PictureButton *>(QStringLiteral("cmdEsporta")), &PictureButton::clicked, this, [this] {
        FormKit::openModal(std::make_unique<TfrmExpRic>(m_context, archivePath(), this), [](TfrmExpRic &) {});
    });
    connect(findChild<PictureButton *>(QStringLiteral("cmdNumerazione")), &PictureButton::clicked, this, [this] {
        // The shared numbering dialog is given receipt-specific texts through the callback passed
        // to openModal.
        FormKit::openModal(std::make_unique<TfrmNumerazione>(m_context, this), [](TfrmNumerazione &numbering) {
            numbering.lblMemory()->setText(QStringLiteral("ricevute"));
            numbering.setWindowTitle(QStringLiteral(" Impostazione inizio numerazione ricevute"));
        });
    });
    connect(findChild<PictureButton *>(QStringLiteral("cmdGuida")), &PictureButton::clicked, this, [this] {
        ShowHelp(m_context, this, QStringLiteral("Applicazione Emissione Ricevute."), HelpText());
    });
    hovers.append({findChild<QWidget *>(QStringLiteral("cmdLogo")), QStringLiteral("Carica il logo della Ditta del beneficiario.")});
    hovers.append({findChild<QWidget *>(QStringLiteral("impPagatore")), QStringLiteral("Importa i dati dall'archivio dei Pagatori.")});
    // Background widgets get hover handling with no texts, and the panel gets the texts for all
    // the buttons.
    for (QWidget *background : std::as_const(m_hoverBackground))
        FormKit::installHoverTexts(m_panInfo, background, {});
    FormKit::installHoverTexts(m_panInfo, m_panel, hovers);
}


void TfrmRicevuta::setArchive(const QString &path, const QString &caption)
{
    // The path lives in the hidden label, and archivePath reads it back for every archive action.
    m_lblFile->setText(path);
    setWindowTitle(caption);
}

QString TfrmRicevuta::archivePath() const
{
    return m_lblFile->text();
}

TSchedaRicevuta TfrmRicevuta::fields() const
{
    TSchedaRicevuta record;
    for (const Binding &b : m_bindings)
        record.*b.member = textOf(b.control);
    return record;
}

void TfrmRicevuta::loadFields(const TSchedaRicevuta &record, const QString &position)
{
    // Each value is trimmed before it is shown, so stored padding never reaches the controls. The
    // position label is set last.
    for (const Binding &b : std::as_const(m_bindings))
        setTextOf(b.control, TextRules::Trim(record.*b.member));
    m_lblPosizione->setText(position);
}

void TfrmRicevuta::focusField(const char *name)
{
    // name must be a QLineEdit child of this window.
    findChild<QLineEdit *>(QLatin1String(name))->setFocus(Qt::OtherFocusReason);
}

void TfrmRicevuta::showEvent(QShowEvent *event)
{
    // Each showing starts a fresh receipt: the receiver lines come from settings, the rest is
    // cleared, cents are set to "00" and the date to today. Unlike clearReceipt, this also clears
    // the number and leaves txtIntero empty rather than "0,00".
    QWidget::showEvent(event);
    const Profile settings(m_context.folder.settingsFile());
    for (int i = 1; i <= 4; ++i) {
        findChild<QLineEdit *>(QStringLiteral("txtRicevente0%1").arg(i))
            ->setText(settings.Read(ReceiptRules::kReceiverSection, ReceiptRules::ReceiverKey(i)));
    }
    for (const char *name : {"txtNumRic", "txtPagatore01", "txtPagatore02", "txtCausale01", "txtCausale02", "txtImporto"})
        findChild<QLineEdit *>(QLatin1String(name))->clear();
    m_txtImpLettere->clear();
    m_txtIntero->clear();
    m_lblPosizione->clear();
    m_txtCentLettere->setText(QStringLiteral("00"));
    findChild<QLineEdit *>(QStringLiteral("txtCents"))->setText(QStringLiteral("00"));
    findChild<QLineEdit *>(QStringLiteral("txtData"))->setText(Formats::FormatDate(Clock::today()));
    focusField("txtPagatore01");
}

void TfrmRicevuta::clearReceipt()
{
    // Resets the sheet to today with a zero amount, keeping the number and the receiver lines.
    // Clearing the position makes the next Save append.
    findChild<QLineEdit *>(QStringLiteral("txtData"))->setText(Formats::FormatDate(Clock::today()));
    findChild<QLineEdit *>(QStringLiteral("txtImporto"))->clear();
    findChild<QLineEdit *>(QStringLiteral("txtCents"))->setText(QStringLiteral("00"));
    m_txtImpLettere->clear();
    m_txtCentLettere->setText(QStringLiteral("00"));
    m_txtIntero->setText(QStringLiteral("0,00"));
    for (const char *name : {"txtPagatore01", "txtPagatore02", "txtCausale01", "txtCausale02"})
        findChild<QLineEdit *>(QLatin1String(name))->clear();
    m_lblPosizione->clear();
}

void TfrmRicevuta::archiveFailure(bool warningKind)
{
    // warningKind only chooses the message box type; the text is the same either way.
    if (warningKind)
        Messages::Warning(this, kArchiveFailure);
    else
        Messages::Error(this, kArchiveFailure);
}

void TfrmRicevuta::cmdNuovoClick()
{
    // The numbering start comes from settings, "1" when it is blank, and is kept in lblInizio.
    QString start = TextRules::Trim(Profile(m_context.folder.settingsFile())
                                        .Read(ReceiptRules::kNumberingSection, ReceiptRules::kStartKey));
    if (start.isEmpty())
        start = QStringLiteral("1");
    m_lblInizio->setText(start);
    // The count is taken before anything is cleared, so a failed count leaves the sheet as it was.
    const auto count = countOf(archivePath());
    if (!count) {
        archiveFailure(false);
        return;
    }
    clearReceipt();
    // If no number can be proposed, clearReceipt has already run, so the sheet stays cleared with
    // an empty number.
    const auto number = ReceiptRules::ProposedNumber(start, *count);
    if (!number) {
        archiveFailure(false);
        return;
    }
    findChild<QLineEdit *>(QStringLiteral("txtNumRic"))->setText(QString::number(*number));
    focusField("txtPagatore01");
}

void TfrmRicevuta::cmdSalvaClick()
{
    TSchedaRicevuta record = fields();
    // The normalized amount, cents, cents words and whole amount are written back into their
    // controls before the check, so the user sees them even if the check fails.
    ReceiptRules::NormalizeAmount(record);
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.member == &TSchedaRicevuta::Importo || b.member == &TSchedaRicevuta::Cents
            || b.member == &TSchedaRicevuta::CentLettere || b.member == &TSchedaRicevuta::Intero)
            setTextOf(b.control, record.*b.member);
    }
    // The problem's field value indexes names, so its enumerators must follow the order of these
    // four field names.
    if (const auto problem = ReceiptRules::Check(record)) {
        Messages::Warning(this, problem->message);
        static const char *const names[] = {"txtNumRic", "txtData", "txtPagatore01", "txtCausale01"};
        focusField(names[int(problem->field)]);
        return;
    }

    ReceiptArchive archive(archivePath());
    const QString position = TextRules::Trim(m_lblPosizione->text());
    if (!archive.Open()) {
        archiveFailure(true);
        return;
    }
    // A non-empty position means the record came from the archive and is overwritten in place.
    // After an overwrite, the position label stays as it was.
    if (!position.isEmpty()) {
        // A position that is not a number converts to 0.
        const bool written = archive.Overwrite(position.toLongLong(), record);
        archive.Close();
        if (!written) {
            archiveFailure(true);
            return;
        }
        Messages::Information(this, QStringLiteral("Le modifiche apportate alla scheda corrente sono state "
                                                   "salvate in archivio."));
        return;
    }
    qint64 number = 0;
    const bool appended = archive.Append(record, &number);
    archive.Close();
    if (!appended) {
        archiveFailure(true);
        return;
    }
    // The new record number goes into the position label, so a second Save overwrites this record
    // instead of adding a copy.
    m_lblPosizione->setText(QString::number(number));
    Messages::Information(this, QStringLiteral("La scheda corrente è stata inserita in archivio."));
}

void TfrmRicevuta::cmdDuplicaClick()
{
    if (TextRules::Trim(m_lblPosizione->text()).isEmpty()) {
        Messages::Warning(this, QStringLiteral("Attenzione: questa funzione serve a duplicare una ricevuta che "
                                               "è già stata salvata in archivio.\n\r\n\rVisualizzare la ricevuta "
                                               "da duplicare e fare clic sul pulsante Duplica."));
        return;
    }
    // Clearing the position turns the shown receipt into a new one that Save will append. This
    // happens before the archive check, so it holds even if the check fails.
    m_lblPosizione->clear();
    ReceiptArchive archive(archivePath());
    // The archive is only opened and closed to check that it can be reached; nothing is read.
    const bool opened = archive.Open();
    archive.Close();
    if (!opened) {
        archiveFailure(false);
        return;
    }
    // Only the number and the date change; every other field is kept for the copy.
    findChild<QLineEdit *>(QStringLiteral("txtNumRic"))->clear();
    findChild<QLineEdit *>(QStringLiteral("txtData"))->setText(Formats::FormatDate(Clock::today()));
    focusField("txtNumRic");
    Messages::Information(this, QStringLiteral("E' ora possibile apportare le proprie modifiche alla ricevuta "
                                               "corrente.\n\r\n\rAl termine premere Salva per registrare i dati "
                                               "in archivio."));
}

bool TfrmRicevuta::loadRecord(qint64 number, bool warningKind)
{
    ReceiptArchive archive(archivePath());
    TSchedaRicevuta record;
    // On any failure the controls keep what they showed, and the position label changes only after
    // a good read.
    const bool read = archive.Open() && archive.Read(number, &record);
    archive.Close();
    if (!read) {
        archiveFailure(warningKind);
        return false;
    }
    loadFields(record, QString::number(number));
    return true;
}

void TfrmRicevuta::cmdPrimoClick()
{
    const auto count = countOf(archivePath());
    if (!count) {
        archiveFailure(true);
    } else if (*count == 0) {
        Messages::Information(this, kEmptyArchive);
    } else {
        // An empty archive only shows a notice; otherwise record 1 is loaded, with any failure
        // reported as a warning.
        loadRecord(1, true);
    }
}

void TfrmRicevuta::cmdUltimoClick()
{
    const auto count = countOf(archivePath());
    if (!count) {
        archiveFailure(false);
    } else if (*count == 0) {
        Messages::Information(this, kEmptyArchive);
    } else {
        // The count doubles as the number of the last record.
        loadRecord(*count, false);
    }
}

void TfrmRicevuta::cmdAvantiClick()
{
    // A new receipt counts as position 0; the label keeps it empty so that a
    // failed read never leaves a number that Save would try to overwrite.
    const qint64 position = TextRules::Trim(m_lblPosizione->text()).toLongLong();
    const auto count = countOf(archivePath());
    if (!count) {
        archiveFailure(false);
    } else if (*count == 0) {
        // An empty archive clears the position, so the next Save appends.
        m_lblPosizione->clear();
        Messages::Information(this, kEmptyArchive);
    } else if (position < *count) {
        loadRecord(position + 1, false);
    }
}

void TfrmRicevuta::cmdIndietroClick()
{
    const QString position = TextRules::Trim(m_lblPosizione->text());
    // At record 1 nothing happens, and the archive is not even opened.
    if (position == QLatin1String("1"))
        return;
    const auto count = countOf(archivePath());
    if (!count) {
        archiveFailure(false);
    } else if (*count == 0) {
        Messages::Information(this, kEmptyArchive);
    } else if (position.isEmpty()) {
        // A receipt with no position steps back to record 1.
        loadRecord(1, false);
    } else if (position.toLongLong() >= 2) {
        // A position past the end is clamped to the last record: with 3 records, position 7 loads
        // 3, while position 2 loads 1. Text that is not a number converts to 0 and loads nothing.
        loadRecord(qMin(position.toLongLong() - 1, *count), false);
    }
}

void TfrmRicevuta::txtImportoKeyUp()
{
    // Recomputed on each user edit, so the words always follow the typed amount.
    m_txtImpLettere->setText(ReceiptRules::WordsOfEuros(findChild<QLineEdit *>(QStringLiteral("txtImporto"))->text()));
}

void TfrmRicevuta::txtCentsKeyUp()
{
    const QString cents = findChild<QLineEdit *>(QStringLiteral("txtCents"))->text();
    // Blank cents leave the cents words empty; any other text is copied as typed.
    m_txtCentLettere->setText(TextRules::Trim(cents).isEmpty() ? QString() : cents);
}

void TfrmRicevuta::txtCentsExit()
{
    auto *cents = findChild<QLineEdit *>(QStringLiteral("txtCents"));
    // Only a changed value is written back, to both the field and the words; otherwise the words
    // set by txtCentsKeyUp stay.
    const QString left = ReceiptRules::CentsOnLeave(cents->text());
    if (left != cents->text()) {
        cents->setText(left);
        m_txtCentLettere->setText(left);
    }
}

bool TfrmRicevuta::writeReceiverLines()
{
    const Profile settings(m_context.folder.settingsFile());
    // Writes the four trimmed receiver lines in order. It stops at the first failed write, shows
    // that write's error and leaves the later lines unwritten.
    for (int i = 1; i <= 4; ++i) {
        const QString line = TextRules::Trim(findChild<QLineEdit *>(QStringLiteral("txtRicevente0%1").arg(i))->text());
        QString error;
        if (!settings.Write(ReceiptRules::kReceiverSection, ReceiptRules::ReceiverKey(i), line, &error)) {
            Messages::Error(this, error);
            return false;
        }
    }
    return true;
}

void TfrmRicevuta::closeEvent(QCloseEvent *event)
{
    // A failed write cancels the close, so the window stays open with the receiver lines still on
    // screen. After a normal close, the start window is shown again.
    if (!writeReceiverLines()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    m_context.forms->frmAvvio->show();
}
