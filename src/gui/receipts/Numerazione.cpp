/*
 * Dialog that sets two receipt settings in the settings file: the number New starts counting from,
 * and whether the stamp-duty reminder is on. The caller's tag in the hidden lblMemory decides
 * whether the start number is included. Only with "ricevute" is it read on show and written on
 * Applica; the checkbox is always read and written. Leaving the number field normalises it through
 * ReceiptRules::NormalizeStart.
 */
#include "gui/receipts/Numerazione.h"

#include "core/base/Formats.h"
#include "core/base/Profile.h"
#include "core/base/TextRules.h"
#include "core/receipts/ReceiptRules.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmNumerazione::TfrmNumerazione(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    Formats::Install();
    setObjectName(QStringLiteral("frmNumerazione"));
    setWindowTitle(QStringLiteral("Impostazione inizio numerazione"));
    FormKit::makeFixedDialog(this, 420, 340);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, QColor(70, 130, 180), Qt::white);

    auto *imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, 388, 132);
    Artwork::show(imgLogo, Artwork::banner(
        Artwork::Icon::Information, 388, 132, QStringLiteral("Numerazione ricevute"),
        {QStringLiteral("Questa funzione serve a far partire la numerazione automatica delle ricevute da un "
                        "numero superiore a 1."),
         QStringLiteral("La numerazione automatica si ottiene soltanto premendo Nuovo prima di compilare la "
                        "ricevuta.")}));

    auto *grpNumerazione = new QGroupBox(QStringLiteral(" Inizia numerazione da: "), this);
    grpNumerazione->setObjectName(QStringLiteral("grpNumerazione"));
    grpNumerazione->setGeometry(16, 156, 388, 80);
    m_txtInizio = new QLineEdit(QStringLiteral("1"), grpNumerazione);
    m_txtInizio->setObjectName(QStringLiteral("txtInizio"));
    m_txtInizio->setGeometry(134, 30, 120, 32);
    m_txtInizio->setAlignment(Qt::AlignCenter);
    // Five characters at most; the stored start is whatever this field holds after normalising.
    m_txtInizio->setMaxLength(5);
    QFont bold = m_txtInizio->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_txtInizio->setFont(bold);
    FormKit::addFocusFrame(m_txtInizio, QStringLiteral("effInizio"));
    FormKit::installDigitFilter(m_txtInizio);

    m_chkBollo = new QCheckBox(QStringLiteral("Ricorda la marca da bollo sulle ricevute oltre 77,47 euro"), this);
    m_chkBollo->setObjectName(QStringLiteral("chkBollo"));
    m_chkBollo->setGeometry(16, 246, 388, 26);
    m_chkBollo->setToolTip(QStringLiteral("Da togliere per chi emette ricevute con IVA, su cui la marca non è dovuta."));

    // Empty by default, so an untagged dialog shows 1 and never reads or writes the start number.
    m_lblMemory = new QLabel(this);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();

    auto *btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    FormKit::plainButton(btnAnnulla);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(16, 290, 180, 34);
    auto *btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    FormKit::plainButton(btnApplica);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(224, 290, 180, 34);
    FormKit::installEnterRing({m_txtInizio, btnApplica});

    // editingFinished fires on Enter or when the focus leaves, and each time runs the
    // normalisation.
    connect(m_txtInizio, &QLineEdit::editingFinished, this, &TfrmNumerazione::txtInizioExit);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmNumerazione::btnApplicaClick);
}

void TfrmNumerazione::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The caller has to set the tag before the dialog is shown for the saved start to appear here.
    if (TextRules::Trim(m_lblMemory->text()) == QLatin1String("ricevute")) {
        m_txtInizio->setText(Profile(m_context.folder.settingsFile())
                                 .Read(ReceiptRules::kNumberingSection, ReceiptRules::kStartKey));
    }
    // A missing or blank setting shows 1, the same default that New uses in the editor.
    if (TextRules::Trim(m_txtInizio->text()).isEmpty())
        m_txtInizio->setText(QStringLiteral("1"));
    // The box shows whatever ReceiptRules::StampDutyReminderOn makes of the stored value,
    // including when none is stored.
    m_chkBollo->setChecked(ReceiptRules::StampDutyReminderOn(
        Profile(m_context.folder.settingsFile()).Read(ReceiptRules::kStampDutySection, ReceiptRules::kStampDutyKey)));
    m_txtInizio->setFocus(Qt::OtherFocusReason);
}

void TfrmNumerazione::txtInizioExit()
{
    m_txtInizio->setText(ReceiptRules::NormalizeStart(m_txtInizio->text()));
}

void TfrmNumerazione::btnApplicaClick()
{
    // Clicking a button leaves the field first, so the text is normalised.
    txtInizioExit();
    // Untagged, the field's value is never written, so whatever it holds is ignored.
    if (TextRules::Trim(m_lblMemory->text()) == QLatin1String("ricevute")) {
        QString error;
        // Each Profile write reports failure with an error text that is shown as it is. Returning
        // without accept keeps the dialog open, so the user can retry or cancel.
        if (!Profile(m_context.folder.settingsFile())
                 .Write(ReceiptRules::kNumberingSection, ReceiptRules::kStartKey,
                        TextRules::Trim(m_txtInizio->text()), &error)) {
            Messages::Error(this, error);
            return;
        }
    }
    QString error;
    if (!Profile(m_context.folder.settingsFile())
             .Write(ReceiptRules::kStampDutySection, ReceiptRules::kStampDutyKey,
                    m_chkBollo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), &error)) {
        Messages::Error(this, error);
        return;
    }
    accept();
}
