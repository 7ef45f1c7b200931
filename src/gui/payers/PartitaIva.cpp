/*
 * Dialog that checks an Italian VAT number. It paints a star in a ring as its emblem. On check it
 * upper-cases the text and requires exactly 11 characters. For a valid number it names the issuing
 * office, found through UfficioIvaCode and then UfficioIvaName.
 */
#include "gui/payers/PartitaIva.h"

#include "core/base/TextRules.h"
#include "core/payers/PayerChecks.h"
#include "gui/kit/Messages.h"
#include "gui/payers/CheckTexts.h"

#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Ten vertices alternate between radius 20 and radius 8. They step by pi/5 (36 degrees) starting
// from straight up at -pi/2, so vertex 0 is the top point and vertex 1 is the inner corner 36
// degrees clockwise from it.
void emblem(QPainter &p, int height)
{
    const QPointF centre(42, height / 2.0);
    p.setPen(QPen(QColor(0, 110, 110), 3));
    p.setBrush(QColor(210, 240, 240));
    p.drawEllipse(centre, 26, 26);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 8 : 20;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(0, 110, 110), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(star);
}

} // namespace

TfrmPartitaIva::TfrmPartitaIva(const AppContext &, QWidget *parent)
    : CheckDialog({"frmPartitaIva", CheckTexts::kPartitaIvaCaption, 480, 254, 453, QColor(0, 128, 128), 421, 73,
                   QStringLiteral("Controllo partita IVA"), 84, emblem, CheckTexts::kPartitaIvaPrompt, "txtPartitaIva", 284,
                   11, true, Tidy::None, 107},
                  parent)
{
}

void TfrmPartitaIva::check()
{
    const QString number = TextRules::Capitals(field()->text());
    if (TextRules::CharacterCount(number) != 11) {
        Messages::Warning(this, CheckTexts::kPartitaIvaLength);
        field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The office is looked up only for a valid number, so UfficioIvaCode never receives a number
    // that failed the check.
    if (IsValidPartitaIva(number))
        Messages::Information(this, CheckTexts::PartitaIvaValid(UfficioIvaName(UfficioIvaCode(number))));
    else
        Messages::Warning(this, CheckTexts::kPartitaIvaWrong);
    accept();
}
