#include "gui/kit/WindowFonts.h"

#include "core/report/ReportFonts.h"

#include <QApplication>

namespace WindowFonts {

void install()
{
    ReportFonts::registerAll();
    // Set without a class name, it also replaces the per-class fonts a
    // desktop theme may have given menus, tips and boxes.
    QApplication::setFont(windowFont());
}

QFont windowFont()
{
    return font(QStringLiteral("DejaVu Sans"), 9);
}

QFont font(const QString &family, int pointSize, bool bold)
{
    QFont made(ReportFonts::familyName(family), pointSize);
    made.setBold(bold);
    return made;
}

QFont fixedPitch(int pointSize, bool bold)
{
    QFont made = font(QStringLiteral("Courier New"), pointSize, bold);
    made.setStyleHint(QFont::TypeWriter);
    return made;
}

} // namespace WindowFonts
