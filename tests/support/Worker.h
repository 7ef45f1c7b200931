#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

// A test that needs a child process (inside a mount namespace, as another
// user, as a second copy of the program) runs its own executable again as
// `<test> --worker <arguments...>`. Every test executable has this one entry
// point, so a child's work never shows up as a skipped test function.
namespace Worker {

inline const QString kFlag = QStringLiteral("--worker");

// This executable started as a worker with arguments.
inline QStringList command(const QStringList &arguments)
{
    return QStringList{QCoreApplication::applicationFilePath(), kFlag} + arguments;
}

// Runs the worker when the executable was started as one, the tests otherwise;
// startUp runs first in both, right after the application object.
template <typename Application, typename Test, typename Work>
int main(int argc, char **argv, Work work, void (*startUp)() = nullptr)
{
    Application app(argc, argv);
    if (startUp)
        startUp();
    const QStringList args = app.arguments();
    if (args.value(1) == kFlag)
        return work(args.mid(2));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace Worker
