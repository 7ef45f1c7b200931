/*
 * Draws and runs the credit card check dialog. The constructor lays out fixed-size widgets over a
 * banner painted in code and wires one field and two buttons. User edits are rewritten by
 * TrimmedCapitals, keeping the caret where it was. Controlla rejects an empty field and keeps the
 * dialog open; otherwise CardKind classifies the number, the verdict is shown, and the dialog
 * closes.
 */
#include "payers/Carta.h"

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

// The body gets an outline 150% darker than its fill. The pen is then cleared, so the dark stripe
// (7 px high, starting 7 px from the top) and the gold chip (10×8 at 6, 19) have no outline.
void drawCard(QPainter &p, const QRectF &card, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1.2));
    p.setBrush(colour);
    p.drawRoundedRect(card, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(card.left(), card.top() + 7, card.width(), 7));
    p.setBrush(QColor(230, 200, 80));
    p.drawRoundedRect(QRectF(card.left() + 6, card.top() + 19, 10, 8), 2, 2);
}

// A white band with two overlapping cards and the window's title.
QPixmap banner(int width, int height)
{
    // The border is drawn from 1,1 at width-2 by height-2 so that the 2 px pen stays inside the
    // pixmap. The blue card is drawn second, 20 px to the right and 14 px lower, so it covers part
    // of the orange one. The title box begins at x 100, past the right edge of the blue card at
    // 86.
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 130, 180), 2));
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    drawCard(p, QRectF(10, height / 2.0 - 24, 56, 36), QColor(220, 160, 40));
    drawCard(p, QRectF(30, height / 2.0 - 10, 56, 36), QColor(40, 90, 170));
    QFont title = p.font();
    title.setPointSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(100, 0, width - 108, height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Controllo carta di credito"));
    return pixmap;
}

} // namespace

TfrmCarta::TfrmCarta(const AppContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCarta"));
    setWindowTitle(CheckTexts::kCartaCaption);
    // Fixed at 519×254, so the absolute geometries below always fit.
    FormKit::makeFixedDialog(this, 519, 254);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, QColor(0, 0, 139), Qt::white);

    auto *panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(14, 16, 490, 222);
    FormKit::addBox(panContainer, "shpContainer", QRect(0, 0, 490, 222), QColor(235, 235, 235));

    auto *imgLogo = new QLabel(panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, 457, 73);
    imgLogo->setPixmap(banner(457, 73));

    auto *lblTitolo = new QLabel(CheckTexts::kCartaPrompt, panContainer);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(16, 91, 457, 20);

    QWidget *strip = FormKit::addBox(panContainer, "shpCodFisc", QRect(16, 115, 457, 54), Qt::white);
    FormKit::setGradient(strip, QColor(65, 105, 225), Qt::white);

    m_txtNumero = new QLineEdit(panContainer);
    m_txtNumero->setObjectName(QStringLiteral("txtNumero"));
    m_txtNumero->setGeometry(26, 123, 271, 38);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    mono.setPointSize(20);
    m_txtNumero->setFont(mono);
    // At most 30 characters can be typed; preset can't go past this limit either, since setText
    // truncates to the maximum length.
    m_txtNumero->setMaxLength(30);
    FormKit::addFocusFrame(m_txtNumero, QStringLiteral("effNumero"));
    FormKit::installDigitFilter(m_txtNumero);

    auto *btnControlla = new QPushButton(CheckTexts::kControlla, panContainer);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(307, 123, 156, 38);
    auto *btnChiudi = new QPushButton(CheckTexts::kChiudi, panContainer);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(363, 181, 110, 30);

    setTabOrder(m_txtNumero, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    FormKit::installEnterRing({m_txtNumero, btnControlla});

    // textEdited fires only for user edits, not for setText. So the rewrite in txtNumeroEdited
    // does not call itself again, and text put in by preset is not normalised.
    connect(m_txtNumero, &QLineEdit::textEdited, this, &TfrmCarta::txtNumeroEdited);
    connect(btnControlla, &QPushButton::clicked, this, &TfrmCarta::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCarta::preset(const QString &text)
{
    m_txtNumero->setText(text);
}

void TfrmCarta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txtNumero->setFocus(Qt::OtherFocusReason);
}

void TfrmCarta::txtNumeroEdited()
{
    // The text is set only when TrimmedCapitals changed it. setText moves the caret to the end, so
    // the position it computed is restored right after.
    const FieldEdit edit = TrimmedCapitals(m_txtNumero->text(), m_txtNumero->cursorPosition());
    if (edit.text == m_txtNumero->text())
        return;
    m_txtNumero->setText(edit.text);
    m_txtNumero->setCursorPosition(edit.cursor);
}

void TfrmCarta::btnControllaClick()
{
    // The trimmed text is used only for the empty check and in the success message. CardKind below
    // is given the field's text exactly as it stands.
    const QString shown = TextRules::Trim(m_txtNumero->text());
    if (shown.isEmpty()) {
        Messages::Warning(this, CheckTexts::kCartaEmpty);
        m_txtNumero->setFocus(Qt::OtherFocusReason);
        return;
    }
    const CardNetwork network = CardKind(m_txtNumero->text());
    if (network == CardNetwork::Invalid)
        Messages::Warning(this, CheckTexts::kCartaWrong);
    else
        Messages::Information(this, CheckTexts::CartaValid(shown, network));
    // The dialog closes after either verdict; only an empty field leaves it open.
    accept();
}
