/*
 * Builds the fixed-size attachment dialog: three identical slots, each a read-only file name, a
 * clear button, Sfoglia, Apri and a description, all placed by absolute geometry. Sfoglia copies
 * the chosen file into the context's attachments folder through Attachments and puts a name in the
 * slot only when the copy succeeded or the file was already there. Apri resolves the name inside
 * that folder before opening it, and the clear button empties the name alone. preset fills the
 * slots and files and descriptions read them back trimmed. Applica accepts only when the hidden
 * lblMemory label holds "clienti", so the caller must set that tag first.
 */
#include "gui/payers/AllegaCartella.h"

#include "core/base/TextRules.h"
#include "core/payers/Attachments.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kWidth = 634;
constexpr int kHeight = 534;

const QString kChooserTitle = QStringLiteral("Selezionare il file da allegare:");
#ifdef Q_OS_WIN
const QString kChooserFilter = QStringLiteral("Tutti i file (*.*)");
#else
// "*.*" would hide the many files here whose names have no dot.
const QString kChooserFilter = QStringLiteral("Tutti i file (*)");
#endif

// The question the lambda in btnSfogliaClick puts to the user when CopyIntoAttachments calls it.
const QString kReplaceQuestion =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
                   "Si vuole sovrascrivere il file esistente?");

// Shown for CopyOutcome::Failed, with the reason the copy result carries.
QString copyFailed(const QString &name, const QString &reason)
{
    return QStringLiteral("Attenzione: non è stato possibile copiare il file \"%1\" nella cartella dei documenti "
                          "allegati.\r\n\r\n%2\r\n\r\nIl file allegato non è stato modificato.")
        .arg(name, reason);
}

// Shown for CopyOutcome::NameNotStorable; the slot is left as it was.
QString nameNotStorable(const QString &name)
{
    return QStringLiteral("Attenzione: il nome del file \"%1\" non può essere conservato nella scheda (è troppo "
                          "lungo, inizia o termina con uno spazio oppure contiene caratteri non ammessi).\r\n\r\n"
                          "Rinominare il file e riprovare.")
        .arg(name);
}

// Shown when AttachmentPath gives no path for the slot's name.
QString nameOutside(const QString &name)
{
    return QStringLiteral("Attenzione: il nome del file allegato \"%1\" non è valido, perché indica un file "
                          "esterno alla cartella dei documenti allegati.\r\n\r\nIl file non verrà aperto.")
        .arg(name);
}

// A small red disc with a white cross.
QPixmap clearIcon()
{
    // Drawn at 20 by 20 to match the PictureButton's geometry: the disc leaves a one-pixel
    // transparent border and the cross runs from 6.5 to 13.5 on both axes.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
    return pixmap;
}

// A bold label at a fixed place; the parent owns it.
QLabel *label(const QString &name, const QString &text, QWidget *parent, const QRect &place)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

// Buttons are placed by absolute geometry like every other control here.
QPushButton *button(const QString &name, const QString &text, QWidget *parent, const QRect &place)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // Enter never closes or submits the dialog.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmAllegaCartella"));
    setWindowTitle(QStringLiteral(" Allega file"));
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    FormKit::centreOnOwner(this, nullptr);
    FormKit::setGradient(this, QColor(215, 215, 215), Qt::white);

    auto *panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    // The container is centred by integer halves: (634 - 609) / 2 = 12 and (534 - 503) / 2 = 15.
    panContainer->setGeometry((kWidth - 609) / 2, (kHeight - 503) / 2, 609, 503);

    QWidget *shpSfondo = FormKit::addBox(panContainer, "shpSfondo", QRect(8, 8, 593, 433), Qt::white);
    auto *imgLogo = new QLabel(shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(25, 6, 543, 49);
    Artwork::show(imgLogo, Artwork::banner(
        Artwork::Icon::Information, 543, 49, QStringLiteral("Allega file alla scheda"),
        {QStringLiteral("Fino a tre file, copiati nella cartella dei documenti allegati.")}));

    // Slots start at 61 and stand 123 apart, giving tops 61, 184 and 307; each band is 113 high,
    // so the last ends at 420 inside the 433-high background.
    for (int i = 0; i < 3; ++i)
        buildSlot(i, shpSfondo, 61 + i * 123);

    // Never shown: it only carries the caller's tag, read by btnApplicaClick.
    m_lblMemory = new QLabel(this);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();

    QPushButton *btnAnnulla = button(QStringLiteral("btnAnnulla"), QStringLiteral("Annulla"), panContainer,
                                     QRect(289, 455, 150, 34));
    QPushButton *btnApplica = button(QStringLiteral("btnApplica"), QStringLiteral("Applica e chiudi"),
                                     panContainer, QRect(451, 455, 150, 34));

    // Tab goes through each slot's controls in row order, then Applica before Annulla, although
    // Annulla sits to its left.
    QList<QWidget *> order;
    for (const Slot &slot : m_slots)
        order << slot.txtFile << slot.imgCancella << slot.btnSfoglia << slot.btnApri << slot.txtDesc;
    order << btnApplica << btnAnnulla;
    // Each widget is chained to the next: 17 widgets, 16 calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    FormKit::installEnterRing({m_slots[0].txtDesc, m_slots[1].txtDesc, m_slots[2].txtDesc});

    // Annulla rejects at once; the slots' contents are still there but the caller is told nothing
    // was applied.
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
}

