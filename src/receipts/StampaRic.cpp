/*
 * Shows a fixed-size dialog with a drawn instruction picture and two buttons; Stampa loads the
 * receipt layout, fills it with the receipt fields and the logo, prepares it and sends it to the
 * printer. The logo is read from Logo.bmp in the program folder each time the dialog is shown and
 * kept in m_logo, so printing relies on the dialog having been shown first. Every failing step
 * leaves its text in one error string, which is shown before the dialog closes as accepted.
 */
#include "receipts/StampaRic.h"

#include "receipts/ReceiptPrint.h"
#include "report/ReportPrinter.h"
#include "shell/FormKit.h"
#include "shell/Messages.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int kWidth = 364;
constexpr int kHeight = 287;

// A person beside a printer that is putting out a sheet, and the instructions.
QPixmap illustration(int width, int height)
{
    // The text area starts at x 146, right of the drawings, and keeps 10 pixels free on the right
    // and 12 at top and bottom. At 340 x 216 it is 184 x 192.
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // The person.
    p.setBrush(QColor(250, 215, 170));
    p.drawEllipse(QRectF(22, 18, 26, 26));
    p.setBrush(QColor(70, 110, 170));
    p.drawRoundedRect(QRectF(16, 46, 38, 56), 8, 8);
    // The printer and its sheet.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(78, 30, 40, 30));
    p.setBrush(QColor(190, 190, 195));
    p.drawRoundedRect(QRectF(66, 56, 64, 34), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(78, 84, 40, 22));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(146, 12, width - 156, height - 24), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Il documento corrente verrà stampato su carta con i dati che hai digitato.\n\n"
                              "Premi Stampa per avviare la stampa oppure Annulla per rinunciare."));
    return pixmap;
}
} // namespace

TfrmStampaRic::TfrmStampaRic(const AppContext &context, const TSchedaRicevuta &fields, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("frmStampaRic"));
    setWindowTitle(QStringLiteral(" Stampa ricevuta"));
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    // makeFixedDialog has already centred the window on the primary screen. With a parent it is
    // moved again to sit centred over the parent's top-level window.
    if (parent)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), parent->window()->frameGeometry()));

    auto *box = new QLabel(this);
    box->setObjectName(QStringLiteral("imgIstruzioni"));
    box->setGeometry(10, 10, kWidth - 20, 220);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    // The picture is 4 pixels narrower and shorter than the 344 x 220 label, which leaves room for
    // the sunken panel frame.
    box->setPixmap(illustration(kWidth - 24, 216));

    // Holds the logo between showing and printing; never visible.
    m_imgLogo = new QLabel(this);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->hide();

    auto *btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(10, 245, 120, 30);
    auto *btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(kWidth - 130, 245, 120, 30);
    btnStampa->setDefault(true);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStampaRic::btnStampaClick);
}

void TfrmStampaRic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_logo = LoadLogo(m_context.folder.file(QStringLiteral("Logo.bmp")));
    m_imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void TfrmStampaRic::btnStampaClick()
{
    QString error;
    std::optional<Report> report = LoadReceiptLayout(&error);
    if (report) {
        FillReceiptLayout(*report, m_fields, m_logo);
        if (report->Prepare(&error))
            ReportPrinter::Print(*report, this, &error);
    }
    // A cancelled print dialog leaves the error empty, so no message appears. The dialog closes as
    // accepted whether printing worked or not.
    if (!error.isEmpty())
        Messages::Error(this, error);
    accept();
}
