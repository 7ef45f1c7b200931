// Writes the user guide Guida.pdf through the program's own report engine,
// from the help texts of the windows.
#include "shell/Manual.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Fonts are measured without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: quorvane_mkguida <layout.json> <Guida.pdf>\n";
        return 2;
    }
    QString error;
    std::optional<Report> guide = Manual::Build(args.at(1), QStringLiteral(QUORVANE_VERSION), &error);
    if (!guide || !guide->ExportPdf(args.at(2), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