void TfrmAllegaCartella::buildSlot(int index, QWidget *background, int top)
{
    // Two-digit suffix: index 0 gives "01", so the names run from txtFile01 to txtFile03.
    const QString n = QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    auto *band = new QWidget(background);
    band->setObjectName(QStringLiteral("shpFile") + n);
    band->setGeometry(8, top, 577, 113);
    // A plain QWidget paints a style-sheet background only with this attribute; the #shpFile
    // selector keeps the gradient off the band's children.
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#shpFile%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                       "stop:0 #cfe3f7, stop:1 #f2f8fe); }")
                            .arg(n));

    const QString ordinal = QStringLiteral("%1°").arg(index + 1);
    // Labels are numbered across slots: index 1 gets lblCampo03 and lblCampo04.
    label(QStringLiteral("lblCampo%1").arg(index * 2 + 1, 2, 10, QLatin1Char('0')),
          QStringLiteral("Nome %1 file allegato:").arg(ordinal), band, QRect(12, 6, 338, 18));
    label(QStringLiteral("lblCampo%1").arg(index * 2 + 2, 2, 10, QLatin1Char('0')),
          QStringLiteral("Descrizione %1 file allegato:").arg(ordinal), band, QRect(12, 56, 552, 18));

    Slot &slot = m_slots[size_t(index)];
    slot.txtFile = new QLineEdit(band);
    slot.txtFile->setObjectName(QStringLiteral("txtFile") + n);
    slot.txtFile->setAccessibleName(QStringLiteral("Nome %1 file allegato").arg(ordinal));
    slot.txtFile->setGeometry(12, 25, 338, 26);
    // The name changes only through Sfoglia, the clear button or preset, never by typing.
    slot.txtFile->setReadOnly(true);
    QFont bold = slot.txtFile->font();
    bold.setBold(true);
    slot.txtFile->setFont(bold);
    QPalette grey = slot.txtFile->palette();
    grey.setColor(QPalette::Text, QColor(110, 110, 110));
    slot.txtFile->setPalette(grey);
    FormKit::addFocusFrame(slot.txtFile, QStringLiteral("effFile") + n);

    auto *imgCancella = new PictureButton(QStringLiteral("imgCancella") + n, clearIcon(), band);
    imgCancella->setGeometry(356, 28, 20, 20);
    imgCancella->setAccessibleName(QStringLiteral("Togli il file %1").arg(index + 1));
    slot.btnSfoglia = button(QStringLiteral("btnSfoglia") + n, QStringLiteral("Sfoglia..."), band,
                             QRect(384, 24, 88, 28));
    slot.btnApri = button(QStringLiteral("btnApri") + n, QStringLiteral("Apri"), band, QRect(478, 24, 86, 28));
    // Starts disabled; the textChanged connection below enables it once the name holds non-blank
    // text.
    slot.btnApri->setEnabled(false);
    // Each slot's buttons say which file they act on.
    slot.btnSfoglia->setAccessibleName(QStringLiteral("Sfoglia per il %1 file allegato").arg(ordinal));
    slot.btnApri->setAccessibleName(QStringLiteral("Apri il %1 file allegato").arg(ordinal));
    slot.imgCancella = imgCancella;

    slot.txtDesc = new QLineEdit(band);
    slot.txtDesc->setObjectName(QStringLiteral("txtDesc") + n);
    slot.txtDesc->setAccessibleName(QStringLiteral("Descrizione %1 file allegato").arg(ordinal));
    slot.txtDesc->setGeometry(12, 75, 552, 30);
    QFont large = slot.txtDesc->font();
    large.setBold(true);
    large.setPointSize(12);
    slot.txtDesc->setFont(large);
    // The card keeps 250 characters of Windows-1252 text.
    slot.txtDesc->setMaxLength(250);
    FormKit::installTextFilter(slot.txtDesc);
    FormKit::addFocusFrame(slot.txtDesc, QStringLiteral("effDesc") + n);

    QPushButton *apri = slot.btnApri;
    // Runs on every change of the name, so preset, a copy and clearing all update Apri.
    connect(slot.txtFile, &QLineEdit::textChanged, apri,
            [apri](const QString &text) { apri->setEnabled(!TextRules::Trim(text).isEmpty()); });
    // index is captured by value, so each slot's buttons act on their own slot.
    connect(slot.btnSfoglia, &QPushButton::clicked, this, [this, index] { btnSfogliaClick(index); });
    connect(slot.btnApri, &QPushButton::clicked, this, [this, index] { btnApriClick(index); });
    connect(imgCancella, &PictureButton::clicked, this, [this, index] { imgCancellaClick(index); });
}

