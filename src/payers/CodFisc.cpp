/*
 * Builds and runs the fiscal code check dialog. The constructor lays out a fixed window with a
 * banner painted in code, one 16-character field and two buttons. Every change to the field goes
 * through TrimmedCapitals. Controlla upper-cases the text, insists on exactly 16 characters, asks
 * IsValidCodiceFiscale for the verdict, shows it and closes the dialog.
 */
#include "payers/CodFisc.h"

#include "archive/TextRules.h"
#include "payers/CheckTexts.h"
#include "payers/PayerChecks.h"
#include "shell/FormKit.h"
#include "shell/Messages.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// A white band with a fiscal card and the window's title.
QPixmap banner(int width, int height)
{
    // A 2 px border inside the pixmap, then a green card 64×40 centred on the vertical middle.
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 130, 180), 2));
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    const QRectF card(12, height / 2.0 - 20, 64, 40);
    p.setPen(QPen(QColor(0, 90, 50), 1.5));
    p.setBrush(QColor(200, 230, 205));
    p.drawRoundedRect(card, 5, 5);
    p.setBrush(QColor(0, 90, 50));
    p.drawRect(QRectF(card.left() + 6, card.top() + 8, 14, 18));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(card.left() + 26, card.top() + 11 + 8 * line),
                   QPointF(card.right() - 6, card.top() + 11 + 8 * line));
    QFont title = p.font();
    title.setPointSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(92, 0, width - 100, height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Controllo codice fiscale"));
    return pixmap;
}

} // namespace

TfrmCodFisc::TfrmCodFisc(const AppContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCodFisc"));
    setWindowTitle(CheckTexts::kCodFiscCaption);
    // Fixed at 478×254 to hold the absolute geometries below.
    FormKit::makeFixedDialog(this, 478, 254);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, QColor(0, 100, 0), Qt::white);

    auto *panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(12, 16, 453, 222);
    FormKit::addBox(panContainer, "shpContainer", QRect(0, 0, 453, 222), QColor(235, 235, 235));

    auto *imgLogo = new QLabel(panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, 421, 73);
    imgLogo->setPixmap(banner(421, 73));

    auto *lblTitolo = new QLabel(CheckTexts::kCodFiscPrompt, panContainer);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(16, 91, 421, 20);

    QWidget *strip = FormKit::addBox(panContainer, "shpCodFisc", QRect(16, 115, 421, 54), Qt::white);
    FormKit::setGradient(strip, QColor(65, 105, 225), Qt::white);

    m_txtCodFisc = new QLineEdit(panContainer);
    m_txtCodFisc->setObjectName(QStringLiteral("txtCodFisc"));
    m_txtCodFisc->setGeometry(26, 123, 284, 38);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    mono.setPointSize(20);
    m_txtCodFisc->setFont(mono);
    // At most 16 characters, the same length btnControllaClick demands.
    m_txtCodFisc->setMaxLength(16);
    FormKit::addFocusFrame(m_txtCodFisc, QStringLiteral("effCodFisc"));

    auto *btnControlla = new QPushButton(CheckTexts::kControlla, panContainer);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(320, 123, 107, 38);
    auto *btnChiudi = new QPushButton(CheckTexts::kChiudi, panContainer);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(327, 181, 110, 30);

    setTabOrder(m_txtCodFisc, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    FormKit::installEnterRing({m_txtCodFisc, btnControlla});

    // textChanged fires for setText too, so text put in by preset is normalised. The handler's own
    // setText brings it back once; the equality check then returns as soon as TrimmedCapitals
    // leaves the text unchanged.
    connect(m_txtCodFisc, &QLineEdit::textChanged, this, &TfrmCodFisc::txtCodFiscChange);
    connect(btnControlla, &QPushButton::clicked, this, &TfrmCodFisc::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCodFisc::preset(const QString &text)
{
    m_txtCodFisc->setText(text);
}

void TfrmCodFisc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txtCodFisc->setFocus(Qt::OtherFocusReason);
}

void TfrmCodFisc::txtCodFiscChange()
{
    // setText would send the caret to the end, so the caret position from TrimmedCapitals is put
    // back after it.
    const FieldEdit edit = TrimmedCapitals(m_txtCodFisc->text(), m_txtCodFisc->cursorPosition());
    if (edit.text == m_txtCodFisc->text())
        return;
    m_txtCodFisc->setText(edit.text);
    m_txtCodFisc->setCursorPosition(edit.cursor);
}

void TfrmCodFisc::btnControllaClick()
{
    // The length is measured after TextRules::Capitals. A wrong length warns and keeps the dialog
    // open with the field focused.
    const QString code = TextRules::Capitals(m_txtCodFisc->text());
    if (code.size() != 16) {
        Messages::Warning(this, CheckTexts::kCodFiscLength);
        m_txtCodFisc->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (IsValidCodiceFiscale(code))
        Messages::Information(this, CheckTexts::kCodFiscValid);
    else
        Messages::Warning(this, CheckTexts::kCodFiscWrong);
    // Reached after either verdict, so a wrong code closes the dialog just as a valid one does.
    accept();
}
