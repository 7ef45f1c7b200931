/*
 * Payer card work area that shows, edits and saves one TSchedaPagatore at a time. The constructor
 * builds five group boxes filled from kFields through a FieldTable, then side check buttons, a
 * tool column, a navigation strip and a status line fed by hover texts. card() gathers the widgets
 * into a record, and showCard() does the reverse, keeping the shown record in m_shown so a save
 * can tell whether the archive changed meanwhile. The position label holds the record number; an
 * empty label means a card not yet saved. Attachments live in hidden labels and reach the archive
 * only through card().
 */
#include "gui/payers/Clienti.h"

#include "core/archive/ArchiveFiles.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "core/payers/PayerCardRules.h"
#include "gui/kit/Accessibility.h"
#include "gui/kit/ArchiveTrouble.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"
#include "gui/payers/AllegaCartella.h"
#include "gui/payers/Carta.h"
#include "gui/payers/CodFisc.h"
#include "gui/payers/ExpClienti.h"
#include "gui/payers/Iban.h"
#include "gui/payers/PartitaIva.h"
#include "gui/payers/PayerCardOutput.h"
#include "gui/payers/PayerTexts.h"
#include "gui/payers/Ricontatta.h"
#include "gui/payers/TrovaClienti.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>

namespace {

using FormKit::kPanelHeight;
using FormKit::kPanelWidth;
using P = TSchedaPagatore;
using Navigation = CardNavigation::Outcome;
using Shape = FormKit::TextShape;

// The values index the list of group boxes in kSections order, so the enum and kSections must keep
// the same order.
enum Section { Personal, Contacts, Fiscal, Other, FollowUp };

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Tops of the fields of the three rows of a section, below their captions.
constexpr int kRow1 = 40;
// Rows are 44 apart: a 160-high section ends its third row at 128 + 22 = 150, and a 116-high one
// its second at 84 + 22 = 106.
constexpr int kRow2 = 84;
constexpr int kRow3 = 128;
constexpr int kHeight = 22;

// Every field, check box and side button shares this 22-pixel height.
QRect at(int left, int top, int width)
{
    return QRect(left, top, width, kHeight);
}

// The card's 29 fields in tab order, which is also the Enter ring; each
// field's width is that of its record field.
const QList<FieldTable<P>::Field> kFields = {
    {"txtCliente", &P::Cliente, 50, at(10, kRow1, 370), kLeft, FieldInput::Text, 1, Personal, Shape::AsTyped,
     "Cognome e nome Pagatore (rigo 1):"},
    {"txtEstremi", &P::Estremi, 250, at(390, kRow1, 396), kLeft, FieldInput::Text, 2, Personal, Shape::AsTyped,
     "Dati identificativi (rigo 2):"},
    {"txtSesso", &P::Sesso, 1, at(10, kRow2, 50), kLeft, FieldInput::Text, 3, Personal, Shape::Capitals, "Sesso:"},
    {"txtRecapito", &P::Recapito, 50, at(70, kRow2, 200), kLeft, FieldInput::Text, 4, Personal, Shape::AsTyped,
     "Recapito preferenziale:"},
    {"txtIndirizzoRes", &P::IndirizzoRes, 50, at(280, kRow2, 420), kLeft, FieldInput::Text, 5, Personal,
     Shape::AsTyped, "Residente in Via / Piazza e numero civico:"},
    {"txtProvRes", &P::ProvRes, 2, at(710, kRow2, 76), kLeft, FieldInput::Choice, 6, Personal, Shape::TrimCapitals,
     "Prov.", nullptr, "Provincia di residenza"},
    {"txtComuneRes", &P::ComuneRes, 50, at(10, kRow3, 250), kLeft, FieldInput::Text, 7, Personal, Shape::AsTyped,
     "Comune di residenza:"},
    {"txtCapRes", &P::CapRes, 5, at(270, kRow3, 70), kLeft, FieldInput::Text, 8, Personal, Shape::Capitals, "CAP:"},
    {"txtDataNasc", &P::DataNasc, 30, at(350, kRow3, 120), kLeft, FieldInput::Text, 9, Personal, Shape::AsTyped,
     "Data di nascita:"},
    {"txtComuneNasc", &P::ComuneNasc, 50, at(480, kRow3, 220), kLeft, FieldInput::Text, 10, Personal,
     Shape::AsTyped, "Comune di nascita:"},
    {"txtProvNasc", &P::ProvNasc, 2, at(710, kRow3, 76), kLeft, FieldInput::Choice, 11, Personal,
     Shape::TrimCapitals, "Prov.", nullptr, "Provincia di nascita"},
    {"txtTelCasa", &P::TelCasa, 30, at(10, kRow1, 250), kLeft, FieldInput::Text, 12, Contacts, Shape::AsTyped,
     "Tel. casa:"},
    {"txtTelUff", &P::TelUff, 30, at(270, kRow1, 250), kLeft, FieldInput::Text, 13, Contacts, Shape::AsTyped,
     "Tel. ufficio:"},
    {"txtTelCel", &P::TelCel, 30, at(530, kRow1, 256), kLeft, FieldInput::Text, 14, Contacts, Shape::AsTyped,
     "Tel. cellulare:"},
    {"txtFax", &P::Fax, 30, at(10, kRow2, 250), kLeft, FieldInput::Text, 15, Contacts, Shape::AsTyped, "Fax:"},
    {"txtEmail", &P::Email, 50, at(270, kRow2, 470), kLeft, FieldInput::Text, 16, Contacts, Shape::Trim, "E-mail:"},
    {"txtCodFisc", &P::CodFisc, 16, at(10, kRow1, 220), kLeft, FieldInput::Text, 17, Fiscal, Shape::TrimCapitals,
     "Codice fiscale:"},
    {"txtCarta", &P::Carta, 30, at(280, kRow1, 300), kLeft, FieldInput::Digits, 18, Fiscal, Shape::AsTyped,
     "Carta di credito n."},
    {"txtScadeCarta", &P::ScadeCarta, 30, at(630, kRow1, 156), kLeft, FieldInput::Text, 19, Fiscal, Shape::AsTyped,
     "Scadenza:"},
    {"txtPartitaIva", &P::PartitaIva, 11, at(10, kRow2, 220), kLeft, FieldInput::Digits, 20, Fiscal,
     Shape::AsTyped, "Partita IVA:"},
    {"txtIban", &P::Iban, 27, at(280, kRow2, 470), kLeft, FieldInput::Text, 21, Fiscal, Shape::TrimCapitals,
     "IBAN:"},
    {"txtDocumento", &P::Documento, 120, at(10, kRow1, 250), kLeft, FieldInput::Text, 22, Other, Shape::AsTyped,
     "Estremi documento:"},
    {"txtOccupazione", &P::CausaleRigo1, 250, at(270, kRow1, 250), kLeft, FieldInput::Text, 23, Other,
     Shape::AsTyped, "Causale pagamento (rigo 1):"},
    {"txtCivile", &P::CausaleRigo2, 250, at(530, kRow1, 256), kLeft, FieldInput::Text, 24, Other, Shape::AsTyped,
     "Causale pagamento (rigo 2):"},
    {"txtTitoli", &P::Titoli, 120, at(10, kRow2, 250), kLeft, FieldInput::Text, 25, Other, Shape::AsTyped,
     "Titoli e qualifiche:"},
    {"txtProdotti", &P::Prodotti, 120, at(270, kRow2, 250), kLeft, FieldInput::Text, 26, Other, Shape::AsTyped,
     "Prodotti o servizi di interesse:"},
    {"txtZona", &P::Zona, 50, at(530, kRow2, 256), kLeft, FieldInput::Text, 27, Other, Shape::AsTyped,
     "Zona di appartenenza:"},
    {"txtQuestioni", &P::Questioni, 250, at(10, kRow1, 600), kLeft, FieldInput::Text, 28, FollowUp, Shape::AsTyped,
     "Questioni in sospeso:"},
    {"txtNote", &P::Note, 250, at(10, kRow2, 776), kLeft, FieldInput::Text, 29, FollowUp, Shape::AsTyped, "Note:"},
};

// The attachment slots as the record holds them.
QString P::*const kFiles[] = {&P::File01, &P::File02, &P::File03};
// Index i of both arrays pairs with m_lblFiles and m_lblDescs at i, all three slots in the same
// order.
QString P::*const kDescs[] = {&P::Desc01, &P::Desc02, &P::Desc03};

// A group box's object name, caption, top and height in the panel.
struct SectionFrame
{
    const char *name;
    const char *title;
    int top;
    int height;
};
// Each top is the previous top plus its height plus 4, e.g. 8 + 160 + 4 = 172.
const SectionFrame kSections[] = {
    {"grpAnagrafica", " Dati anagrafici ", 8, 160},
    {"grpRecapiti", " Recapiti ", 172, 116},
    {"grpFiscali", " Dati fiscali e bancari ", 292, 116},
    {"grpAltro", " Altre informazioni ", 412, 116},
    {"grpSospeso", " Questioni in sospeso ", 532, 116},
};

} // namespace

