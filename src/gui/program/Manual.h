#pragma once

#include "core/report/Report.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The user guide Guida.pdf, made from the help texts the windows show, so
// that the manual never says other than the program.
namespace Manual {

struct Chapter
{
    QString title;
    QString text; // paragraphs separated by an empty line ("\r\n\r\n")
    QString picture; // the window shown after the text (a key of Pictures::Take), or none
    QString caption;
};

// The program's help topics in the order the guide gives them.
QList<Chapter> Chapters();

// The guide laid out from the layout file and prepared: a cover, the
// contents with the page of each chapter, then one chapter per topic with
// its window's picture when there is one, page numbers, and a bookmark for
// the contents and each chapter.
std::optional<Report> Build(const QString &layoutPath, const QString &version,
                            const QMap<QString, QImage> &pictures, QString *error);

} // namespace Manual
