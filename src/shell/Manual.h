#pragma once

#include "report/Report.h"

#include <QList>
#include <QString>

#include <optional>

// The user guide Guida.pdf, made from the help texts the windows show, so
// that the manual never says other than the program.
namespace Manual {

struct Chapter
{
    QString title;
    QString text; // paragraphs separated by an empty line ("\r\n\r\n")
};

// The program's help topics in the order the guide gives them.
QList<Chapter> Chapters();

// The guide laid out from the layout file and prepared: a cover, the
// contents with the page of each chapter, then one chapter per topic, with
// page numbers and a bookmark for the contents and each chapter.
std::optional<Report> Build(const QString &layoutPath, const QString &version, QString *error);

} // namespace Manual
