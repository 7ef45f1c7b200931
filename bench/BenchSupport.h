#pragma once

// What the benchmark programs share: the run's work folder, timing other
// programs, the peak memory of a child doing one thing, and the loops that
// time a window or a scan next to its reference program.

#include "core/base/ListedLine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

class QListView;
class QTemporaryDir;
class ResultLines;

// The folder the run's generated files go in, removed when the program ends.
QTemporaryDir &workDir();

// Seconds the program takes from start to exit; output receives what it
// wrote. Its output goes to a pipe, never to /dev/null: GNU grep seeing
// /dev/null stops at the first match, even with -c.
double runSeconds(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                  const QProcessEnvironment &environment = QProcessEnvironment(QProcessEnvironment::InheritFromParent));

// Seconds work takes.
template <typename Work>
double secondsOf(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Runs measured and its reference in every iteration, in turns, the
// reference first every other time, so that neither always finds the caches
// as the other left them. measured returns the seconds it took, the
// iteration's time; after, when given, ends each iteration and stops the
// loop by returning false. Returns measured's seconds summed.
double timeInTurns(benchmark::State &state, const std::function<double()> &measured,
                   const std::function<void()> &reference, const std::function<bool()> &after = {});

// An export window's first screen drawn, against `grep -c x` over the file
// it shows; the counter sizeCounter gets that file's size in MiB.
void showAgainstGrep(benchmark::State &state, const QString &file, const char *sizeCounter,
                     const std::function<std::unique_ptr<QWidget>()> &show);

// An export window's export to xls, against `cp` of the file it wrote and
// against `cp` then `sync` of the copy.
void exportAgainstCp(benchmark::State &state, const QString &xls, const std::function<void()> &exportOnce);

// The result list as the search windows place it inside their result panel,
// on screen and empty.
struct ShownList
{
    ShownList();
    QWidget host;
    ResultLines *lines = nullptr;
    QListView *view = nullptr;
};

// Runs this program again as a child doing what over path (see runBenchmarks)
// and returns its peak resident memory in MiB.
double childPeakMiB(const char *what, const QString &path);

// The peak of a child doing what over path (peak_MiB) next to that of a child
// that only starts, "none" (base_MiB), and lines, the MiB its result lines
// hold (lines_MiB); what is left (beyond_MiB) should not grow with the file.
void peakBeyondStart(benchmark::State &state, const char *what, const QString &path, double lines);

// What the lines hold on the heap: the list of lines and each text's block,
// its header and terminator included, as glibc's malloc sizes it (its size
// word added, rounded up to 16 bytes).
double linesMiB(const QList<ListedLine> &lines);

// The benchmark program's main. Run as `--child what path`, it does only
// child(what, path) and writes its own peak (VmHWM) in KiB, or nothing when
// child failed. Otherwise it runs the benchmarks, with beforeRun and afterRun
// around them.
int runBenchmarks(int argc, char **argv, bool (*child)(const QString &what, const QString &path),
                  const std::function<void()> &beforeRun = {}, const std::function<void()> &afterRun = {});
