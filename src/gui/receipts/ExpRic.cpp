#include "gui/receipts/ExpRic.h"

#include "core/receipts/ReceiptExport.h"
#include "core/receipts/ReceiptGridModel.h"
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

const QColor kLightGrey(212, 208, 200);
const QColor kSlateBlue(106, 90, 205);
const QColor kTitleBlue(20, 60, 130);


} // namespace

TfrmExpRic::TfrmExpRic(const AppContext &context, const QString &archivePath, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_archivePath(archivePath)
{
    setObjectName(QStringLiteral("frmExpRic"));
    setWindowTitle(QStringLiteral(" Esporta archivio ricevute in Microsoft Excel"));
    FormKit::makeFixedDialog(this, kWidth, kHeight);
    if (parent)
        FormKit::centreOnOwner(this, parent);
    setAutoFillBackground(true);
    setPalette(QPalette(kLightGrey));

    QWidget *panContainer = FormKit::addBox(this, "panContainer", rect(), kLightGrey);
    QWidget *shpSfondo = FormKit::addBox(panContainer, "shpSfondo", QRect(0, 0, kWidth, 72), kTitleBlue);

    auto *imgLogo = new QLabel(shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 11, 420, 50);
    Artwork::show(imgLogo, Artwork::band(420, 50, QStringLiteral("ESPORTAZIONE IN EXCEL"), kTitleBlue, Qt::white, 20));

    auto *icoHand = new QLabel(shpSfondo);
    icoHand->setObjectName(QStringLiteral("icoHand"));
    icoHand->setGeometry(560, 14, 64, 44);
    icoHand->setPixmap(Artwork::pointingHand(64, 44));

    auto *cmdEsporta = new PictureButton(QStringLiteral("cmdEsporta"), Artwork::spreadsheet(56, 56), shpSfondo);
    cmdEsporta->setGeometry(630, 8, 56, 56);
    auto *cmdGuida = new PictureButton(QStringLiteral("cmdGuida"),
                                       Artwork::icon(Artwork::Icon::Question, 48, 48), shpSfondo);
    cmdGuida->setGeometry(720, 12, 48, 48);
    auto *cmdEsci = new PictureButton(QStringLiteral("cmdEsci"), Artwork::icon(Artwork::Icon::Exit, 48, 48),
                                      shpSfondo);
    cmdEsci->setGeometry(790, 12, 48, 48);

    // The grid reads the archive as it scrolls: a year of receipts can be
    // far too many to hold as cells.
    m_records = new ReceiptGridModel(this);
    m_grdRecords = new QTableView(panContainer);
    m_grdRecords->setObjectName(QStringLiteral("grdRecords"));
    m_grdRecords->setModel(m_records);
    m_grdRecords->setGeometry(10, 82, kWidth - 20, kHeight - 82 - 40);
    m_grdRecords->setAlternatingRowColors(true);
    m_grdRecords->verticalHeader()->hide();
    m_grdRecords->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grdRecords->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grdRecords->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QList<ReceiptExport::GridColumn> &columns = ReceiptExport::GridColumns();
    for (int column = 0; column < columns.size(); ++column)
        m_grdRecords->setColumnWidth(column, columns.at(column).width);

    QWidget *shpInfo = FormKit::addBox(panContainer, "shpInfo", QRect(0, kHeight - 30, kWidth, 30), kSlateBlue);
    m_panInfo = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), shpInfo);
    m_panInfo->setObjectName(QStringLiteral("panInfo"));
    m_panInfo->setGeometry(8, 0, kWidth - 16, 30);
    m_panInfo->setStyleSheet(QStringLiteral("color: white;"));

    connect(cmdEsporta, &PictureButton::clicked, this, &TfrmExpRic::cmdEsportaClick);
    connect(cmdGuida, &PictureButton::clicked, this, &TfrmExpRic::cmdGuidaClick);
    connect(cmdEsci, &PictureButton::clicked, this, &QWidget::close);

    for (QWidget *background : {static_cast<QWidget *>(this), shpSfondo, shpInfo,
                                static_cast<QWidget *>(m_grdRecords), m_grdRecords->viewport()})
        FormKit::installHoverTexts(m_panInfo, background, {});
    FormKit::installHoverTexts(m_panInfo, panContainer,
                               {{cmdEsporta, QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
                                {cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
                                {cmdEsci, QStringLiteral("Esci da questo ambiente di lavoro.")}});
}

void TfrmExpRic::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore after minimising keeps the grid and the cells edited in it.
    if (!event->spontaneous())
        FormShow();
}

void TfrmExpRic::FormShow()
{
    m_records->Load(m_archivePath);
}

void TfrmExpRic::cmdEsportaClick()
{
    if (!Messages::Ask(this, Messages::kExportAsk))
        return;
    const QString path = m_context.folder.file(QStringLiteral("Ricevute.xls"));
    if (!ExportReceipts(path, *m_records)) {
        Messages::Plain(this, Messages::kExportFailed);
        return;
    }
    if (Messages::Ask(this, Messages::kExportDone))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void TfrmExpRic::cmdGuidaClick()
{
    ShowHelp(m_context, this, HelpTitle(), HelpText());
}

QString TfrmExpRic::HelpTitle()
{
    return QStringLiteral("Esportazione archivio ricevute in Microsoft Excel.");
}

QString TfrmExpRic::HelpText()
{
    return QStringLiteral(
               "Il pulsante Esporta archivio consente di esportare l'archivio annuale delle ricevute in un foglio "
               "di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software in grado di gestire "
               "i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona "
                         "di Excel. Questa operazione crea in tempo reale un file in")
        + QStringLiteral(" formato XLS contenente le schede in archivio, che potrà essere aperto immediatamente "
                         "rispondendo affermativamente al messaggio di domanda che appare.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un "
                         "nome qualsiasi.");
}
