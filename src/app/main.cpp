#include "core/base/ProgramFolder.h"
#include "gui/kit/WindowFonts.h"
#include "gui/program/Quorvane.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    Quorvane::requestSoftwareRendering();
    QApplication app(argc, argv);
    WindowFonts::install();
    // The desktop entry the package installs: panels show its icon for the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("it.quorvane.Quorvane"));
    Quorvane::installItalianTranslation();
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
