/*
 * The receipt editor: a white sheet of fields laid out from kFields, a toolbar for the archive,
 * and a box for PDF and e-mail. The fields are read and written through m_fields. The hidden
 * m_lblFile holds the archive path set by the year window, and m_lblPosizione the record number of
 * the receipt shown, empty or 0 meaning not yet saved. m_shown keeps the receipt as last loaded or
 * saved, which SaveAsking compares with the archive. The receiver lines come from the settings on
 * each show the program starts and go back there on close.
 */
#include "gui/receipts/Ricevuta.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/Clock.h"
#include "core/base/Formats.h"
#include "core/base/Profile.h"
#include "core/base/TextRules.h"
#include "core/payers/PayerAddress.h"
#include "core/receipts/ReceiptPdf.h"
#include "core/receipts/ReceiptPrint.h"
#include "core/receipts/ReceiptRules.h"
#include "gui/kit/Accessibility.h"
#include "gui/kit/ArchiveTrouble.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"
#include "gui/payers/TrovaClienti.h"
#include "gui/receipts/AnteprimaRic.h"
#include "gui/receipts/ExpRic.h"
#include "gui/receipts/Logo.h"
#include "gui/receipts/Numerazione.h"
#include "gui/receipts/ReceiptTexts.h"
#include "gui/receipts/StampaRic.h"
#include "gui/receipts/TrovaRic.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

using FormKit::kPanelHeight;
using FormKit::kPanelWidth;

using R = TSchedaRicevuta;
using Navigation = CardNavigation::Outcome;

// Areas the fields are placed in.
enum Area { Sheet, WordsBand };

// Alignments for the field table: number and date centred, text lines left, and the amount and its
// words right-aligned against the slash before the cents.
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;

