// The reference bench_startup measures the program against: a plain Qt
// Widgets program, linking nothing of Quorvane, that shows a dialog with one
// line of text ("label", the reference) or a bare dialog ("bare"), and
// reports to its parent as the program's own sequence does.
//   startup_reference label|bare <started at, monotonic ns>
#include "StartupProbe.h"

#include <QDialog>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    StartupProbe::stamp(StartupProbe::Main);
    // A child that never paints must not hold the run forever.
    ::alarm(30);
    if (argc != 3 || (std::strcmp(argv[1], "label") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: startup_reference label|bare <started at>\n");
        return 2;
    }
    const bool withLabel = std::strcmp(argv[1], "label") == 0;
    StartupProbe::ProbedApplication app(argc, argv, std::strtoll(argv[2], nullptr, 10));
    StartupProbe::stamp(StartupProbe::Application);
    StartupProbe::stamp(StartupProbe::Prepared);
    QDialog dialog;
    if (withLabel)
        new QLabel(QStringLiteral("Immetti la password e premi OK."), &dialog);
    StartupProbe::stamp(StartupProbe::Window);
    app.watch(&dialog);
    dialog.show();
    StartupProbe::stamp(StartupProbe::Shown);
    return app.exec();
}
