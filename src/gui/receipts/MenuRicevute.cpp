/*
 * The start window of the receipts area. The user types a year and either opens that year's
 * archive in the receipt editor or checks its numbering. The hidden lblMemory label decides where
 * the window leads. Showing resets it to "avvio", Apri sets it to "ricevute" just before closing,
 * and closeEvent shows the editor or the start window to match. Both actions share chosenYear and
 * build the archive path from the program folder and the year.
 */
#include "gui/receipts/MenuRicevute.h"

#include "core/archive/ArchiveFiles.h"
#include "core/archive/CardNavigation.h"
#include "core/base/Clock.h"
#include "core/base/Formats.h"
#include "core/base/TextRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Keyboard.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/PictureButton.h"
#include "gui/receipts/ReceiptTexts.h"
#include "gui/receipts/Ricevuta.h"
#include "gui/receipts/VerificaNumerazione.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
using FormKit::kPanelHeight;
using FormKit::kPanelWidth;
} // namespace

TfrmMenuRicevute::TfrmMenuRicevute(const AppContext &context)
    : m_context(context)
{
    Formats::Install();
    m_panel = FormKit::makeWorkArea(this, QStringLiteral("frmMenuRicevute"),
                                    QStringLiteral(" Quorvane - Emissione Ricevute"));
    FormKit::setGradient(this, QColor(30, 80, 170), Qt::white);

    auto *imgTitolo = new QLabel(m_panel);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    imgTitolo->setGeometry(84, 24, 826, 67);
    Artwork::show(imgTitolo, Artwork::band(826, 67, QStringLiteral("EMISSIONE RICEVUTE"), Qt::white,
                                       QColor(20, 60, 150), 36));

    auto *lblInfo = new QLabel(QStringLiteral("In questo ambiente di lavoro si archiviano e si stampano le "
                                              "ricevute generiche di pagamento."),
                               m_panel);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(84, 100, 826, 24);
    lblInfo->setAlignment(Qt::AlignCenter);

    auto *imgRicevute = new QLabel(m_panel);
    imgRicevute->setObjectName(QStringLiteral("imgRicevute"));
    imgRicevute->setGeometry(120, 170, 288, 268);
    imgRicevute->setPixmap(Artwork::workAreaIcon(Artwork::WorkArea::Receipts, 288, 268));

    auto *box = new QGroupBox(QStringLiteral("Archivio ricevute di pagamento:"), m_panel);
    box->setObjectName(QStringLiteral("intAnnoPreventivi"));
    box->setGeometry(500, 220, 380, 150);
    auto *titAnno = new QLabel(QStringLiteral("Anno:"), box);
    titAnno->setObjectName(QStringLiteral("titAnnoPreventivi"));
    titAnno->setGeometry(24, 62, 60, 24);
    m_txtAnno = new QLineEdit(box);
    m_txtAnno->setObjectName(QStringLiteral("txtAnnoPreventivi"));
    m_txtAnno->setGeometry(90, 56, 120, 36);
    // With the length capped at 4, chosenYear only has to refuse shorter input.
    m_txtAnno->setMaxLength(4);
    m_txtAnno->setAccessibleName(QStringLiteral("Anno dell'archivio ricevute"));
    titAnno->setBuddy(m_txtAnno);
    QFont bold = m_txtAnno->font();
    bold.setBold(true);
    bold.setPointSize(14);
    m_txtAnno->setFont(bold);
    FormKit::installDigitFilter(m_txtAnno);
    auto *btnApri = new QPushButton(QStringLiteral("Apri"), box);
    FormKit::plainButton(btnApri);
    btnApri->setObjectName(QStringLiteral("btnApriPreventivi"));
    btnApri->setGeometry(230, 56, 120, 36);
    FormKit::installEnterRing({m_txtAnno, btnApri});
    btnApri->setAccessibleName(QStringLiteral("Apri l'archivio dell'anno"));
    connect(btnApri, &QPushButton::clicked, this, &TfrmMenuRicevute::btnApriPreventiviClick);

    auto *btnVerifica = new QPushButton(QStringLiteral("Verifica numerazione"), m_panel);
    FormKit::plainButton(btnVerifica);
    btnVerifica->setObjectName(QStringLiteral("btnVerifica"));
    btnVerifica->setGeometry(500, 386, 380, 36);
    btnVerifica->setAccessibleName(QStringLiteral("Verifica la numerazione delle ricevute dell'anno"));
    btnVerifica->setToolTip(QStringLiteral("Numeri mancanti o ripetuti nell'archivio dell'anno"));
    connect(btnVerifica, &QPushButton::clicked, this, &TfrmMenuRicevute::btnVerificaClick);
    // The shortcut belongs to the window, so it clicks the button only while that button is
    // visible.
    bindWindowKey(btnVerifica, QKeySequence(Qt::CTRL | Qt::Key_K), [btnVerifica] {
        if (btnVerifica->isVisible())
            btnVerifica->click();
    });

    auto *imgGuida = new PictureButton(QStringLiteral("imgGuida"),
                                       Artwork::workAreaButton(QStringLiteral("Guida"), 120, 36), m_panel);
    imgGuida->move(20, kPanelHeight - 56);
    imgGuida->setKey(QKeySequence(Qt::Key_F1));
    connect(imgGuida, &PictureButton::clicked, this, [this] {
        // Help from this window shows the editor's help text under the receipts title.
        ShowHelp(m_context, this, ReceiptTexts::kHelpTitle, TfrmRicevuta::HelpText());
    });
    auto *imgEsci = new PictureButton(QStringLiteral("imgEsci"),
                                      Artwork::workAreaButton(QStringLiteral("Esci"), 120, 36), m_panel);
    imgEsci->move(kPanelWidth - 140, kPanelHeight - 56);
    imgEsci->setKey(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(imgEsci, &PictureButton::clicked, this, &QWidget::close);
    Keyboard::escapeCloses(this);

    // Hidden flag read by closeEvent; "avvio" means going back to the start window.
    m_lblMemory = new QLabel(QStringLiteral("avvio"), this);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();
}

void TfrmMenuRicevute::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring after minimising keeps the year as the user left it.
    if (event->spontaneous())
        return;
    // Each show started by the program puts the current year in the field, zero-padded to four
    // digits: a year of 987 would read 0987.
    m_txtAnno->setText(QString::number(Clock::today().year()).rightJustified(4, QLatin1Char('0')));
    // Resetting the flag means that closing with Esc or Esci returns to the start window unless
    // Apri runs first.
    m_lblMemory->setText(QStringLiteral("avvio"));
    m_txtAnno->setFocus(Qt::OtherFocusReason);
}


