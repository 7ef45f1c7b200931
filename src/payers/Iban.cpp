/*
 * Builds and runs the IBAN check dialog. The constructor lays out a fixed window with a banner
 * painted in code, a 27-character field and two buttons. User edits are rewritten by
 * TrimmedCapitals with the caret kept. Controlla trims the text and requires exactly 27
 * characters, then shows the verdict of IsValidIban and closes the dialog.
 */
#include "payers/Iban.h"

#include "archive/TextRules.h"
#include "payers/CheckTexts.h"
#include "payers/PayerChecks.h"
#include "shell/FormKit.h"
#include "shell/Messages.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>

namespace {

// A white band with a bank building and the window's title.
QPixmap banner(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 130, 180), 2));
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    const QColor stone(0, 0, 139);
    // The building spans 60 px: the roof starts 30 px above the middle and the base ends at top +
    // 52 + 8, 30 px below it.
    const double top = height / 2.0 - 30;
    p.setPen(Qt::NoPen);
    p.setBrush(stone);
    p.drawPolygon(QPolygonF({QPointF(12, top + 18), QPointF(46, top), QPointF(80, top + 18)}));
    p.drawRect(QRectF(14, top + 20, 64, 5));
    // Four columns 8 px wide, 16 px apart, at x 18, 34, 50 and 66, all between the roof beam and
    // the base.
    for (int column = 0; column < 4; ++column)
        p.drawRect(QRectF(18 + column * 16, top + 28, 8, 22));
    p.drawRect(QRectF(12, top + 52, 68, 8));
    QFont title = p.font();
    title.setPointSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(96, 0, width - 104, height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Controllo IBAN"));
    return pixmap;
}

} // namespace

TfrmIban::TfrmIban(const AppContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIban"));
    setWindowTitle(CheckTexts::kIbanCaption);
    // Fixed at 608×270 to hold the absolute geometries below.
    FormKit::makeFixedDialog(this, 608, 270);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, QColor(0, 0, 139), Qt::white);

    auto *panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(15, 16, 577, 238);
    FormKit::addBox(panContainer, "shpContainer", QRect(0, 0, 577, 238), QColor(235, 235, 235));

    auto *imgLogo = new QLabel(panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, 545, 85);
    imgLogo->setPixmap(banner(545, 85));

    auto *lblTitolo = new QLabel(CheckTexts::kIbanPrompt, panContainer);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(16, 103, 545, 20);

    QWidget *strip = FormKit::addBox(panContainer, "shpCodFisc", QRect(16, 127, 545, 54), Qt::white);
    FormKit::setGradient(strip, QColor(65, 105, 225), Qt::white);

    m_txtIban = new QLineEdit(panContainer);
    m_txtIban->setObjectName(QStringLiteral("txtIban"));
    m_txtIban->setGeometry(26, 135, 359, 38);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    mono.setPointSize(20);
    m_txtIban->setFont(mono);
    // At most 27 characters, the only length btnControllaClick accepts.
    m_txtIban->setMaxLength(27);
    FormKit::addFocusFrame(m_txtIban, QStringLiteral("effIban"));

    auto *btnControlla = new QPushButton(CheckTexts::kControlla, panContainer);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(395, 135, 156, 38);
    auto *btnChiudi = new QPushButton(CheckTexts::kChiudi, panContainer);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(451, 193, 110, 30);

    setTabOrder(m_txtIban, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    FormKit::installEnterRing({m_txtIban, btnControlla});

    // textEdited ignores setText, so neither preset nor the rewrite below triggers this handler.
    connect(m_txtIban, &QLineEdit::textEdited, this, &TfrmIban::txtIbanEdited);
    connect(btnControlla, &QPushButton::clicked, this, &TfrmIban::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmIban::preset(const QString &text)
{
    m_txtIban->setText(text);
}

void TfrmIban::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txtIban->setFocus(Qt::OtherFocusReason);
}

void TfrmIban::txtIbanEdited()
{
    // The text is written back only when it changed, and the caret is restored because setText
    // moves it to the end.
    const FieldEdit edit = TrimmedCapitals(m_txtIban->text(), m_txtIban->cursorPosition());
    if (edit.text == m_txtIban->text())
        return;
    m_txtIban->setText(edit.text);
    m_txtIban->setCursorPosition(edit.cursor);
}

void TfrmIban::btnControllaClick()
{
    // Only trimmed, not upper-cased here, so IsValidIban receives the text with whatever case the
    // field holds.
    const QString iban = TextRules::Trim(m_txtIban->text());
    if (iban.size() != 27) {
        Messages::Warning(this, CheckTexts::kIbanLength);
        m_txtIban->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (IsValidIban(iban))
        Messages::Information(this, CheckTexts::kIbanValid);
    else
        Messages::Warning(this, CheckTexts::kIbanWrong);
    // Any verdict closes the dialog; only a wrong length keeps it open.
    accept();
}