// The receipt's fields in tab order; the Enter ring visits the payer and the
// amount before the receiver lines.
const QList<FieldTable<R>::Field> kFields = {
    {"txtNumRic", &R::NumRic, 30, {660, 22, 100, 26}, kCentre, FieldInput::Text, 1, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Ricevuta n."},
    {"txtData", &R::Data, 10, {620, 66, 140, 26}, kCentre, FieldInput::Text, 2, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Data"},
    {"txtRicevente01", &R::Ricevente01, 50, {204, 10, 330, 23}, kLeft, FieldInput::Text, 9, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Intestazione del beneficiario, riga 1"},
    {"txtRicevente02", &R::Ricevente02, 50, {204, 36, 330, 23}, kLeft, FieldInput::Text, 10, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Intestazione del beneficiario, riga 2"},
    {"txtRicevente03", &R::Ricevente03, 50, {204, 62, 330, 23}, kLeft, FieldInput::Text, 11, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Intestazione del beneficiario, riga 3"},
    {"txtRicevente04", &R::Ricevente04, 50, {204, 88, 330, 23}, kLeft, FieldInput::Text, 12, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Intestazione del beneficiario, riga 4"},
    {"txtPagatore01", &R::Pagatore01, 250, {116, 134, 612, 26}, kLeft, FieldInput::Text, 3, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Ricevuti da"},
    {"txtPagatore02", &R::Pagatore02, 250, {12, 166, 754, 26}, kLeft, FieldInput::Text, 4, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Ricevuti da, riga 2"},
    {"txtCausale01", &R::Causale01, 250, {56, 280, 710, 26}, kLeft, FieldInput::Text, 5, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Per"},
    {"txtCausale02", &R::Causale02, 250, {12, 312, 754, 26}, kLeft, FieldInput::Text, 6, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Per, riga 2"},
    {"txtImporto", &R::Importo, 8, {558, 374, 126, 34}, kRight, FieldInput::Digits, 7, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Totale in euro"},
    {"txtCents", &R::Cents, 2, {702, 374, 58, 34}, kCentre, FieldInput::Digits, 8, Sheet,
     FormKit::TextShape::AsTyped, nullptr, nullptr, "Centesimi"},
    {"txtImpLettere", &R::ImpLettere, 0, {6, 4, 614, 28}, kRight, FieldInput::Label, 0, WordsBand},
    {"txtCentLettere", &R::CentLettere, 0, {644, 4, 60, 28}, kLeft, FieldInput::Label, 0, WordsBand},
    {"txtIntero", &R::Intero, 0, {}, kLeft, FieldInput::Hidden, 0, Sheet},
};

// The four receiver members in line order. Index i goes with the settings key ReceiverKey(i + 1),
// so FormShow and writeReceiverLines stay in step.
QString R::*const kReceiverLines[] = {&R::Ricevente01, &R::Ricevente02, &R::Ricevente03, &R::Ricevente04};

// A black filled frame; the callers pass 762 x 2 rectangles, giving a thin rule across the sheet.
QFrame *addRule(QWidget *sheet, const QRect &place)
{
    auto *rule = new QFrame(sheet);
    rule->setGeometry(place);
    rule->setAutoFillBackground(true);
    rule->setPalette(QPalette(Qt::black));
    return rule;
}

} // namespace

// m_fields gets the table here, but its widgets are created later, in buildSheet.
TfrmRicevuta::TfrmRicevuta(const AppContext &context)
    : m_context(context)
    , m_fields(kFields)
{
    Formats::Install();
    m_panel = FormKit::makeWorkArea(this, QStringLiteral("frmRicevuta"), QStringLiteral(" Quorvane"));
    FormKit::setGradient(this, QColor(120, 140, 170), QColor(220, 228, 240));
    FormKit::setGradient(m_panel, QColor(150, 165, 190), QColor(225, 230, 240));

    // The status line along the panel's bottom 26 pixels receives hover hints, the stamp-duty
    // reminder and the ready text.
    m_panInfo = FormKit::addStatusLine(m_panel, QRect(0, kPanelHeight - 26, kPanelWidth, 26),
                                       ReceiptTexts::kEditorReady);

    // The shadow has the sheet's size, offset 6 pixels right and down; created first, it lies
    // under the sheet.
    auto *shadow = FormKit::addBox(m_panel, "shpOmbra", QRect(114, 104, 778, 473), QColor(60, 60, 70));
    auto *sheet = FormKit::addBox(m_panel, "shpFoglio", QRect(108, 98, 778, 473), Qt::white);
    // Backgrounds collected for the hover texts. buildSheet, buildSending and buildToolbar add to
    // the list, and each entry is later installed with an empty hint list.
    m_hoverBackground = {this, m_panel, shadow, sheet};
    buildSheet(sheet);
    buildSending();
    // The toolbar comes last because it installs the hover texts for every background and hint
    // collected by the two calls before it, and it also creates m_lblPosizione.
    buildToolbar();

    // Hidden labels used as state: the archive path, and the start number last read by New.
    m_lblFile = new QLabel(this);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));
    m_lblFile->hide();
    m_lblInizio = new QLabel(QStringLiteral("1"), this);
    m_lblInizio->setObjectName(QStringLiteral("lblInizio"));
    m_lblInizio->hide();
}

// The text is drawn into a picture in dark blue on a transparent band sized to place, so the sheet
// reads like the printed form.
QLabel *TfrmRicevuta::addPictureLabel(QWidget *parent, const QString &text, const QRect &place, int pointSize)
{
    auto *label = new QLabel(parent);
    label->setGeometry(place);
    Artwork::show(label, Artwork::band(place.width(), place.height(), text, Qt::transparent, QColor(20, 40, 110),
                                   pointSize));
    return label;
}

void TfrmRicevuta::buildSheet(QWidget *sheet)
{
    // The placeholder only opens the logo dialog. The sheet keeps showing LOGO, and Logo.bmp is
    // read when a PDF or a print is made.
    auto *cmdLogo = new PictureButton(QStringLiteral("cmdLogo"),
                                      Artwork::band(180, 100, QStringLiteral("LOGO"), QColor(235, 240, 250),
                                                    QColor(120, 130, 160), 24),
                                      sheet);
    cmdLogo->move(12, 10);
    cmdLogo->setAccessibleName(QStringLiteral("Logo"));
    cmdLogo->setKey(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_hovers.append({cmdLogo, QStringLiteral("Carica il logo della Ditta del beneficiario.")});
    connect(cmdLogo, &PictureButton::clicked, this, [this] {
        // No setup is needed; the dialog reads and writes Logo.bmp itself.
        FormKit::openModal(std::make_unique<TfrmLogo>(m_context, this), [](TfrmLogo &) {});
    });
    auto *bkgNumero = FormKit::addBox(sheet, "bkgNumero", QRect(548, 8, 220, 106), QColor(245, 245, 245));
    addPictureLabel(sheet, QStringLiteral("RICEVUTA n."), QRect(554, 22, 104, 26));
    addPictureLabel(sheet, QStringLiteral("Data:"), QRect(554, 66, 60, 26));

    // Three rules split the sheet: under the header, under the payer and above the total.
    QList<QFrame *> rules = {addRule(sheet, QRect(8, 120, 762, 2)), addRule(sheet, QRect(8, 202, 762, 2)),
                             addRule(sheet, QRect(8, 346, 762, 2))};

    addPictureLabel(sheet, QStringLiteral("Ricevuti da"), QRect(12, 134, 100, 26));
    auto *impPagatore = new PictureButton(QStringLiteral("impPagatore"),
                                          Artwork::band(32, 26, QStringLiteral("\u27A4"), QColor(255, 235, 235),
                                                        QColor(200, 0, 0), 14),
                                          sheet);
    impPagatore->move(734, 134);
    impPagatore->setAccessibleName(QStringLiteral("Importa il Pagatore"));
    impPagatore->setKey(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_hovers.append({impPagatore, QStringLiteral("Importa i dati dall'archivio dei Pagatori.")});
    connect(impPagatore, &PictureButton::clicked, this, &TfrmRicevuta::impPagatoreClick);

    addPictureLabel(sheet, QStringLiteral("\u20AC"), QRect(10, 214, 26, 32), 16);
    auto *bkgLettere = FormKit::addBox(sheet, "bkgLettere", QRect(40, 212, 726, 36), QColor(215, 215, 215));
    addPictureLabel(bkgLettere, QStringLiteral("/"), QRect(624, 4, 16, 28));
    addPictureLabel(sheet, QStringLiteral("(IN LETTERE)"), QRect(40, 250, 726, 16), 7);
    addPictureLabel(sheet, QStringLiteral("per"), QRect(12, 280, 40, 26));

    addPictureLabel(sheet, QStringLiteral("TOTALE :"), QRect(410, 376, 110, 32), 14);
    addPictureLabel(sheet, QStringLiteral("\u20AC"), QRect(522, 376, 26, 32), 16);
    auto *bkgTotale = FormKit::addBox(sheet, "bkgTotale", QRect(552, 366, 214, 50), QColor(215, 215, 215));
    auto *lblBarra = new QLabel(QStringLiteral("/"), sheet);
    lblBarra->setObjectName(QStringLiteral("lblBarra"));
    lblBarra->setGeometry(688, 374, 12, 34);
    addPictureLabel(sheet, QStringLiteral("(IN CIFRE)"), QRect(552, 420, 214, 16), 7);

    // The field widgets are created now that their parents exist. The parent list follows the Area
    // enum: Sheet first, then the words band.
    m_fields.build({sheet, bkgLettere}, this, m_panInfo);

    QLineEdit *importo = m_fields.edit(&R::Importo);
    QLineEdit *cents = m_fields.edit(&R::Cents);
    // Cents and their words start at 00, matching FormShow and clearReceipt.
    cents->setText(QStringLiteral("00"));
    m_fields.setText(&R::CentLettere, QStringLiteral("00"));
    QFont large = importo->font();
    large.setBold(true);
    large.setPointSize(16);
    importo->setFont(large);
    cents->setFont(large);
    lblBarra->setFont(large);
    QWidget *words = m_fields.widget(&R::ImpLettere);
    QFont wordsFont = words->font();
    wordsFont.setBold(true);
    wordsFont.setPointSize(11);
    words->setFont(wordsFont);
    m_fields.widget(&R::CentLettere)->setFont(wordsFont);

    FormKit::installDecimalJump(importo, cents);
    // textEdited fires only on typing, not on setText, so loading a record keeps its stored words.
    connect(importo, &QLineEdit::textEdited, this, &TfrmRicevuta::txtImportoKeyUp);
    connect(cents, &QLineEdit::textEdited, this, &TfrmRicevuta::txtCentsKeyUp);
    // Leaving the cents field applies ReceiptRules::CentsOnLeave.
    connect(cents, &QLineEdit::editingFinished, this, &TfrmRicevuta::txtCentsExit);

    // A click on the words explains where the amount is typed.
    for (QWidget *w : {static_cast<QWidget *>(bkgLettere), words}) {
        // A button with no name or picture covers the whole widget and catches the click.
        auto *area = new PictureButton(QString(), QString(), w);
        area->setAccessibleName(QStringLiteral("Importo in lettere"));
        area->setGeometry(w->rect());
        area->setCursor(Qt::ArrowCursor);
        // The keyboard goes to the amount itself.
        area->setMouseOnly();
        connect(area, &PictureButton::clicked, this, [this] {
            Messages::Information(this, ReceiptTexts::kWordsAreAutomatic);
            focusField(&R::Importo);
        });
    }
    // Raising the words label puts it above the band's click area, which was created after it, so
    // a click on the words reaches the label's own area.
    words->raise();

    // The boxes and rules join the hover backgrounds.
    m_hoverBackground.append(bkgNumero);
    m_hoverBackground.append(bkgLettere);
    m_hoverBackground.append(bkgTotale);
    for (QFrame *rule : rules)
        m_hoverBackground.append(rule);
}

void TfrmRicevuta::buildToolbar()
{
    // Builds a click handler that creates its dialog anew on every click, so preview, print and
    // export get the fields and archive path of that moment.
    auto modal = [this](auto makeDialog) {
        return [this, makeDialog] { FormKit::openModal(makeDialog(), [](auto &) {}); };
    };
    // Each entry gives object name, caption, width, shortcut, hint and action. The position entry
    // has no caption or action and hands its label back through m_lblPosizione.
    const QList<FormKit::ToolButton> buttons = {
        {"cmdNuovo", "Nuovo", 62, "Ctrl+N", "Prepara la schermata per l'emissione di una nuova ricevuta.", [this] { cmdNuovoClick(); }},
        {"cmdDuplica", "Duplica", 70, "Ctrl+D", "Prepara la schermata per l'emissione di una nuova ricevuta duplicando i dati correnti.",
         [this] { cmdDuplicaClick(); }},
        {"cmdSalva", "Salva", 62, "Ctrl+S", "Salva o aggiorna la ricevuta corrente.", [this] { cmdSalvaClick(); }},
        {"cmdTrova", "Trova", 62, "Ctrl+F", "Trova una ricevuta in archivio.", [this] { cmdTrovaClick(); }},
        {"cmdAnteprima", "Anteprima", 96, "Ctrl+Shift+P", "Visualizza l'anteprima di stampa della ricevuta corrente.",
         modal([this] { return std::make_unique<TfrmAnteprimaRic>(m_context, fields(), this); })},
        {"cmdStampa", "Stampa", 80, "Ctrl+P", "Stampa la ricevuta corrente.",
         modal([this] { return std::make_unique<TfrmStampaRic>(m_context, fields(), this); })},
        {"cmdPrimo", "|<", 34, "Ctrl+Home", "Visualizza la prima ricevuta in archivio.", [this] { cmdPrimoClick(); }},
        {"cmdIndietro", "<", 34, "PgUp", "Visualizza la ricevuta precedente in archivio.", [this] { cmdIndietroClick(); }},
        {"lblPosizione", nullptr, 50, nullptr, nullptr, {}, &m_lblPosizione},
        {"cmdAvanti", ">", 34, "PgDown", "Visualizza la ricevuta successiva in archivio.", [this] { cmdAvantiClick(); }},
        {"cmdUltimo", ">|", 34, "Ctrl+End", "Visualizza l'ultima ricevuta in archivio.", [this] { cmdUltimoClick(); }},
        {"cmdEsporta", "Esporta", 74, "Ctrl+E", "Esporta l'archivio corrente in un foglio di lavoro di Microsoft Excel.",
         modal([this] { return std::make_unique<TfrmExpRic>(m_context, archivePath(), this); })},
        {"cmdNumerazione", "N", 34, "Ctrl+M", "Imposta il numero iniziale per la numerazione automatica delle ricevute.",
         [this] {
             // The tag makes the numbering dialog read and write the start number as well as the
             // reminder setting.
             FormKit::openModal(std::make_unique<TfrmNumerazione>(m_context, this), [](TfrmNumerazione &numbering) {
                 numbering.lblMemory()->setText(QStringLiteral("ricevute"));
                 numbering.setWindowTitle(QStringLiteral(" Impostazione inizio numerazione ricevute"));
             });
         }},
        {"cmdGuida", "?", 34, "F1", "Visualizza la guida in linea sensibile al contesto.",
         [this] { ShowHelp(m_context, this, ReceiptTexts::kHelpTitle, HelpText()); }},
        {"cmdEsci", "Esci", 56, "Ctrl+Q", "Esci da questo ambiente di lavoro.", [this] { close(); }},
    };
    // The toolbar spans the panel less 8 pixels on each side.
    auto *toolbar = FormKit::addBox(m_panel, "shpPulsanti", QRect(8, 14, kPanelWidth - 16, 56), Qt::white);
    m_hoverBackground.append(toolbar);
    m_hovers += FormKit::buildToolbar(toolbar, buttons);
    // Every collected background, the sending box included, gets an empty hint list. The panel
    // gets all the hints from the sheet, the sending box and the toolbar.
    for (QWidget *background : std::as_const(m_hoverBackground))
        FormKit::installHoverTexts(m_panInfo, background, {});
    FormKit::installHoverTexts(m_panInfo, m_panel, m_hovers);
}

void TfrmRicevuta::buildSending()
{
    const QList<FormKit::ToolButton> buttons = {
        {"cmdPdf", "Crea PDF", 90, "Ctrl+Shift+E", "Crea il PDF della ricevuta corrente, come viene stampata, e lo apre.",
         [this] { cmdPdfClick(); }},
        {"cmdEmail", "Invia per e-mail", 168, "Ctrl+Shift+M",
         "Crea il PDF della ricevuta corrente e lo allega a un nuovo messaggio di posta elettronica.",
         [this] { cmdEmailClick(); }},
    };
    // Under the sheet, apart from the archive's buttons: what leaves the program.
    auto *box = FormKit::addBox(m_panel, "shpInvio", QRect(108, 586, 8 + 90 + 6 + 168 + 8, 56), Qt::white);
    // Their hover texts go with the toolbar's.
    m_hoverBackground.append(box);
    // The box width 8 + 90 + 6 + 168 + 8 = 280 fits the two buttons with margins and a gap. Their
    // hints join m_hovers and are installed by buildToolbar, which runs afterwards.
    m_hovers += FormKit::buildToolbar(box, buttons);
}

std::optional<QString> TfrmRicevuta::makePdf()
{
    // An unsaved receipt: the user is asked, then the normal save runs with all its checks.
    if (position() == 0) {
        if (!Messages::Ask(this, ReceiptTexts::kPdfNeedsSaved))
            return std::nullopt;
        cmdSalvaClick();
        // A refused or cancelled save leaves the position at 0, and no PDF is made.
        if (position() == 0)
            return std::nullopt;
    }
    // The PDF is made from the fields on screen and the logo file as it is now.
    const ReceiptPdf::Made made = ReceiptPdf::Write(m_context.folder, fields(),
                                                    LoadLogo(m_context.folder.file(QStringLiteral("Logo.bmp"))));
    if (!made.ok) {
        Messages::Error(this, made.error);
        return std::nullopt;
    }
    return made.path;
}

void TfrmRicevuta::cmdPdfClick()
{
    if (const auto pdf = makePdf())
        TMisc::Open(*pdf);
}

void TfrmRicevuta::cmdEmailClick()
{
    const auto pdf = makePdf();
    if (!pdf)
        return;
    const TSchedaRicevuta receipt = fields();
    // Arguments for xdg-email: the PDF as attachment, and a subject with the trimmed number and
    // date.
    QStringList arguments = {QStringLiteral("--attach"), *pdf, QStringLiteral("--subject"),
                             QStringLiteral("Ricevuta n. %1 del %2")
                                 .arg(TextRules::Trim(receipt.NumRic), TextRules::Trim(receipt.Data))};
    // Only an address the payer file gives without doubt: else the user writes it.
    const QString address = PayerEmailFor(PayerFilePath(m_context.folder.path()), receipt.Pagatore01);
    // Added last, as the recipient, only when one is found; otherwise the message opens without an
    // address.
    if (!address.isEmpty())
        arguments.append(address);
    // A failed launch still leaves the PDF on disk; the warning gives its path.
    if (!TMisc::Launch(QStringLiteral("xdg-email"), arguments))
        Messages::Warning(this, ReceiptTexts::kNoMailProgram.arg(QDir::toNativeSeparators(*pdf)));
}

bool TfrmRicevuta::stampDutyDue(const TSchedaRicevuta &receipt) const
{
    // Both the amount rule and the user's setting must agree. The setting is read afresh on each
    // call, so a change made in the numbering dialog applies at once.
    return ReceiptRules::StampDutyDue(receipt)
           && ReceiptRules::StampDutyReminderOn(Profile(m_context.folder.settingsFile())
                                                    .Read(ReceiptRules::kStampDutySection, ReceiptRules::kStampDutyKey));
}

void TfrmRicevuta::showStampDuty()
{
    // A normalised copy, so the check sees the amount Save would store while the fields keep what
    // was typed.
    TSchedaRicevuta receipt = fields();
    ReceiptRules::NormalizeAmount(receipt);
    // The reminder is cleared only when it is the text shown, so other status messages stay.
    if (stampDutyDue(receipt))
        m_panInfo->setText(ReceiptRules::kStampDutyReminder);
    else if (m_panInfo->text() == ReceiptRules::kStampDutyReminder)
        m_panInfo->clear();
}

void TfrmRicevuta::setArchive(const QString &path, const QString &caption)
{
    // Called by the year window before the editor shows; archivePath reads this label back.
    m_lblFile->setText(path);
    setWindowTitle(caption);
}

QString TfrmRicevuta::archivePath() const
{
    return m_lblFile->text();
}

TSchedaRicevuta TfrmRicevuta::fields() const
{
    // A fresh copy read from the widgets on each call: the screen, not the archive.
    return m_fields.read();
}

void TfrmRicevuta::loadFields(const TSchedaRicevuta &record, const QString &position)
{
    // The fields are written trimmed, while m_shown keeps the record as passed, for the change
    // check on Save.
    m_fields.write(record, TextRules::Trim);
    m_lblPosizione->setText(position);
    m_shown = record;
    showStampDuty();
}

void TfrmRicevuta::focusField(QString TSchedaRicevuta::*member)
{
    m_fields.widget(member)->setFocus(Qt::OtherFocusReason);
}

qint64 TfrmRicevuta::position() const
{
    // Empty or non-numeric text gives 0, the value for a receipt not yet in the archive.
    return TextRules::Trim(m_lblPosizione->text()).toLongLong();
}

void TfrmRicevuta::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore after minimising shows the window again without the program
    // asking: the receipt being typed must stay as it is.
    if (!event->spontaneous())
        FormShow();
}

void TfrmRicevuta::FormShow()
{
    // A new session: the receiver lines come from the settings, and the rest is cleared to a blank
    // receipt dated today.
    const Profile settings(m_context.folder.settingsFile());
    for (int i = 0; i < 4; ++i)
        m_fields.setText(kReceiverLines[i], settings.Read(ReceiptRules::kReceiverSection, ReceiptRules::ReceiverKey(i + 1)));
    m_fields.clear({&R::NumRic, &R::Pagatore01, &R::Pagatore02, &R::ImpLettere, &R::Causale01, &R::Causale02,
                    &R::Intero, &R::Importo});
    // With no position, a Save straight away adds a new record.
    m_lblPosizione->clear();
    m_fields.setText(&R::CentLettere, QStringLiteral("00"));
    m_fields.setText(&R::Cents, QStringLiteral("00"));
    m_fields.setText(&R::Data, Formats::FormatDate(Clock::today()));
    // The focus goes to the payer, the first field a new receipt needs.
    focusField(&R::Pagatore01);
}

void TfrmRicevuta::clearReceipt()
{
    // Unlike FormShow, keeps the receipt number and the receiver lines; Intero gets 0,00 to match
    // the cleared amount.
    m_fields.setText(&R::Data, Formats::FormatDate(Clock::today()));
    m_fields.clear({&R::Importo, &R::ImpLettere, &R::Pagatore01, &R::Pagatore02, &R::Causale01, &R::Causale02});
    m_fields.setText(&R::Cents, QStringLiteral("00"));
    m_fields.setText(&R::CentLettere, QStringLiteral("00"));
    m_fields.setText(&R::Intero, QStringLiteral("0,00"));
    m_lblPosizione->clear();
}

bool TfrmRicevuta::archiveFailure(bool warningKind, const CardNavigation::Result<TSchedaRicevuta> &result)
{
    // Tell's result is returned unchanged; callers repeat their step when it is true.
    return ArchiveTrouble::Tell(this, warningKind ? Messages::Kind::Warning : Messages::Kind::Error, result);
}

void TfrmRicevuta::cmdNuovoClick()
{
    // The start is read on every New, so a change in the numbering dialog applies at once; blank
    // means 1.
    QString start = TextRules::Trim(Profile(m_context.folder.settingsFile())
                                        .Read(ReceiptRules::kNumberingSection, ReceiptRules::kStartKey));
    if (start.isEmpty())
        start = QStringLiteral("1");
    m_lblInizio->setText(start);
    // The archive's records are counted first. When that fails and Tell returns true, the whole
    // step runs again.
    const auto counted = CardNavigation::Count<R>(archivePath());
    if (counted.outcome == Navigation::Failed) {
        if (archiveFailure(false, counted))
            cmdNuovoClick();
        return;
    }
    clearReceipt();
    // The proposed number comes from the start and the record count. The fields are already
    // cleared at this point, so a refused number leaves a cleared receipt with its earlier number.
    const auto number = ReceiptRules::ProposedNumber(start, counted.number);
    if (!number) {
        archiveFailure(false, {});
        return;
    }
    m_fields.setText(&R::NumRic, QString::number(*number));
    focusField(&R::Pagatore01);
    // Screen readers hear the new number, since the focus lands on the payer rather than on the
    // number.
    Accessibility::Announce(this, ReceiptTexts::kNewReceiptSaid.arg(*number));
}

void TfrmRicevuta::cmdSalvaClick()
{
    TSchedaRicevuta record = fields();
    // The amount is normalised and written back to its four fields, so the screen shows what will
    // be stored.
    ReceiptRules::NormalizeAmount(record);
    for (auto member : {&R::Importo, &R::Cents, &R::CentLettere, &R::Intero})
        m_fields.setText(member, record.*member);
    // Check gives the first problem as an index into kSaveRefused and into focus, which must keep
    // the same order. The date takes the focus both when it is missing and when it is invalid.
    if (const auto problem = ReceiptRules::Check(record)) {
        Messages::Warning(this, ReceiptTexts::kSaveRefused[int(*problem)]);
        static QString R::*const focus[] = {&R::NumRic, &R::Data, &R::Data, &R::Pagatore01, &R::Causale01};
        focusField(focus[int(*problem)]);
        return;
    }

    // The position tells SaveAsking which record this is, with empty meaning none yet. m_shown
    // lets it spot a change made elsewhere since the receipt was shown, and the user then chooses
    // through kChangedElsewhere.
    const auto saved = ArchiveTrouble::SaveAsking(this, Messages::Kind::Warning, archivePath(), record, position(),
                                                  m_shown, ReceiptTexts::kChangedElsewhere);
    switch (saved.outcome) {
    case Navigation::Overwritten:
    case Navigation::Appended: {
        const bool appended = saved.outcome == Navigation::Appended;
        if (appended)
            m_lblPosizione->setText(QString::number(saved.number));
        // Encoding and decoding again makes m_shown equal the stored form rather than the screen
        // text, so the next change check compares like with like.
        m_shown = R::decode(record.encode());
        const QString done = appended ? ReceiptTexts::kAppended : ReceiptTexts::kSavedChanges;
        // The stamp-duty reminder is added to the confirmation when it is due.
        Messages::Information(this, stampDutyDue(record)
                                        ? done + QStringLiteral("\r\n\r\n") + ReceiptRules::kStampDutyReminder
                                        : done);
        break;
    }
    case Navigation::Load:
        // The user chose to reload: the stored version replaces the fields, and its number becomes
        // the position.
        loadFields(saved.record, QString::number(saved.number));
        break;
    // Any other outcome leaves the fields and the position as they were.
    default:
        break;
    }
}

void TfrmRicevuta::cmdDuplicaClick()
{
    // Only a receipt shown from the archive can be duplicated.
    if (TextRules::Trim(m_lblPosizione->text()).isEmpty()) {
        Messages::Warning(this, ReceiptTexts::kDuplicateNeedsSaved);
        return;
    }
    // Clearing the position makes the next Save add a new record. It stays cleared even when the
    // archive step below fails.
    m_lblPosizione->clear();
    if (const auto ready = CardNavigation::Duplicate<R>(archivePath()); ready.outcome == Navigation::Failed) {
        archiveFailure(false, ready);
        return;
    }
    // All other fields stay, so the copy keeps payer, reason and amount; the number is left for
    // the user to type.
    m_fields.clear({&R::NumRic});
    m_fields.setText(&R::Data, Formats::FormatDate(Clock::today()));
    focusField(&R::NumRic);
    Messages::Information(this, ReceiptTexts::kDuplicated);
}

void TfrmRicevuta::browse(CardNavigation::Step step, bool warningKind)
{
    // The step is taken from the current position, which is 0 when nothing from the archive is
    // shown.
    const auto result = CardNavigation::Browse<R>(archivePath(), step, position());
    switch (result.outcome) {
    case Navigation::Load:
        loadFields(result.record, QString::number(result.number));
        // Number and date are announced because browsing does not move the focus.
        Accessibility::Announce(this,
                                ReceiptTexts::kReceiptSaid.arg(TextRules::Trim(result.record.NumRic),
                                                               TextRules::Trim(result.record.Data)),
                                true);
        break;
    case Navigation::Empty:
        // Next on an empty archive leaves no number that Save would overwrite.
        if (step == CardNavigation::Step::Next)
            m_lblPosizione->clear();
        Messages::Information(this, ReceiptTexts::kEmptyArchive);
        break;
    case Navigation::Failed:
        // A retry repeats the same step. Only First reports failures as warnings; the other steps
        // report them as errors.
        if (archiveFailure(warningKind, result))
            browse(step, warningKind);
        break;
    default:
        break;
    }
}

void TfrmRicevuta::cmdPrimoClick()
{
    browse(CardNavigation::Step::First, true);
}

void TfrmRicevuta::cmdUltimoClick()
{
    browse(CardNavigation::Step::Last, false);
}

void TfrmRicevuta::cmdAvantiClick()
{
    browse(CardNavigation::Step::Next, false);
}

void TfrmRicevuta::cmdIndietroClick()
{
    browse(CardNavigation::Step::Previous, false);
}

void TfrmRicevuta::cmdTrovaClick()
{
    FormKit::openModal(std::make_unique<TfrmTrovaRic>(m_context, archivePath(), this), [this](TfrmTrovaRic &search) {
        // The tag tells the search that it was opened from the receipt editor.
        search.lblMemory()->setText(QStringLiteral("ricevuta"));
        // The chosen receipt and its place: a save then overwrites that record.
        search.setHandOver([this](const TSchedaRicevuta &receipt, qint64 number) {
            loadFields(receipt, QString::number(number));
        });
    });
}

void TfrmRicevuta::impPagatoreClick()
{
    FormKit::openModal(std::make_unique<TfrmTrovaClienti>(m_context, this), [this](TfrmTrovaClienti &search) {
        search.lblMemory()->setText(QStringLiteral("ricevuta"));
        // The payer's two lines and usual reason; the receipt stays where it is in the archive.
        search.setHandOver([this](const TSchedaPagatore &payer, qint64) {
            // Each payer value is trimmed before it replaces its line; number, date and amount
            // stay as typed.
            m_fields.setText(&R::Pagatore01, TextRules::Trim(payer.Cliente));
            m_fields.setText(&R::Pagatore02, TextRules::Trim(payer.Estremi));
            m_fields.setText(&R::Causale01, TextRules::Trim(payer.CausaleRigo1));
            m_fields.setText(&R::Causale02, TextRules::Trim(payer.CausaleRigo2));
        });
    });
}

void TfrmRicevuta::txtImportoKeyUp()
{
    // The words are rebuilt from the euro digits on every edit, then the reminder is checked
    // again.
    m_fields.setText(&R::ImpLettere, ReceiptRules::WordsOfEuros(m_fields.text(&R::Importo)));
    showStampDuty();
}

void TfrmRicevuta::txtCentsKeyUp()
{
    const QString cents = m_fields.text(&R::Cents);
    // Blank cents leave the words empty; any other text is copied as typed.
    m_fields.setText(&R::CentLettere, TextRules::Trim(cents).isEmpty() ? QString() : cents);
    showStampDuty();
}

void TfrmRicevuta::txtCentsExit()
{
    const QString cents = m_fields.text(&R::Cents);
    const QString left = ReceiptRules::CentsOnLeave(cents);
    // Written only when CentsOnLeave changes the text, keeping digits and words alike.
    if (left != cents) {
        m_fields.setText(&R::Cents, left);
        m_fields.setText(&R::CentLettere, left);
    }
}

// Each line is written trimmed under its own key. The first failure stops the loop, so the later
// lines keep their stored values.
bool TfrmRicevuta::writeReceiverLines()
{
    const Profile settings(m_context.folder.settingsFile());
    for (int i = 0; i < 4; ++i) {
        const QString line = TextRules::Trim(m_fields.text(kReceiverLines[i]));
        QString error;
        if (!settings.Write(ReceiptRules::kReceiverSection, ReceiptRules::ReceiverKey(i + 1), line, &error)) {
            Messages::Error(this, error + ReceiptTexts::kReceiverNotSaved);
            return false;
        }
    }
    return true;
}

void TfrmRicevuta::closeEvent(QCloseEvent *event)
{
    // Whatever the settings file does, Esci leaves: the user was told what was not saved.
    writeReceiverLines();
    QWidget::closeEvent(event);
    // The close goes ahead whatever the write did, and the start window is shown next.
    m_context.forms->frmAvvio->show();
}
