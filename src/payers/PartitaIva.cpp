/*
 * Builds and runs the VAT number check dialog. The constructor lays out a fixed window with a
 * starred banner painted in code, an 11-character field and two buttons. No handler rewrites the
 * field as it is typed. Controlla upper-cases the text and requires exactly 11 characters. A valid
 * number shows the name of the office found through UfficioIvaCode and UfficioIvaName; an invalid
 * one shows a warning. Either way the dialog then closes.
 */
#include "payers/PartitaIva.h"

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

#include <cmath>
#include <numbers>

namespace {

// A white band with a starred emblem and the window's title.
QPixmap banner(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 130, 180), 2));
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    // The emblem is a circle of radius 26, centred 42 px from the left and on the vertical middle.
    const QPointF centre(42, height / 2.0);
    p.setPen(QPen(QColor(0, 110, 110), 3));
    p.setBrush(QColor(210, 240, 240));
    p.drawEllipse(centre, 26, 26);
    QPolygonF star;
    // Ten points that take turns between radius 20 (even i) and radius 8 (odd i), 36 degrees
    // apart, make a five-pointed star. i = 0 lies at -90 degrees, which is straight up because y
    // grows downwards, so the tip sits at (42, height/2 - 20).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 8 : 20;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(0, 110, 110), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(star);
    QFont title = p.font();
    title.setPointSize(16);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(84, 0, width - 92, height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Controllo partita IVA"));
    return pixmap;
}

} // namespace

TfrmPartitaIva::TfrmPartitaIva(const AppContext &, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPartitaIva"));
    setWindowTitle(CheckTexts::kPartitaIvaCaption);
    // Fixed at 480×254 to hold the absolute geometries below.
    FormKit::makeFixedDialog(this, 480, 254);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, QColor(0, 128, 128), Qt::white);

    auto *panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(13, 16, 453, 222);
    FormKit::addBox(panContainer, "shpContainer", QRect(0, 0, 453, 222), QColor(235, 235, 235));

    auto *imgLogo = new QLabel(panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, 421, 73);
    imgLogo->setPixmap(banner(421, 73));

    auto *lblTitolo = new QLabel(CheckTexts::kPartitaIvaPrompt, panContainer);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(16, 91, 421, 20);

    QWidget *strip = FormKit::addBox(panContainer, "shpCodFisc", QRect(16, 115, 421, 54), Qt::white);
    FormKit::setGradient(strip, QColor(65, 105, 225), Qt::white);

    m_txtPartitaIva = new QLineEdit(panContainer);
    m_txtPartitaIva->setObjectName(QStringLiteral("txtPartitaIva"));
    m_txtPartitaIva->setGeometry(26, 123, 284, 38);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    mono.setPointSize(20);
    m_txtPartitaIva->setFont(mono);
    // At most 11 characters, the length btnControllaClick demands.
    m_txtPartitaIva->setMaxLength(11);
    FormKit::addFocusFrame(m_txtPartitaIva, QStringLiteral("effPartitaIva"));
    FormKit::installDigitFilter(m_txtPartitaIva);

    auto *btnControlla = new QPushButton(CheckTexts::kControlla, panContainer);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(320, 123, 107, 38);
    auto *btnChiudi = new QPushButton(CheckTexts::kChiudi, panContainer);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(327, 181, 110, 30);

    setTabOrder(m_txtPartitaIva, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    FormKit::installEnterRing({m_txtPartitaIva, btnControlla});

    // Only the two buttons are connected; the field's text reaches the check without any rewrite
    // while typing.
    connect(btnControlla, &QPushButton::clicked, this, &TfrmPartitaIva::btnControllaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPartitaIva::preset(const QString &text)
{
    m_txtPartitaIva->setText(text);
}

void TfrmPartitaIva::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txtPartitaIva->setFocus(Qt::OtherFocusReason);
}

void TfrmPartitaIva::btnControllaClick()
{
    // A wrong length warns and returns with the field focused, leaving the dialog open.
    const QString number = TextRules::Capitals(m_txtPartitaIva->text());
    if (number.size() != 11) {
        Messages::Warning(this, CheckTexts::kPartitaIvaLength);
        m_txtPartitaIva->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (IsValidPartitaIva(number))
        Messages::Information(this, CheckTexts::PartitaIvaValid(UfficioIvaName(UfficioIvaCode(number))));
    else
        Messages::Warning(this, CheckTexts::kPartitaIvaWrong);
    // A wrong check digit closes the dialog just as a valid number does.
    accept();
}