// The order of steps matters: the status line must exist before buildSections passes it to the
// fields, m_hoverBackground is seeded before the builders append to it, and hover texts are
// installed only once both builders have filled m_hovers.
TfrmClienti::TfrmClienti(const AppContext &context)
    : m_context(context)
    , m_fields(kFields)
{
    Formats::Install();
    QWidget *panel = FormKit::makeWorkArea(this, QStringLiteral("frmClienti"), PayerTexts::kCaption);
    FormKit::setGradient(this, QColor(40, 110, 70), QColor(220, 236, 226));
    FormKit::setGradient(panel, QColor(200, 225, 210), QColor(240, 247, 242));
    m_panInfo = FormKit::addStatusLine(panel, QRect(8, kPanelHeight - 30, 796, 26), PayerTexts::kReady);
    // The window and panel come first; the builders add boxes, the picture and the position label,
    // and each is then given an empty hover list.
    m_hoverBackground = {this, panel};
    buildSections(panel);
    buildButtons(panel);
    for (QWidget *background : std::as_const(m_hoverBackground))
        FormKit::installHoverTexts(m_panInfo, background, {});
    FormKit::installHoverTexts(m_panInfo, panel, m_hovers);
}

// Group boxes are created in kSections order, so areas.at(section) finds the box named by Section.
void TfrmClienti::buildSections(QWidget *panel)
{
    QList<QWidget *> areas;
    for (const SectionFrame &section : kSections) {
        auto *frame = new QGroupBox(QLatin1String(section.title), panel);
        frame->setObjectName(QLatin1String(section.name));
        frame->setGeometry(8, section.top, 796, section.height);
        areas.append(frame);
        m_hoverBackground.append(frame);
    }
    // m_fields creates and places the 29 widgets in their boxes; the province codes feed the two
    // Choice fields.
    m_fields.build(areas, this, m_panInfo, PayerCardRules::ProvinceCodes());

    // Placed at x 630 in the FollowUp box, to the right of Questioni, which ends at 610.
    m_chkRicontatta = new QCheckBox(QStringLiteral("Da ricontattare"), areas.at(FollowUp));
    m_chkRicontatta->setObjectName(QStringLiteral("chkRicontatta"));
    // Told apart from the button that lists the payers to recontact.
    m_chkRicontatta->setAccessibleName(QStringLiteral("Pagatore da ricontattare"));
    m_chkRicontatta->setGeometry(630, kRow1, 156, kHeight);
    m_hovers.append({m_chkRicontatta, QStringLiteral("Annota che il Pagatore è da ricontattare per questioni in sospeso.")});
    // Slots the check box between Questioni (28) and Note (29) in Tab order.
    QWidget::setTabOrder(m_fields.widget(&P::Questioni), m_chkRicontatta);
    QWidget::setTabOrder(m_chkRicontatta, m_fields.widget(&P::Note));

    // The small buttons beside the fields they check or use, each after
    // its field in the Tab order and named by what it does.
    const struct
    {
        const char *name;
        Section section;
        // The y is the row's top minus 2, so a 26-high button spans from 2 above to 2 below its
        // 22-high field; x leaves 6 to 10 pixels after the field, e.g. CodFisc ends at 230 and its
        // button sits at 236.
        QPoint place;
        QString P::*field;
        const char *spoken;
        const char *hover;
        void (TfrmClienti::*action)();
    } sideButtons[] = {
        {"btnEmail", Contacts, {750, kRow2 - 2}, &P::Email, "Invia una e-mail",
         "Invia una e-mail all'indirizzo indicato.", &TfrmClienti::btnEmailClick},
        {"btnCodFisc", Fiscal, {236, kRow1 - 2}, &P::CodFisc, "Controlla il codice fiscale",
         "Controlla il codice fiscale.", &TfrmClienti::btnCodFiscClick},
        {"btnCarta", Fiscal, {586, kRow1 - 2}, &P::Carta, "Controlla il numero di carta di credito",
         "Controlla il numero di carta di credito.", &TfrmClienti::btnCartaClick},
        {"btnPartitaIva", Fiscal, {236, kRow2 - 2}, &P::PartitaIva, "Controlla la partita IVA",
         "Controlla il numero di partita IVA.", &TfrmClienti::btnPartitaIvaClick},
        {"btnIban", Fiscal, {756, kRow2 - 2}, &P::Iban, "Controlla l'IBAN", "Controlla l'IBAN.",
         &TfrmClienti::btnIbanClick},
    };
    for (const auto &b : sideButtons) {
        auto *button = new PictureButton(QLatin1String(b.name),
                                         Artwork::workAreaButton(QStringLiteral("\u2713"), 30, 26), areas.at(b.section));
        button->move(b.place);
        button->setAccessibleName(QString::fromUtf8(b.spoken));
        // Puts each button right after the field it checks, so Tab goes field, button, next field.
        QWidget::setTabOrder(m_fields.widget(b.field), button);
        m_hovers.append({button, QString::fromUtf8(b.hover)});
        if (b.action)
            connect(button, &PictureButton::clicked, this, b.action);
        else
            button->setEnabled(false);
    }

    // Hidden labels parented to the window hold the three attachment names and descriptions; they
    // are never shown and only card(), showCard() and the attachment window read or write them.
    for (int i = 1; i <= 3; ++i) {
        auto *file = new QLabel(this);
        file->setObjectName(QStringLiteral("lblFile0%1").arg(i));
        file->hide();
        m_lblFiles.append(file);
        auto *description = new QLabel(this);
        description->setObjectName(QStringLiteral("lblDesc0%1").arg(i));
        description->hide();
        m_lblDescs.append(description);
    }
}

