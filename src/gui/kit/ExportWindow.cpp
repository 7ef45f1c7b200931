/*
 * Builds a fixed-size export dialog from an ExportLook. The dialog has a coloured band holding a
 * painted title, a hand picture and three picture buttons, then a grid over a RecordGridModel,
 * then an info strip that shows hover texts. Subclasses supply the data: FormShow fills the grid
 * when the program shows the window, refusal may veto writing, and write produces the file.
 * Clicking Esporta checks refusal, asks for confirmation, writes to a fixed file in the program
 * folder and turns each GridExport outcome into its own message. After a successful write the user
 * may open the file.
 */
#include "gui/kit/ExportWindow.h"

#include "core/archive/RecordGridModel.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

namespace {
// Height of every grid row, in window units. It is used below as both the minimum and the default
// section size, so all rows stay equal.
constexpr int kRowHeight = 21;

const QColor kLightGrey(212, 208, 200);
const QColor kSlateBlue(106, 90, 205);
const QColor kTitleBlue(20, 60, 130);
} // namespace

ExportWindow::ExportWindow(const AppContext &context, const ExportLook &look, RecordGridModel *grid,
                           QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_records(grid)
    , m_fileName(look.fileName)
    , m_helpTitle(look.helpTitle)
    , m_helpText(look.helpText)
{
    // The window becomes the model's QObject parent, so the model is deleted with the window; the
    // caller hands it over here.
    m_records->setParent(this);
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    FormKit::makeFixedDialog(this, 862, 560);
    // Centring needs an owner: with no parent it is skipped even when the look asks for it.
    if (look.centreOnOwner && parent)
        FormKit::centreOnOwner(this, parent);
    setAutoFillBackground(true);
    setPalette(QPalette(kLightGrey));

    QWidget *panContainer = FormKit::addBox(this, "panContainer", look.container, kLightGrey);
    QWidget *shpSfondo = FormKit::addBox(panContainer, "shpSfondo", look.band, look.bandColour);

    auto *imgLogo = new QLabel(shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(look.logo);
    // The title is painted into a pixmap, so show also makes its text the label's accessible name
    // and records whether it fitted.
    Artwork::show(imgLogo, Artwork::band(look.logo.width(), look.logo.height(), QStringLiteral("ESPORTAZIONE IN EXCEL"),
                                         kTitleBlue, Qt::white, 20));

    auto *icoHand = new QLabel(shpSfondo);
    icoHand->setObjectName(QStringLiteral("icoHand"));
    icoHand->setGeometry(look.hand);
    icoHand->setPixmap(Artwork::pointingHand(look.hand.width(), look.hand.height()));

    auto *cmdEsporta = new PictureButton(QStringLiteral("cmdEsporta"),
                                         Artwork::spreadsheet(look.esporta.width(), look.esporta.height()), shpSfondo);
    cmdEsporta->setGeometry(look.esporta);
    auto *cmdGuida = new PictureButton(
        QStringLiteral("cmdGuida"), Artwork::icon(Artwork::Icon::Question, look.guida.width(), look.guida.height()),
        shpSfondo);
    cmdGuida->setGeometry(look.guida);
    auto *cmdEsci = new PictureButton(QStringLiteral("cmdEsci"),
                                      Artwork::icon(Artwork::Icon::Exit, look.esci.width(), look.esci.height()),
                                      shpSfondo);
    cmdEsci->setGeometry(look.esci);
    // Esporta answers Ctrl+E and Guida answers F1; Esci gets no key here.
    cmdEsporta->setKey(QKeySequence(Qt::CTRL | Qt::Key_E));
    cmdGuida->setKey(QKeySequence(Qt::Key_F1));

    // The grid reads the file as it scrolls: an archive can hold far too
    // many records to keep as cells.
    m_grdRecords = new QTableView(panContainer);
    m_grdRecords->setObjectName(QStringLiteral("grdRecords"));
    m_grdRecords->setAccessibleName(QStringLiteral("Griglia dei dati da esportare"));
    m_grdRecords->setModel(m_records);
    m_grdRecords->setGeometry(look.grid);
    m_grdRecords->setAlternatingRowColors(true);
    // The header of row numbers is hidden, but its section sizes still set the row height. Fixed
    // mode keeps every row at kRowHeight, so the user cannot drag rows taller.
    m_grdRecords->verticalHeader()->hide();
    m_grdRecords->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grdRecords->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Only as many columns as the look lists get a width; any further column keeps the view's
    // default.
    for (int column = 0; column < look.columnWidths.size(); ++column)
        m_grdRecords->setColumnWidth(column, look.columnWidths.at(column));

    QWidget *shpInfo = FormKit::addBox(panContainer, "shpInfo", look.info, kSlateBlue);
    m_panInfo = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), shpInfo);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setGeometry(8, 0, look.info.width() - 16, look.info.height());
    // A size of 0 or less leaves the label with the font it inherits.
    if (look.infoPointSize > 0) {
        QFont infoFont = m_panInfo->font();
        infoFont.setPointSize(look.infoPointSize);
        m_panInfo->setFont(infoFont);
    }
    m_panInfo->setStyleSheet(QStringLiteral("color: white;"));

    connect(cmdEsporta, &PictureButton::clicked, this, &ExportWindow::cmdEsportaClick);
    connect(cmdGuida, &PictureButton::clicked, this, [this] { ShowHelp(m_context, this, m_helpTitle, m_helpText); });
    connect(cmdEsci, &PictureButton::clicked, this, &QWidget::close);

    // The plain backgrounds, the grid and its viewport included, are registered with no texts of
    // their own. Only the container carries the texts for the three buttons.
    for (QWidget *background : {static_cast<QWidget *>(this), shpSfondo, shpInfo,
                                static_cast<QWidget *>(m_grdRecords), m_grdRecords->viewport()})
        FormKit::installHoverTexts(m_panInfo, background, {});
    FormKit::installHoverTexts(m_panInfo, panContainer,
                               {{cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                                {cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                                {cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")}});
}

void ExportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore after minimising keeps the grid and the cells edited in it.
    if (!event->spontaneous())
        FormShow();
}

QString ExportWindow::exportDone() const
{
    // Default question after a write; a subclass may override it with its own text.
    return Messages::kExportDone;
}

void ExportWindow::cmdEsportaClick()
{
    // The refusal is checked before the confirmation, so the user is never asked to confirm an
    // export that cannot happen.
    if (const QString refused = refusal(); !refused.isEmpty()) {
        Messages::Warning(this, refused);
        return;
    }
    if (!Messages::Ask(this, Messages::kExportAsk))
        return;
    // The file name is fixed by the look, so each export writes to the same path in the program
    // folder.
    const QString path = m_context.folder.file(m_fileName);
    switch (write(path)) {
    case GridExport::Outcome::Written:
        // The file is opened only after a successful write, and only when the user answers yes.
        if (Messages::Ask(this, exportDone()))
            TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
        return;
    case GridExport::Outcome::GridIncomplete:
        // When the grid turns out incomplete during writing, refusal() is asked again so the
        // warning can say why.
        Messages::Warning(this, refusal());
        return;
    case GridExport::Outcome::FileFailed:
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    case GridExport::Outcome::SheetFailed:
        Messages::Plain(this, Messages::kExportFailed);
        return;
    }
}

// Returns two paragraphs, each preceded by a CRLF blank line, so the text can be appended straight
// after a help text's first paragraph.
QString ExportHelpSteps()
{
    return QStringLiteral("\r\n\r\n")
           + QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic "
                            "sull'icona di Excel. Questa operazione crea in tempo reale un file in")
           + QStringLiteral(" formato XLS contenente le schede in archivio, che potrà essere aperto immediatamente "
                            "rispondendo affermativamente al messaggio di domanda che appare.")
           + QStringLiteral("\r\n\r\n")
           + QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un "
                            "nome qualsiasi.");
}
