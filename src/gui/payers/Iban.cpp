/*
 * Dialog that checks an IBAN. It paints a columned building as its emblem. On check it trims the
 * text, requires exactly 27 characters and reports whether IsValidIban accepts the code.
 */
#include "gui/payers/Iban.h"

#include "core/base/TextRules.h"
#include "core/payers/PayerChecks.h"
#include "gui/kit/Messages.h"
#include "gui/payers/CheckTexts.h"

#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>

namespace {

// Draws a pediment, a beam, four columns 16 pixels apart and a base. The figure spans 60 pixels
// from top, so it sits vertically centred within height.
void emblem(QPainter &p, int height)
{
    const QColor stone(0, 0, 139);
    const double top = height / 2.0 - 30;
    p.setPen(Qt::NoPen);
    p.setBrush(stone);
    p.drawPolygon(QPolygonF({QPointF(12, top + 18), QPointF(46, top), QPointF(80, top + 18)}));
    p.drawRect(QRectF(14, top + 20, 64, 5));
    for (int column = 0; column < 4; ++column)
        p.drawRect(QRectF(18 + column * 16, top + 28, 8, 22));
    p.drawRect(QRectF(12, top + 52, 68, 8));
}

} // namespace

TfrmIban::TfrmIban(const AppContext &, QWidget *parent)
    : CheckDialog({"frmIban", CheckTexts::kIbanCaption, 710, 270, 679, QColor(0, 0, 139), 647, 85,
                   QStringLiteral("Controllo IBAN"), 96, emblem, CheckTexts::kIbanPrompt, "txtIban", 460,
                   27, false, Tidy::OnTyping, 156},
                  parent)
{
}

void TfrmIban::check()
{
    // The text is trimmed but, unlike the other two checks, not upper-cased. Spaces inside the
    // code still count toward the 27 characters.
    const QString iban = TextRules::Trim(field()->text());
    if (TextRules::CharacterCount(iban) != 27) {
        Messages::Warning(this, CheckTexts::kIbanLength);
        field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (IsValidIban(iban))
        Messages::Information(this, CheckTexts::kIbanValid);
    else
        Messages::Warning(this, CheckTexts::kIbanWrong);
    accept();
}
