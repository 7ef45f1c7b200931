/*
 * Asks for software rendering before QApplication exists, starts the program, then runs the event
 * loop.
 */
#include "shell/ProgramFolder.h"
#include "shell/Quorvane.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Quorvane::requestSoftwareRendering();
    QApplication app(argc, argv);
    Quorvane program(ProgramFolder::ofApplication());
    program.start();
    return app.exec();
}
