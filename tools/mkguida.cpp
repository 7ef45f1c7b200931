// Writes the user guide Guida.pdf through the program's own report engine,
// from the help texts of the windows and pictures of the windows drawn
// offscreen, so no display is needed.
#include "OffscreenScreen.h"

#include "gui/program/Manual.h"
#include "gui/program/Pictures.h"
#include "gui/program/Quorvane.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const OffscreenScreen screen;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: quorvane_mkguida <layout.json> <Guida.pdf>\n";
        return 2;
    }
    Quorvane::installItalianTranslation();
    QString error;
    std::optional<Report> guide =
        Manual::Build(args.at(1), QStringLiteral(QUORVANE_VERSION), Pictures::Take(), &error);
    if (!guide || !guide->ExportPdf(args.at(2), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
