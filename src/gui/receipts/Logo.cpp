/*
 * Lets the user pick the receipt logo and keeps it as Logo.bmp in the program folder. Each show
 * reads the current file through LoadLogo and displays it. The euro button, the eraser button and
 * Sfoglia only replace the image held in m_logo. Nothing reaches the disk until Applica, which
 * encodes m_logo as BMP in memory and writes the whole file; Annulla leaves the file as it was.
 */
#include "gui/receipts/Logo.h"

#include "core/base/WholeFile.h"
#include "core/receipts/ReceiptArtwork.h"
#include "core/receipts/ReceiptPrint.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Messages.h"
#include "gui/kit/PictureButton.h"
#include "gui/receipts/ReceiptTexts.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Fixed dialog size. The logo frame below is sized from kLogoWidth and kLogoHeight, the 297 x 184
// pixels the banner asks for.
constexpr int kWidth = 362;
constexpr int kHeight = 371;
constexpr int kLogoWidth = 297;
constexpr int kLogoHeight = 184;

// A pink eraser lying aslant.
QPixmap eraserIcon(int size)
{
    // Drawn in code on a transparent square, rotated 35 degrees anticlockwise about its centre: a
    // pink body on the left and a blue band on the right.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);
    p.rotate(-35);
    p.setPen(QPen(QColor(120, 60, 60), 1));
    p.setBrush(QColor(240, 150, 170));
    p.drawRoundedRect(QRectF(-size * 0.42, -size * 0.2, size * 0.5, size * 0.4), 2, 2);
    p.setBrush(QColor(90, 120, 200));
    p.drawRoundedRect(QRectF(size * 0.08, -size * 0.2, size * 0.34, size * 0.4), 2, 2);
    return pixmap;
}
} // namespace


TfrmLogo::TfrmLogo(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmLogo"));
    setWindowTitle(QStringLiteral(" Impostazione logo"));
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    FormKit::centreOnOwner(this, parent);

    auto *imgTitolo = new QLabel(this);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    imgTitolo->setGeometry(10, 8, kWidth - 20, 72);
    Artwork::show(imgTitolo, Artwork::banner(Artwork::Icon::Information, kWidth - 20, 72,
                                         QStringLiteral("Impostazione logo"),
                                         {QStringLiteral("Caricare il logo in formato JPEG (jpg) o bitmap (bmp),"),
                                          QStringLiteral("con dimensioni di 297 x 184 pixel.")}));

    // The frame is 8 pixels wider than the logo, for a 4-pixel border each side. It is 36 pixels
    // taller: the logo ends at 188, and the 24-pixel buttons fit under it by 220.
    QWidget *shpCornice = FormKit::addBox(this, "shpCornice", QRect(28, 86, kLogoWidth + 8, kLogoHeight + 36),
                                          QColor(40, 40, 48));
    m_imgLogo = new QLabel(shpCornice);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setGeometry(4, 4, kLogoWidth, kLogoHeight);
    // Scaled contents stretch any picked image to the 297 x 184 area on screen, while m_logo keeps
    // the image at its own size.
    m_imgLogo->setScaledContents(true);

    const QPixmap euro = QPixmap::fromImage(ReceiptArtwork::smallEuro()).scaled(
        24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *imgEuro = new PictureButton(QStringLiteral("imgEuro"), euro, shpCornice);
    imgEuro->setGeometry(4, kLogoHeight + 8, 24, 24);
    imgEuro->setAccessibleName(QStringLiteral("Logo predefinito"));
    auto *btnCancLogo = new PictureButton(QStringLiteral("btnCancLogo"), eraserIcon(24), shpCornice);
    // 4 + 297 - 24 puts the eraser's right edge on the logo's right edge.
    btnCancLogo->setGeometry(kLogoWidth + 4 - 24, kLogoHeight + 8, 24, 24);
    btnCancLogo->setAccessibleName(QStringLiteral("Nessun logo"));

    auto *btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    FormKit::plainButton(btnAnnulla);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(10, kHeight - 40, 100, 30);
    auto *btnSfoglia = new QPushButton(QStringLiteral("Sfoglia..."), this);
    FormKit::plainButton(btnSfoglia);
    btnSfoglia->setObjectName(QStringLiteral("btnSfoglia"));
    btnSfoglia->setGeometry(121, kHeight - 40, 100, 30);
    auto *btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    FormKit::plainButton(btnApplica);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(232, kHeight - 40, 120, 30);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSfoglia, &QPushButton::clicked, this, &TfrmLogo::btnSfogliaClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmLogo::btnApplicaClick);
    // Both picture buttons only change the image held here; the file changes only on Applica.
    connect(imgEuro, &PictureButton::clicked, this, [this] { setLogo(ReceiptArtwork::defaultLogo()); });
    connect(btnCancLogo, &PictureButton::clicked, this, [this] { setLogo(ReceiptArtwork::blankLogo()); });
}

void TfrmLogo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read on every show, so the dialog starts from what is on disk, not from an earlier choice
    // that was never applied.
    setLogo(LoadLogo(m_context.folder.file(QStringLiteral("Logo.bmp"))));
}

void TfrmLogo::setLogo(const QImage &logo)
{
    m_logo = logo;
    m_imgLogo->setPixmap(QPixmap::fromImage(logo));
}

void TfrmLogo::btnSfogliaClick()
{
    const QString path = Messages::ChooseFile(this, ReceiptTexts::kLogoChooserTitle,
                                    QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)"));
    if (path.isEmpty())
        return;
    const QImage picked = QImageReader(path).read();
    // An unreadable file falls back to the default logo rather than keeping the previous picture.
    setLogo(picked.isNull() ? ReceiptArtwork::defaultLogo() : picked);
}

void TfrmLogo::btnApplicaClick()
{
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded to BMP in memory first, so a failed encoding never touches the file on
    // disk.
    const bool encoded = QImageWriter(&buffer, "bmp").write(m_logo);
    if (!encoded || !SaveWholeFile(m_context.folder.file(QStringLiteral("Logo.bmp")), bitmap)) {
        // The earlier file stays; saying so keeps the user from believing the
        // new logo will print.
        setLogo(ReceiptArtwork::defaultLogo());
        Messages::Warning(this, ReceiptTexts::kLogoNotSaved);
    }
    // The dialog closes as accepted even when saving failed.
    accept();
}