void TfrmClienti::buildButtons(QWidget *panel)
{
    // Preview, Print and PDF all take card(), so they use what is on screen, unsaved edits
    // included.
    const QList<FormKit::ToolButton> column = {
        {"cmdNuovo", "Nuovo", 159, "Ctrl+N", "Prepara la schermata per la registrazione di una nuova scheda.",
         [this] {
             cmdNuovoClick();
             Accessibility::Announce(this, PayerTexts::kNewCardSaid);
         }},
        {"cmdDuplica", "Duplica", 159, "Ctrl+D", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.",
         [this] { cmdDuplicaClick(); }},
        {"cmdFile", "Allega file", 159, "Ctrl+L", "Allega file alla scheda corrente.", [this] { cmdFileClick(); }},
        {"cmdSalva", "Salva", 159, "Ctrl+S", "Salva la scheda corrente in archivio.", [this] { cmdSalvaClick(); }},
        {"cmdTrova", "Trova", 159, "Ctrl+F", "Trova una scheda in archivio.", [this] { cmdTrovaClick(); }},
        {"cmdAnteprima", "Anteprima", 159, "Ctrl+Shift+P", "Visualizza l'anteprima di stampa.",
         [this] { PreviewPayerCard(m_context, card(), this); }},
        {"cmdStampa", "Stampa", 159, "Ctrl+P", "Stampa la scheda corrente.", [this] { PrintPayerCard(m_context, card(), this); }},
        {"cmdPDF", "Crea PDF", 159, "Ctrl+Shift+E", "Esporta la scheda in formato .PDF.",
         [this] { ExportPayerCardPdf(m_context, card(), this); }},
        {"cmdRicontatta", "Da ricontattare", 159, "Ctrl+R", "Visualizza il riepilogo dei Clienti da ricontattare.",
         [this] { cmdRicontattaClick(); }},
        {"cmdEsporta", "Esporta archivio", 159, "Ctrl+E", "Esporta le schede in archivio in un file di Microsoft Excel.",
         [this] { FormKit::openModal(std::make_unique<TfrmExpClienti>(m_context, this), [](TfrmExpClienti &) {}); }},
        {"cmdGuida", "Guida", 159, "F1", "Visualizza la guida in linea.",
         [this] { ShowHelp(m_context, this, PayerTexts::kHelpTitle, HelpText()); }},
        {"cmdEsci", "Esci", 159, "Ctrl+Q", "Esci dalla schermata di lavoro corrente.", [this] { close(); }},
    };
    // Height 12 × 40 + 8 = 488 holds the twelve buttons, so the box spans 8 to 496; the picture at
    // 504 and the strip at 612 each leave an 8-pixel gap.
    auto *buttons = FormKit::addBox(panel, "shpPulsanti", QRect(812, 8, 175, 12 * 40 + 8), Qt::white);
    m_hoverBackground.append(buttons);
    m_hovers += FormKit::buildToolbar(buttons, column, Qt::Vertical, 34);
    // Gives the list button a name different from the check box's "Pagatore da ricontattare".
    buttons->findChild<QWidget *>(QStringLiteral("cmdRicontatta"))
        ->setAccessibleName(QStringLiteral("Elenco dei Pagatori da ricontattare"));

    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("imgDecoro"));
    picture->setGeometry(812, 504, 175, 100);
    picture->setPixmap(Artwork::workAreaIcon(Artwork::WorkArea::Payers, 175, 100));
    m_hoverBackground.append(picture);

    // The lblPosizione entry has no caption or action and passes &m_lblPosizione; that label is
    // read right after buildToolbar, so the toolbar sets it through that pointer.
    const QList<FormKit::ToolButton> strip = {
        {"cmdPrimo", "|<", 26, "Ctrl+Home", "Visualizza la prima scheda in archivio.", [this] { cmdPrimoClick(); }},
        {"cmdIndietro", "<", 26, "PgUp", "Visualizza la scheda precedente in archivio.", [this] { cmdIndietroClick(); }},
        {"lblPosizione", nullptr, 34, nullptr, nullptr, {}, &m_lblPosizione},
        {"cmdAvanti", ">", 26, "PgDown", "Visualizza la scheda successiva in archivio.", [this] { cmdAvantiClick(); }},
        {"cmdUltimo", ">|", 26, "Ctrl+End", "Visualizza l'ultima scheda in archivio.", [this] { cmdUltimoClick(); }},
    };
    auto *navigation = FormKit::addBox(panel, "shpNavigazione", QRect(812, 612, 175, 50), Qt::white);
    m_hoverBackground.append(navigation);
    m_hovers += FormKit::buildToolbar(navigation, strip, Qt::Horizontal, 32);
    m_hoverBackground.append(m_lblPosizione);
}

