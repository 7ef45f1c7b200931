/*
 * Dialog that explains the receipt preview with a drawn picture and opens the preview on request.
 * The receipt fields are copied in at construction. The logo is read from Logo.bmp in the
 * context's folder each time the dialog is shown, and kept both as an image and in a hidden label.
 * The preview button loads the receipt layout, fills it with the fields and the logo, prepares it,
 * shows it in the preview window and then closes the dialog.
 */
#include "receipts/AnteprimaRic.h"

#include "receipts/ReceiptPrint.h"
#include "report/ReportPreview.h"
#include "shell/FormKit.h"
#include "shell/Messages.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int kWidth = 364;
constexpr int kHeight = 287;

// A person before a screen showing a sheet, and the instructions.
QPixmap illustration(int width, int height)
{
    // The drawing sits at fixed pixel positions made for the 340 by 216 picture the constructor
    // asks for; other sizes only change the text box.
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
    // The screen with a sheet on it.
    p.setBrush(QColor(40, 50, 70));
    p.drawRoundedRect(QRectF(66, 26, 66, 50), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(88, 31, 22, 40));
    p.setBrush(QColor(190, 190, 195));
    p.drawRect(QRectF(92, 76, 14, 10));
    p.drawRect(QRectF(80, 86, 38, 5));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::black);
    // The text starts to the right of the drawing and keeps 10 px free on the right and 12 px
    // above and below.
    p.drawText(QRectF(146, 12, width - 156, height - 24), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("L'anteprima mostra i dati così come appariranno in stampa.\n\n"
                              "Fai clic su Mostra anteprima per vedere il documento sullo schermo prima di stamparlo."));
    return pixmap;
}
} // namespace

TfrmAnteprimaRic::TfrmAnteprimaRic(const AppContext &context, const TSchedaRicevuta &fields, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("frmAnteprimaRic"));
    setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    // Centred on the frame of the parent's top-level window; without a parent the geometry is not
    // set here.
    if (parent)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), parent->window()->frameGeometry()));

    auto *box = new QLabel(this);
    box->setObjectName(QStringLiteral("imgIstruzioni"));
    box->setGeometry(10, 10, kWidth - 20, 220);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    // The picture is 4 px narrower and 4 px shorter than the label.
    box->setPixmap(illustration(kWidth - 24, 216));

    // Holds the logo between showing and printing; never visible.
    m_imgLogo = new QLabel(this);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->hide();

    auto *btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(10, 245, 120, 30);
    auto *btnStampa = new QPushButton(QStringLiteral("Mostra anteprima"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    // Its right edge keeps the same 10 px margin that the cancel button keeps on the left.
    btnStampa->setGeometry(kWidth - 130, 245, 120, 30);
    btnStampa->setDefault(true);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmAnteprimaRic::btnStampaClick);
}

void TfrmAnteprimaRic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read at each show, so a logo changed after the dialog was built is still used;
    // btnStampaClick passes this image to the layout.
    m_logo = LoadLogo(m_context.folder.file(QStringLiteral("Logo.bmp")));
    m_imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void TfrmAnteprimaRic::btnStampaClick()
{
    QString error;
    std::optional<Report> report = LoadReceiptLayout(&error);
    if (report) {
        FillReceiptLayout(*report, m_fields, m_logo);
        // Filling and preparing happen only when the layout loaded; either step may set error.
        if (report->Prepare(&error))
            ReportPreview::Preview(*report, this);
    }
    // An error from either step is shown, and the dialog is accepted in every case, with or
    // without a preview.
    if (!error.isEmpty())
        Messages::Error(this, error);
    accept();
}
