#pragma once

#include "core/base/ProgramFolder.h"

#include <QDateTime>
#include <QStringList>

class QTextStream;

// What the program does when started from a terminal with one of its
// commands instead of its windows: a backup for a scheduled job, a restore,
// and the help that describes them.
namespace Commands {

// Whether arguments (those after the program's name) ask for a command.
bool IsCommand(const QStringList &arguments);

// Runs the command on the program folder and returns the exit status: 0
// only when it did all it was asked. Says what it did on out, what went
// wrong on err, in Italian.
int Run(const QStringList &arguments, const ProgramFolder &folder, const QDateTime &now, QTextStream &out,
        QTextStream &err);

} // namespace Commands
