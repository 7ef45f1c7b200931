/*
 * A credit card check window: it gives CheckDialog its look, draws a two-card emblem and turns
 * CardKind's answer into a message.
 */
#include "gui/payers/Carta.h"

#include "core/base/TextRules.h"
#include "core/payers/PayerChecks.h"
#include "gui/kit/Messages.h"
#include "gui/payers/CheckTexts.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// Draws one card as an outlined rounded body, a dark band 7 pixels below its top and a small gold
// square; the pen is dropped after the body so the band and square have no outline.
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

// The blue card sits 20 right and 14 down and is drawn last, so it overlaps the gold one; with a
// banner 73 high (half 36.5) the pair spans 12.5 to 62.5.
void emblem(QPainter &p, int height)
{
    drawCard(p, QRectF(10, height / 2.0 - 24, 56, 36), QColor(220, 160, 40));
    drawCard(p, QRectF(30, height / 2.0 - 10, 56, 36), QColor(40, 90, 170));
}

} // namespace

// The values fill Look in its field order, e.g. a 320-wide field of at most 30 digits that is
// tidied only while the user types.
TfrmCarta::TfrmCarta(const AppContext &, QWidget *parent)
    : CheckDialog({"frmCarta", CheckTexts::kCartaCaption, 568, 254, 539, QColor(0, 0, 139), 506, 73,
                   QStringLiteral("Controllo carta di credito"), 100, emblem, CheckTexts::kCartaPrompt, "txtNumero", 320,
                   30, true, Tidy::OnTyping, 156},
                  parent)
{
}

void TfrmCarta::check()
{
    // A blank entry warns and returns before accept(), so the window stays open for another try.
    const QString shown = TextRules::Trim(field()->text());
    if (shown.isEmpty()) {
        Messages::Warning(this, CheckTexts::kCartaEmpty);
        field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Every result but Invalid goes to CartaValid, which also words the Unknown case.
    const CardNetwork network = CardKind(field()->text());
    if (network == CardNetwork::Invalid)
        Messages::Warning(this, CheckTexts::kCartaWrong);
    else
        Messages::Information(this, CheckTexts::CartaValid(shown, network));
    accept();
}
