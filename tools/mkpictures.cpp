// Draws the README's pictures with the program's own windows and report
// engine: the start menu, the receipt editor holding a receipt, and the
// printed receipt as the engine lays it out on A4.
#include "OffscreenScreen.h"

#include "gui/program/Pictures.h"
#include "gui/program/Quorvane.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const OffscreenScreen screen;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: quorvane_mkpictures <folder>\n";
        return 2;
    }
    Quorvane::installItalianTranslation();
    const QDir out(args.at(1));
    const QMap<QString, QImage> pictures = Pictures::Take();
    bool saved = true;
    for (const QString &name : {QStringLiteral("menu"), QStringLiteral("ricevuta")}) {
        // Two thirds of the screen: the size a README shows.
        saved = pictures.value(name).scaledToWidth(910, Qt::SmoothTransformation).save(out.filePath(name + ".png"))
            && saved;
    }
    saved = pictures.value(QStringLiteral("stampa")).save(out.filePath(QStringLiteral("stampa.png"))) && saved;
    return saved ? 0 : 1;
}