// Builds the record from the screen: the fields via m_fields, the check box as text and the
// trimmed attachment labels.
TSchedaPagatore TfrmClienti::card() const
{
    TSchedaPagatore record = m_fields.read();
    record.Ricontatta = PayerCardRules::FollowUpText(m_chkRicontatta->isChecked());
    for (int i = 0; i < 3; ++i) {
        record.*kFiles[i] = TextRules::Trim(m_lblFiles.at(i)->text());
        record.*kDescs[i] = TextRules::Trim(m_lblDescs.at(i)->text());
    }
    return record;
}

QString TfrmClienti::payerFile() const
{
    return PayerFilePath(m_context.folder.path());
}

// An empty or non-numeric label gives 0, the value that stands for a card not yet in the archive.
qint64 TfrmClienti::position() const
{
    return TextRules::Trim(m_lblPosizione->text()).toLongLong();
}

// Fields are written trimmed; the check box changes only when FollowUpChecked can read the stored
// text, and otherwise keeps its previous state.
void TfrmClienti::showCard(const TSchedaPagatore &record, qint64 number)
{
    m_fields.write(record, TextRules::Trim);
    if (const auto checked = PayerCardRules::FollowUpChecked(record.Ricontatta))
        m_chkRicontatta->setChecked(*checked);
    for (int i = 0; i < 3; ++i) {
        m_lblFiles.at(i)->setText(TextRules::Trim(record.*kFiles[i]));
        m_lblDescs.at(i)->setText(TextRules::Trim(record.*kDescs[i]));
    }
    m_lblPosizione->setText(QString::number(number));
    // Kept so a later save can compare the archive against what was loaded.
    m_shown = record;
}

