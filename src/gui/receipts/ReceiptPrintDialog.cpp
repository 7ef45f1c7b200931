/*
 * Shared base for the receipt print and preview dialogs. The constructor draws the instruction
 * picture from the Look the subclass passes, and showing reads Logo.bmp into m_logo. The action
 * button loads the receipt layout and fills it with the editor's fields, copied at construction,
 * and that logo. It then prepares the layout and hands it to the subclass's output. Every outcome
 * ends with accept.
 */
#include "gui/receipts/ReceiptPrintDialog.h"

#include "core/base/Formats.h"
#include "core/receipts/ReceiptPrint.h"
#include "core/report/Report.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Messages.h"
#include "gui/kit/WindowFonts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kWidth = 364;
constexpr int kHeight = 287;

// A person beside the device, and the instructions.
Artwork::Painted illustration(int width, int height, const QString &instructions,
                              const std::function<void(QPainter &)> &device)
{
    // The instructions travel with the picture; fits starts true and is handed to drawText
    // together with the text.
    Artwork::Painted made{Artwork::canvas(width, height, Qt::white), instructions, true};
    QPainter p(&made.pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 215, 170));
    // Head and body stay left of x = 54. The device callback draws next, and the instructions
    // start at x = 146.
    p.drawEllipse(QRectF(22, 18, 26, 26));
    p.setBrush(QColor(70, 110, 170));
    p.drawRoundedRect(QRectF(16, 46, 38, 56), 8, 8);
    device(p);
    QFont font = WindowFonts::font(QStringLiteral("Arial"), 10);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(Qt::black);
    // The text box runs from x = 146 to 10 pixels short of the right edge, 12 pixels in from top
    // and bottom.
    Artwork::drawText(p, QRect(146, 12, width - 156, height - 24), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      instructions, made.fits);
    return made;
}
} // namespace

ReceiptPrintDialog::ReceiptPrintDialog(const AppContext &context, const TSchedaRicevuta &fields, const Look &look,
                                       QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_fields(fields)
{
    Formats::Install();
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    FormKit::centreOnOwner(this, parent);

    auto *box = new QLabel(this);
    box->setObjectName(QStringLiteral("imgIstruzioni"));
    box->setGeometry(10, 10, kWidth - 20, 220);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    // The picture is 4 pixels smaller than the 344 x 220 label each way, leaving room for the
    // sunken frame.
    Artwork::show(box, illustration(kWidth - 24, 216, look.instructions, look.device));

    // Holds the logo between showing and printing; never visible.
    m_imgLogo = new QLabel(this);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->hide();

    auto *btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    FormKit::plainButton(btnAnnulla);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(10, 245, 120, 30);
    auto *btnStampa = new QPushButton(look.actionText, this);
    FormKit::plainButton(btnStampa);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(kWidth - 130, 245, 120, 30);
    // Default button, so Enter in the dialog runs the action rather than Annulla.
    btnStampa->setDefault(true);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &ReceiptPrintDialog::btnStampaClick);
}

void ReceiptPrintDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Re-read on every show, so the logo printed is the one on disk when the dialog appears.
    m_logo = LoadLogo(m_context.folder.file(QStringLiteral("Logo.bmp")));
    m_imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void ReceiptPrintDialog::btnStampaClick()
{
    // The layout's own diagnostics are English details; the user reads the
    // Italian text of what failed.
    QString detail;
    Report::Diagnostic diagnostic;
    std::optional<Report> report = LoadReceiptLayout(&detail);
    if (!report) {
        diagnostic.failure = Report::Failure::LayoutUnreadable;
    } else {
        // Filling happens before Prepare, which reports its own failures into diagnostic.
        FillReceiptLayout(*report, m_fields, m_logo);
        if (report->Prepare(&diagnostic)) {
            QString printed;
            // Output runs only after a successful Prepare. An error it returns is shown on its
            // own, apart from the diagnostic.
            output(*report, &printed);
            if (!printed.isEmpty())
                Messages::Error(this, printed);
        }
    }
    if (diagnostic.failure != Report::Failure::None)
        Messages::Error(this, diagnostic.message());
    // The dialog closes as accepted whatever happened; errors have already been shown.
    accept();
}
