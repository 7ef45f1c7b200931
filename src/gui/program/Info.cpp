/*
 * The modal about dialog: a banner, a description carrying the build's version, a contact line, an
 * envelope picture and an address link, plus a close button. The envelope and the link lead to the
 * same handler, which opens a prepared mail built by mailLink.
 */
#include "gui/program/Info.h"

#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"
#include "gui/kit/WindowFonts.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

TfrmInfo::TfrmInfo(const AppContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Quorvane"));
    FormKit::makeFixedDialog(this, 473, 579);
    FormKit::setGradient(this, Qt::black, Qt::white);

    auto *imgTitolo = new QLabel(this);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    imgTitolo->setGeometry(24, 24, 425, 110);
    Artwork::show(imgTitolo, Artwork::banner(Artwork::Icon::Information, 425, 110,
                                         QStringLiteral("Informazioni sul programma"),
                                         {QStringLiteral("Quorvane: ricevute generiche di pagamento, archivio "
                                                         "pagatori e riepilogo incassi.")}));

    // The version number comes from a compile-time macro, so the text changes only when the
    // program is rebuilt.
    auto *lblDescrizione = new QLabel(
        QStringLiteral("Quorvane versione %1\n\nEmissione di ricevute generiche di pagamento in duplice copia, "
                       "archivio dei pagatori con verifica di codice fiscale, partita IVA, carta di credito e "
                       "IBAN, riepilogo degli incassi ed esportazione in formato foglio elettronico.\n\n"
                       "Tutti gli archivi risiedono nella cartella del programma: copiarla significa farne una "
                       "copia di sicurezza completa.")
            .arg(QStringLiteral(QUORVANE_VERSION)),
        this);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    lblDescrizione->setGeometry(24, 160, 425, 220);
    lblDescrizione->setWordWrap(true);
    lblDescrizione->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescrizione->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    auto *lblContatti = new QLabel(QStringLiteral("Per informazioni, suggerimenti e assistenza scrivere a:"), this);
    lblContatti->setObjectName(QStringLiteral("lblContatti"));
    lblContatti->setGeometry(24, 420, 425, 20);

    auto *imgEmail = new PictureButton(QStringLiteral("imgEmail"), Artwork::icon(Artwork::Icon::Envelope, 32, 32),
                                       this);
    imgEmail->move(24, 450);
    auto *lnkWeb = new PictureButton(QStringLiteral("lnkWeb"), Artwork::kEmail, this);
    lnkWeb->setGeometry(66, 454, 380, 26);
    QFont linkFont = WindowFonts::font(QStringLiteral("Tahoma"), 14);
    linkFont.setUnderline(true);
    lnkWeb->setFont(linkFont);
    FormKit::installLinkFeedback(lnkWeb, {imgEmail});
    // Ctrl+E is bound to the address link only; the envelope picture responds to the mouse through
    // the shared handler.
    lnkWeb->setKey(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(lnkWeb, &PictureButton::clicked, this, &TfrmInfo::lnkWebClick);
    connect(imgEmail, &PictureButton::clicked, this, &TfrmInfo::lnkWebClick);

    auto *btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    FormKit::plainButton(btnChiudi);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(329, 525, 120, 34);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // Focus starts on the close button, so the dialog opens with the close button rather than the
    // link selected.
    btnChiudi->setFocus();
}

// Builds a mailto address with a fixed subject and the start of a request as the body, joined by
// the ?subject= and &body= parameters.
QString TfrmInfo::mailLink()
{
    return QStringLiteral("mailto:") + Artwork::kEmail + QStringLiteral("?subject=") + QStringLiteral("Software Quorvane")
           + QStringLiteral("&body=")
           + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");
}

void TfrmInfo::lnkWebClick()
{
    // The whole link is wrapped in double quotes before it is handed to the opener.
    TMisc::Open(QLatin1Char('"') + mailLink() + QLatin1Char('"'));
}
