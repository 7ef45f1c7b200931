#pragma once

// What a started child reports to bench_startup, written once for the
// reference program and for the program's own sequence: the moments it
// reached on the monotonic clock the parent shares, the moment its window's
// first paint was done, and the processor time (user + system, every
// thread) it used in its first second. Needs Qt Widgets only.
//
// The child writes two lines to its standard output:
//   stamps <main> <app> <prepared> <window> <shown> <painted>
//   cpu <user µs> <system µs> <at>
// where <at> is the moment the processor time was read, one second after
// the parent started the child (later if the first paint came later).

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>

namespace StartupProbe {

inline qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

enum Stage { Main, Application, Prepared, Window, Shown, Painted, StageCount };
inline constexpr std::array<const char *, StageCount> kStageNames = {"main",   "app",   "prepared",
                                                                     "window", "shown", "painted"};

inline std::array<qint64, StageCount> &stamps()
{
    static std::array<qint64, StageCount> all{};
    return all;
}

inline void stamp(Stage stage)
{
    stamps()[stage] = monotonicNs();
}

inline void writeLine(const std::string &line)
{
    if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size()))
        ::_exit(3);
}

// Watches every event from the outermost call of notify: the window counts
// as painted when the dispatch that delivered its first Paint returns, that
// is once its children are drawn too and the backing store is flushed. The
// child then lives on, as a program would, until one second after its start.
class ProbedApplication : public QApplication
{
public:
    // spawnedNs: when the parent started this process, on the same clock.
    ProbedApplication(int &argc, char **argv, qint64 spawnedNs)
        : QApplication(argc, argv)
        , m_spawnedNs(spawnedNs)
    {
    }

    void watch(QWidget *window) { m_window = window; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && receiver == m_window && m_window)
            m_paintSeen = true;
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0 && m_paintSeen && stamps()[Painted] == 0)
            painted();
        return result;
    }

private:
    void painted()
    {
        stamp(Painted);
        std::string line = "stamps";
        for (qint64 each : stamps())
            line += ' ' + std::to_string(each);
        writeLine(line + '\n');
        const qint64 left = m_spawnedNs + 1000000000 - monotonicNs();
        QTimer::singleShot(std::max<qint64>(0, left / 1000000), Qt::PreciseTimer, this, [] {
            rusage used{};
            getrusage(RUSAGE_SELF, &used);
            const auto us = [](const timeval &t) { return qint64(t.tv_sec) * 1000000 + t.tv_usec; };
            writeLine("cpu " + std::to_string(us(used.ru_utime)) + ' ' + std::to_string(us(used.ru_stime)) + ' '
                      + std::to_string(monotonicNs()) + '\n');
            // Leaving at once keeps the teardown out of the parent's wait.
            ::_exit(0);
        });
    }

    qint64 m_spawnedNs;
    QWidget *m_window = nullptr;
    int m_depth = 0;
    bool m_paintSeen = false;
};

} // namespace StartupProbe