void TfrmAllegaCartella::preset(const QStringList &files, const QStringList &descriptions)
{
    // QStringList::value gives an empty string past the end: with fewer than three entries the
    // rest of the slots are cleared, and entries beyond three are ignored.
    for (qsizetype i = 0; i < qsizetype(m_slots.size()); ++i) {
        m_slots[size_t(i)].txtFile->setText(TextRules::Trim(files.value(i)));
        m_slots[size_t(i)].txtDesc->setText(TextRules::Trim(descriptions.value(i)));
    }
}

QStringList TfrmAllegaCartella::files() const
{
    QStringList out;
    // Always three entries in slot order, an empty slot giving an empty string.
    for (const Slot &slot : m_slots)
        out << TextRules::Trim(slot.txtFile->text());
    return out;
}

QStringList TfrmAllegaCartella::descriptions() const
{
    QStringList out;
    for (const Slot &slot : m_slots)
        out << TextRules::Trim(slot.txtDesc->text());
    return out;
}

void TfrmAllegaCartella::btnSfogliaClick(int index)
{
    // A cancelled chooser leaves the slot and the folder as they were.
    const QString chosen = Messages::ChooseFile(this, kChooserTitle, kChooserFilter);
    if (chosen.isEmpty())
        return;
    // The lambda lets the copy ask about overwriting; the question is put only if the copy calls
    // it.
    const Attachments::CopyResult result = Attachments::CopyIntoAttachments(
        m_context.folder, chosen, [this] { return Messages::Ask(this, kReplaceQuestion); });
    // The slot names a file only once it is in the folder.
    switch (result.outcome) {
    case Attachments::CopyOutcome::Copied:
    case Attachments::CopyOutcome::AlreadyThere:
        // The slot takes result.name, not the chosen path.
        m_slots[size_t(index)].txtFile->setText(result.name);
        break;
    // The user refused the overwrite: no message, and the slot keeps its old name.
    case Attachments::CopyOutcome::Declined:
        break;
    case Attachments::CopyOutcome::NameNotStorable:
        Messages::Warning(this, nameNotStorable(result.name));
        break;
    case Attachments::CopyOutcome::Failed:
        Messages::Error(this, copyFailed(result.name, result.reason));
        break;
    }
}

void TfrmAllegaCartella::btnApriClick(int index)
{
    // Trimmed as files() trims it, so surrounding blanks never reach the path.
    const QString name = TextRules::Trim(m_slots[size_t(index)].txtFile->text());
    const QString path = Attachments::AttachmentPath(m_context.folder, name);
    // An empty path is taken as a name that points outside the folder; nothing is opened.
    if (path.isEmpty()) {
        Messages::Error(this, nameOutside(name));
        return;
    }
    // The path goes quoted and with the platform's separators.
    TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}

void TfrmAllegaCartella::imgCancellaClick(int index)
{
    // Only the name is cleared: the description stays, and nothing is removed from the folder.
    m_slots[size_t(index)].txtFile->clear();
}

void TfrmAllegaCartella::btnApplicaClick()
{
    // Without the "clienti" tag the click does nothing and the dialog stays open.
    if (TextRules::Trim(m_lblMemory->text()) == QLatin1String("clienti"))
        accept();
}
