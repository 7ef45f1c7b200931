#include "gui/payers/ExpClienti.h"

#include "core/archive/ArchiveFiles.h"
#include "core/payers/PayerExport.h"
#include "core/payers/PayerGridModel.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/Guida.h"
#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"
#include "gui/kit/PictureButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

namespace {
constexpr int kWidth = 862;
constexpr int kHeight = 560;
constexpr int kRowHeight = 21;
constexpr int kBandWidth = 821;

const QColor kLightGrey(212, 208, 200);
const QColor kSlateBlue(106, 90, 205);
const QColor kTitleBlue(20, 60, 130);

// A grid that is not the whole file is never written out as if it were.
const QString kExportRefused = QStringLiteral(
    "Attenzione: l'archivio dei Pagatori non è stato letto per intero, quindi la griglia non contiene tutte le "
    "schede.\n\r\n\rL'esportazione non è stata eseguita.");
QString partialRecordNote(qint64 bytes, qint64 cards)
{
    return QStringLiteral("Attenzione: l'archivio dei Pagatori termina con una scheda incompleta (%1 byte), che non "
                          "è mostrata nella griglia e non sarà esportata.\n\r\n\rSchede complete mostrate: %2. "
                          "Salvando una nuova scheda il file viene riparato.")
        .arg(bytes)
        .arg(cards);
}
// The outcome of an export that left the partial card out, and the question.
QString partialExportDone(qint64 cards)
{
    return QStringLiteral("Le %1 schede complete dell'archivio sono state esportate con successo.\r\n\r\n"
                          "L'ultima scheda dell'archivio è incompleta e non è stata esportata: salvando una nuova "
                          "scheda il file viene riparato.\r\n\r\nSi vuole aprire il file di Excel?")
        .arg(cards);
}

} // namespace

