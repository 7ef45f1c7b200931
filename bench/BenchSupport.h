#pragma once

// What the benchmark programs share: the run's work folder, timing other
// programs, the peak memory of a child doing one thing, and the loops that
// time a window or a scan next to its reference program.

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

// An export window's first screen drawn, against reading the records of that
// screen from the file it shows, in the same iteration: with open and read in
// this process (read_us, x_read) and with `head -c` of as many bytes
// (head_ms, x_head). The counter sizeCounter gets the file's size in MiB.
void showAgainstScreenRead(benchmark::State &state, const QString &file, const char *sizeCounter,
                           const std::function<std::unique_ptr<QWidget>()> &show);

// `grep -c` over a file in a UTF-8 locale, where -i takes grep's slow path,
// and in the C locale, where it folds bytes; both in every iteration.
class GrepBothLocales
{
public:
    explicit GrepBothLocales(QStringList arguments);
    // The count grep prints (the same in both locales for ASCII words).
    int count() const;
    void runOnce();
    // grep_utf8_ms, grep_c_ms, their ratios to measuredSeconds summed over the
    // iterations, and x_grep: the ratio to the faster of the two.
    void report(benchmark::State &state, double measuredSeconds) const;

private:
    QStringList m_arguments;
    QProcessEnvironment m_utf8;
    QProcessEnvironment m_c;
    double m_utf8Seconds = 0;
    double m_cSeconds = 0;
};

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

// The peak a child doing what over path reports (peak_MiB) beside the peak
// of a child that only starts, "none" (start_MiB): both measured, nothing
// modelled or subtracted.
void peakBesideStart(benchmark::State &state, const char *what, const QString &path);

// The benchmark program's main. Run as `--child what path`, it does only
// child(what, path) and writes its own peak (VmHWM) in KiB, or nothing when
// child failed. Otherwise it runs the benchmarks, with beforeRun and afterRun
// around them.
int runBenchmarks(int argc, char **argv, bool (*child)(const QString &what, const QString &path),
                  const std::function<void()> &beforeRun = {}, const std::function<void()> &afterRun = {});