std::optional<QString> TfrmMenuRicevute::chosenYear()
{
    // The length is checked on the raw text, before trimming.
    if (m_txtAnno->text().size() != 4) {
        Messages::Warning(this, ReceiptTexts::kYearNeedsFourDigits);
        m_txtAnno->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return TextRules::Trim(m_txtAnno->text());
}

void TfrmMenuRicevute::btnApriPreventiviClick()
{
    const std::optional<QString> chosen = chosenYear();
    if (!chosen)
        return;
    const QString &year = *chosen;
    // The editor gets the year's archive path and a window title ending in that year. It is shown
    // only later, by closeEvent.
    m_context.forms->frmRicevuta->setArchive(ReceiptArchivePath(m_context.folder.path(), year),
                                             QStringLiteral(" Quorvane - Archivio ricevute anno ") + year);
    // Set before close() so that closeEvent opens the editor rather than the start window.
    m_lblMemory->setText(QStringLiteral("ricevute"));
    close();
}

void TfrmMenuRicevute::btnVerificaClick()
{
    const std::optional<QString> chosen = chosenYear();
    if (!chosen)
        return;
    const QString &year = *chosen;
    const QString archive = ReceiptArchivePath(m_context.folder.path(), year);
    // The check gets the same archive path and year; the second argument sets up its hand-over.
    FormKit::openModal(std::make_unique<TfrmVerificaNumerazione>(m_context, archive, year, this),
                       [this, archive](TfrmVerificaNumerazione &check) {
                           // A line opens its receipt in the editor of that year.
                           check.setHandOver([this, archive](qint64 record) {
                               // The record number from the chosen line is read again from the
                               // archive, so the editor gets the stored receipt. Any outcome but
                               // Load is reported as an archive failure, and nothing switches.
                               const auto loaded = CardNavigation::Load<TSchedaRicevuta>(archive, record);
                               if (loaded.outcome != CardNavigation::Outcome::Load) {
                                   Messages::Error(this, Messages::kArchiveFailure);
                                   return;
                               }
                               // Opening the year first switches to the editor. Loading afterwards
                               // keeps the editor's own show handling, which clears the fields,
                               // from wiping the loaded receipt. The record number becomes the
                               // editor's position, so a Save there overwrites this receipt.
                               btnApriPreventiviClick();
                               m_context.forms->frmRicevuta->loadFields(loaded.record, QString::number(record));
                           });
                       });
}

void TfrmMenuRicevute::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Trimmed compare. Any other value, including the reset "avvio", leads back to the start
    // window.
    if (TextRules::Trim(m_lblMemory->text()) == QLatin1String("ricevute"))
        m_context.forms->frmRicevuta->show();
    else
        m_context.forms->frmAvvio->show();
}
