#include "core/backup/Commands.h"
#include "core/base/ProgramFolder.h"
#include "gui/program/Quorvane.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>

namespace {

// A command from a terminal (a backup, a restore): no window, no display needed.
int runCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<ProgramFolder> folder = ProgramFolder::ofApplication();
    if (!folder) {
        err << kProgramFolderUnknownMessage << '\n';
        return 1;
    }
    return Commands::Run(app.arguments().mid(1), *folder, QDateTime::currentDateTime(), out, err);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && Commands::IsCommand({QString::fromLocal8Bit(argv[1])}))
        return runCommand(argc, argv);
    Quorvane::requestSoftwareRendering();
    QApplication app(argc, argv);
    Quorvane::prepareApplication();
    // Without its own folder the program would read and write somewhere else.
    const std::optional<ProgramFolder> folder = ProgramFolder::ofApplication();
    if (!folder) {
        QMessageBox::critical(nullptr, QStringLiteral(" Quorvane"), kProgramFolderUnknownMessage);
        return 1;
    }
    Quorvane program(*folder);
    program.start();
    return app.exec();
}