bool TfrmClienti::LoadCard(qint64 number)
{
    // The record is read whole before any control changes.
    const auto loaded = CardNavigation::Load<P>(payerFile(), number);
    // On failure the load is retried by recursion for as long as archiveFailure returns true;
    // false returns false with the screen unchanged.
    if (loaded.outcome == Navigation::Failed)
        return archiveFailure(loaded) && LoadCard(number);
    showCard(loaded.record, number);
    return true;
}

// Reports the failure as an error; its result tells the callers whether to try again.
bool TfrmClienti::archiveFailure(const CardNavigation::Result<TSchedaPagatore> &result)
{
    return ArchiveTrouble::Tell(this, Messages::Kind::Error, result);
}

// Each show() from the program starts a blank card, while spontaneous events from the window
// system leave the screen as it is.
void TfrmClienti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore after minimising keeps the card being typed.
    if (!event->spontaneous())
        cmdNuovoClick();
}

// The close goes ahead, and the start window is shown again.
void TfrmClienti::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    m_context.forms->frmAvvio->show();
}

void TfrmClienti::cmdNuovoClick()
{
    m_fields.clearAll();
    m_chkRicontatta->setChecked(false);
    // Concatenating the two lists gives one temporary list, so one loop clears all six attachment
    // labels.
    for (QLabel *label : std::as_const(m_lblFiles) + m_lblDescs)
        label->clear();
    // With the position cleared, position() gives 0 and the screen counts as a new card.
    m_lblPosizione->clear();
    m_fields.widget(&P::Cliente)->setFocus(Qt::OtherFocusReason);
}

