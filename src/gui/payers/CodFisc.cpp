/*
 * Dialog that checks an Italian fiscal code. It paints a card-shaped emblem for CheckDialog to
 * show beside the field. On check it upper-cases the text, requires exactly 16 characters and
 * reports whether IsValidCodiceFiscale accepts the code.
 */
#include "gui/payers/CodFisc.h"

#include "core/base/TextRules.h"
#include "core/payers/PayerChecks.h"
#include "gui/kit/Messages.h"
#include "gui/payers/CheckTexts.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// Draws a rounded card 64 by 40, centred on half of height, with a filled square on the left and
// three rules 8 pixels apart to its right.
void emblem(QPainter &p, int height)
{
    const QRectF card(12, height / 2.0 - 20, 64, 40);
    p.setPen(QPen(QColor(0, 90, 50), 1.5));
    p.setBrush(QColor(200, 230, 205));
    p.drawRoundedRect(card, 5, 5);
    p.setBrush(QColor(0, 90, 50));
    p.drawRect(QRectF(card.left() + 6, card.top() + 8, 14, 18));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(card.left() + 26, card.top() + 11 + 8 * line),
                   QPointF(card.right() - 6, card.top() + 11 + 8 * line));
}

} // namespace

TfrmCodFisc::TfrmCodFisc(const AppContext &, QWidget *parent)
    : CheckDialog({"frmCodFisc", CheckTexts::kCodFiscCaption, 478, 254, 453, QColor(0, 100, 0), 421, 73,
                   QStringLiteral("Controllo codice fiscale"), 92, emblem, CheckTexts::kCodFiscPrompt, "txtCodFisc", 284,
                   16, false, Tidy::OnEveryChange, 107},
                  parent)
{
}

void TfrmCodFisc::check()
{
    const QString code = TextRules::Capitals(field()->text());
    // A wrong length keeps the dialog open with the focus back in the field. Any 16-character
    // code, right or wrong, closes the dialog after its message.
    if (TextRules::CharacterCount(code) != 16) {
        Messages::Warning(this, CheckTexts::kCodFiscLength);
        field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (IsValidCodiceFiscale(code))
        Messages::Information(this, CheckTexts::kCodFiscValid);
    else
        Messages::Warning(this, CheckTexts::kCodFiscWrong);
    accept();
}