TfrmExpClienti::TfrmExpClienti(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmExpClienti"));
    setWindowTitle(QStringLiteral(" Esporta archivio Pagatori in Microsoft Excel"));
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(kLightGrey));

    QWidget *panContainer = FormKit::addBox(this, "panContainer", QRect(12, 13, 837, 533), kLightGrey);
    QWidget *shpSfondo = FormKit::addBox(panContainer, "shpSfondo", QRect(8, 8, kBandWidth, 65), Qt::white);

    auto *imgLogo = new QLabel(shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(5, 5, 505, 55);
    Artwork::show(imgLogo, Artwork::band(505, 55, QStringLiteral("ESPORTAZIONE IN EXCEL"), kTitleBlue, Qt::white, 20));

    auto *icoHand = new QLabel(shpSfondo);
    icoHand->setObjectName(QStringLiteral("icoHand"));
    icoHand->setGeometry(560, 12, 60, 42);
    icoHand->setPixmap(Artwork::pointingHand(60, 42));

    auto *cmdEsporta = new PictureButton(QStringLiteral("cmdEsporta"), Artwork::spreadsheet(49, 50), shpSfondo);
    cmdEsporta->setGeometry(626, 7, 49, 50);
    auto *cmdGuida = new PictureButton(QStringLiteral("cmdGuida"), Artwork::icon(Artwork::Icon::Question, 44, 44),
                                       shpSfondo);
    cmdGuida->setGeometry(700, 10, 44, 44);
    auto *cmdEsci = new PictureButton(QStringLiteral("cmdEsci"), Artwork::icon(Artwork::Icon::Exit, 44, 44),
                                      shpSfondo);
    cmdEsci->setGeometry(765, 10, 44, 44);

    // The grid reads the file as it scrolls: the payer file can hold far
    // too many cards to keep as cells.
    m_records = new PayerGridModel(this);
    m_grdRecords = new QTableView(panContainer);
    m_grdRecords->setObjectName(QStringLiteral("grdRecords"));
    m_grdRecords->setModel(m_records);
    m_grdRecords->setGeometry(8, 81, kBandWidth, 409);
    m_grdRecords->setAlternatingRowColors(true);
    m_grdRecords->verticalHeader()->hide();
    m_grdRecords->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grdRecords->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QList<PayerExport::GridColumn> &columns = PayerExport::GridColumns();
    for (int column = 0; column < columns.size(); ++column)
        m_grdRecords->setColumnWidth(column, columns.at(column).width);

    QWidget *shpInfo = FormKit::addBox(panContainer, "shpInfo", QRect(8, 498, kBandWidth, 32), kSlateBlue);
    m_panInfo = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), shpInfo);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setGeometry(8, 0, kBandWidth - 16, 32);
    QFont infoFont = m_panInfo->font();
    infoFont.setPointSize(12);
    m_panInfo->setFont(infoFont);
    m_panInfo->setStyleSheet(QStringLiteral("color: white;"));

    connect(cmdEsporta, &PictureButton::clicked, this, &TfrmExpClienti::cmdEsportaClick);
    connect(cmdGuida, &PictureButton::clicked, this, &TfrmExpClienti::cmdGuidaClick);
    connect(cmdEsci, &PictureButton::clicked, this, &QWidget::close);
    // The model finds a failure while the view paints; the box waits until it is done.
    connect(m_records, &PayerGridModel::readFailed, this, &TfrmExpClienti::reportReadFailure, Qt::QueuedConnection);

    for (QWidget *background : {static_cast<QWidget *>(this), shpSfondo, shpInfo,
                                static_cast<QWidget *>(m_grdRecords), m_grdRecords->viewport()})
        FormKit::installHoverTexts(m_panInfo, background, {});
    FormKit::installHoverTexts(m_panInfo, panContainer,
                               {{cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                                {cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                                {cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")}});
}

void TfrmExpClienti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore after minimising keeps the grid and the cells edited in it.
    if (!event->spontaneous())
        FormShow();
}

void TfrmExpClienti::FormShow()
{
    m_readFailureShown = false;
    m_records->Load(PayerFilePath(m_context.folder.path()));
    // Told once the window is on the screen, over the grid it concerns.
    if (m_records->loaded() != PayerExport::Loaded::Complete)
        QMetaObject::invokeMethod(this, &TfrmExpClienti::reportLoad, Qt::QueuedConnection);
}

void TfrmExpClienti::reportLoad()
{
    switch (m_records->loaded()) {
    case PayerExport::Loaded::Complete:
        return;
    case PayerExport::Loaded::NotOpened:
    case PayerExport::Loaded::ReadFailed:
        reportReadFailure();
        return;
    case PayerExport::Loaded::PartialRecord:
        Messages::Warning(this, partialRecordNote(m_records->trailingBytes(), m_records->recordCount()));
        return;
    }
}

void TfrmExpClienti::reportReadFailure()
{
    if (m_readFailureShown)
        return;
    m_readFailureShown = true;
    Messages::Error(this, Messages::kArchiveFailure);
}

void TfrmExpClienti::cmdEsportaClick()
{
    const PayerExport::Loaded loaded = m_records->loaded();
    if (loaded != PayerExport::Loaded::Complete && loaded != PayerExport::Loaded::PartialRecord) {
        Messages::Warning(this, kExportRefused);
        return;
    }
    if (!Messages::Ask(this, Messages::kExportAsk))
        return;
    const QString path = m_context.folder.file(QStringLiteral("Pagatori.xls"));
    switch (ExportPayers(path, *m_records)) {
    case PayerExport::Outcome::Written:
        if (Messages::Ask(this, loaded == PayerExport::Loaded::PartialRecord
                                    ? partialExportDone(m_records->recordCount())
                                    : Messages::kExportDone))
            TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
        return;
    case PayerExport::Outcome::GridIncomplete:
        Messages::Warning(this, kExportRefused);
        return;
    case PayerExport::Outcome::FileFailed:
        Messages::Error(this, Messages::kArchiveFailure);
        return;
    case PayerExport::Outcome::SheetFailed:
        Messages::Plain(this, Messages::kExportFailed);
        return;
    }
}

void TfrmExpClienti::cmdGuidaClick()
{
    ShowHelp(m_context, this, HelpTitle(), HelpText());
}

QString TfrmExpClienti::HelpTitle()
{
    return QStringLiteral("Esportazione archivio Pagatori in Microsoft Excel.");
}

QString TfrmExpClienti::HelpText()
{
    return QStringLiteral(
               "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i Pagatori in un "
               "foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di "
               "gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona "
                         "di Excel. Questa operazione crea in tempo reale un file in")
        + QStringLiteral(" formato XLS contenente le schede in archivio, che potrà essere aperto immediatamente "
                         "rispondendo affermativamente al messaggio di domanda che appare.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un "
                         "nome qualsiasi.");
}