// A card needs a name: blank or spaces only stops the save and moves the focus to Cliente.
void TfrmClienti::cmdSalvaClick()
{
    if (TextRules::Trim(m_fields.text(&P::Cliente)).isEmpty()) {
        Messages::Warning(this, PayerTexts::kNameMissing);
        m_fields.widget(&P::Cliente)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // SaveAsking gets the screen record, its position and m_shown, and uses kChangedElsewhere when
    // the archive no longer matches m_shown.
    const TSchedaPagatore record = card();
    const auto saved = ArchiveTrouble::SaveAsking(this, Messages::Kind::Error, payerFile(), record, position(),
                                                  m_shown, PayerTexts::kChangedElsewhere);
    switch (saved.outcome) {
    case Navigation::Overwritten:
        // The encode/decode round trip keeps m_shown in the form a later load from the archive
        // would give.
        m_shown = P::decode(record.encode());
        Messages::Information(this, PayerTexts::kSavedChanges);
        break;
    case Navigation::Appended:
        // A new card gets its record number, so the next save overwrites it rather than adding
        // another.
        m_lblPosizione->setText(QString::number(saved.number));
        m_shown = P::decode(record.encode());
        Messages::Information(this, PayerTexts::kAppended);
        break;
    // The archive's record replaces what was typed.
    case Navigation::Load:
        showCard(saved.record, saved.number);
        break;
    // Any other outcome leaves the screen and m_shown as they were.
    default:
        break;
    }
}

void TfrmClienti::cmdDuplicaClick()
{
    // Only a card already in the archive, one with a position, can be duplicated.
    if (TextRules::Trim(m_lblPosizione->text()).isEmpty()) {
        Messages::Warning(this, PayerTexts::kNotYetSaved);
        return;
    }
    // The fields stay and the attachments and position go, so the next save adds the copy as a new
    // card; they are cleared before the archive call, so a failure still leaves a new card on
    // screen.
    for (QLabel *label : std::as_const(m_lblFiles) + m_lblDescs)
        label->clear();
    m_lblPosizione->clear();
    if (const auto ready = CardNavigation::Duplicate<P>(payerFile()); ready.outcome == Navigation::Failed) {
        archiveFailure(ready);
        return;
    }
    m_fields.widget(&P::Cliente)->setFocus(Qt::OtherFocusReason);
    Messages::Information(this, PayerTexts::kDuplicated);
}

void TfrmClienti::browse(CardNavigation::Step step)
{
    // Steps are taken from the shown position, which is 0 for a new card.
    const auto result = CardNavigation::Browse<P>(payerFile(), step, position());
    switch (result.outcome) {
    case Navigation::Load:
        showCard(result.record, result.number);
        Accessibility::Announce(this, PayerTexts::kCardSaid.arg(result.number), true);
        break;
    // On Next the position is also cleared, so the screen counts as a new card; other steps keep
    // the shown number.
    case Navigation::Empty:
        if (step == CardNavigation::Step::Next)
            m_lblPosizione->clear();
        Messages::Information(this, PayerTexts::kEmptyArchive);
        break;
    // Retried by recursion for as long as archiveFailure returns true.
    case Navigation::Failed:
        if (archiveFailure(result))
            browse(step);
        break;
    default:
        break;
    }
}

void TfrmClienti::cmdPrimoClick()
{
    browse(CardNavigation::Step::First);
}

void TfrmClienti::cmdIndietroClick()
{
    browse(CardNavigation::Step::Previous);
}

void TfrmClienti::cmdAvantiClick()
{
    browse(CardNavigation::Step::Next);
}

void TfrmClienti::cmdUltimoClick()
{
    browse(CardNavigation::Step::Last);
}

void TfrmClienti::cmdTrovaClick()
{
    // The setup tells the search window which archive it serves and hands a chosen card back to
    // showCard.
    FormKit::openModal(std::make_unique<TfrmTrovaClienti>(m_context, this), [this](TfrmTrovaClienti &search) {
        search.lblMemory()->setText(QStringLiteral("clienti"));
        search.setHandOver([this](const TSchedaPagatore &card, qint64 number) { showCard(card, number); });
    });
}

void TfrmClienti::cmdRicontattaClick()
{
    FormKit::openModal(std::make_unique<TfrmRicontatta>(m_context, this), [this](TfrmRicontatta &list) {
        list.setHandOver([this](const TSchedaPagatore &card, qint64 number) { showCard(card, number); });
    });
}

// The address is taken as typed, and MailtoTarget builds the link handed to the system.
void TfrmClienti::btnEmailClick()
{
    TMisc::Open(PayerCardRules::MailtoTarget(m_fields.text(&P::Email)));
}

namespace {

// The check windows report their verdict themselves and hand nothing back.
template <typename Check>
void openCheck(const AppContext &context, QWidget *owner, const QString &text)
{
    // Works for any check window built from (context, owner) with preset(QString); the setup only
    // fills the field, and nothing is read back.
    FormKit::openModal(std::make_unique<Check>(context, owner), [&text](Check &check) { check.preset(text); });
}

} // namespace

void TfrmClienti::btnCodFiscClick()
{
    const QString code = TextRules::Trim(m_fields.text(&P::CodFisc));
    // The fiscal code field can hold a VAT number; when CheckFor says so, the VAT window checks it
    // instead.
    if (PayerCardRules::CheckFor(code) == PayerCardRules::FiscalCheck::PartitaIva)
        openCheck<TfrmPartitaIva>(m_context, this, code);
    else
        openCheck<TfrmCodFisc>(m_context, this, code);
}

void TfrmClienti::btnPartitaIvaClick()
{
    openCheck<TfrmPartitaIva>(m_context, this, TextRules::Trim(m_fields.text(&P::PartitaIva)));
}

void TfrmClienti::btnCartaClick()
{
    openCheck<TfrmCarta>(m_context, this, TextRules::Trim(m_fields.text(&P::Carta)));
}

void TfrmClienti::btnIbanClick()
{
    openCheck<TfrmIban>(m_context, this, TextRules::Trim(m_fields.text(&P::Iban)));
}

void TfrmClienti::cmdFileClick()
{
    // Collects the trimmed text of each label in order, three entries for three slots.
    const auto texts = [](const QList<QLabel *> &labels) {
        QStringList all;
        for (const QLabel *label : labels)
            all.append(TextRules::Trim(label->text()));
        return all;
    };
    auto window = std::make_unique<TfrmAllegaCartella>(m_context, this);
    window->lblMemory()->setText(QStringLiteral("clienti"));
    window->preset(texts(m_lblFiles), texts(m_lblDescs));
    // The window is owned by the unique_ptr and freed on every return path; a cancel leaves the
    // labels untouched.
    if (window->exec() != QDialog::Accepted)
        return;
    // The attachments become part of the card at the next Save.
    const QStringList files = window->files();
    const QStringList descriptions = window->descriptions();
    // value(i) gives an empty string past the end of a list, so with fewer than three files the
    // remaining slots are cleared.
    for (int i = 0; i < 3; ++i) {
        m_lblFiles.at(i)->setText(files.value(i));
        m_lblDescs.at(i)->setText(descriptions.value(i));
    }
}
