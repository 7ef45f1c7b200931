// Start-up as the user waits for it, and what it costs the processor. In
// every iteration three whole processes start, in turns, offscreen:
//   bare      a plain Qt program (startup_reference) showing a bare QDialog
//   label     the same program showing a dialog with one line of text: the
//             reference, the floor of any window that draws text
//   quorvane  main's own sequence, up to the login window painted
// Each reports when its first paint was done and the processor time (user +
// system) it used in its first second (see StartupProbe.h). The reference
// program links Qt Widgets only, so its start pays for no library of ours.
#include "StartupProbe.h"

#include "core/base/ProgramFolder.h"
#include "gui/payers/Clienti.h"
#include "gui/program/Quorvane.h"
#include "gui/receipts/MenuRicevute.h"
#include "gui/receipts/Ricevuta.h"
#include "gui/summary/MenuRiepCosti.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern char **environ;

namespace {

using StartupProbe::monotonicNs;
using StartupProbe::Stage;
using StartupProbe::StageCount;

// ---------------------------------------------------------------- the child

// main's sequence, on a program folder of the parent's.
int quorvane(int argc, char **argv, const QString &folder, qint64 spawnedNs)
{
    Quorvane::requestSoftwareRendering();
    StartupProbe::ProbedApplication app(argc, argv, spawnedNs);
    StartupProbe::stamp(StartupProbe::Application);
    Quorvane::prepareApplication();
    StartupProbe::stamp(StartupProbe::Prepared);
    Quorvane program{ProgramFolder(folder)};
    StartupProbe::stamp(StartupProbe::Window);
    program.start();
    StartupProbe::stamp(StartupProbe::Shown);
    // The login window is the one start() made visible.
    QWidget *login = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            if (login)
                qFatal("more than one window is visible after start()");
            login = widget;
        }
    }
    if (!login)
        qFatal("no window is visible after start()");
    app.watch(login);
    return app.exec();
}

// The first open of each work area after the login window, in a fresh
// process as the user meets it: the window made, shown and drawn. Then the
// rest made at once, as start-up did after the first paint before the
// windows were made when first reached for. Writes "opens <ms>...".
int firstOpens(int argc, char **argv, const QString &folder)
{
    Quorvane::requestSoftwareRendering();
    QApplication app(argc, argv);
    Quorvane::prepareApplication();
    Quorvane program{ProgramFolder(folder)};
    program.start();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->grab();
    }
    const FormsAccess &forms = program.context().forms;
    const auto open = [](QWidget *window) {
        window->show();
        window->grab();
        window->hide();
    };
    std::string line = "opens";
    const std::vector<std::function<QWidget *()>> workAreas = {
        [&]() -> QWidget * { return forms->frmAvvio; }, [&]() -> QWidget * { return forms->frmMenuRicevute; },
        [&]() -> QWidget * { return forms->frmRicevuta; }, [&]() -> QWidget * { return forms->frmClienti; },
        [&]() -> QWidget * { return forms->frmMenuRiepCosti; }};
    for (const auto &each : workAreas) {
        QElapsedTimer timer;
        timer.start();
        open(each());
        line += ' ' + std::to_string(timer.nsecsElapsed() / 1e6);
    }
    QElapsedTimer timer;
    timer.start();
    program.forms();
    line += ' ' + std::to_string(timer.nsecsElapsed() / 1e6) + '\n';
    StartupProbe::writeLine(line);
    ::_exit(0);
}

// --------------------------------------------------------------- the parent

struct Run
{
    bool ok = false;
    // From the parent's spawn to the first paint done.
    double paintMs = 0;
    // User + system time of the child's first second, and when it was read.
    double cpuMs = 0;
    double cpuAtMs = 0;
    std::array<double, StageCount> stageMs{};
};

QTemporaryDir &programFolder()
{
    static QTemporaryDir dir;
    static const bool filled = [] {
        // The login window reads its file only on OK; a real one all the same.
        const QString password = QStringLiteral(QUORVANE_PROGRAM_DIR "/unins000.dll");
        if (QFileInfo::exists(password))
            QFile::copy(password, dir.filePath(QStringLiteral("unins000.dll")));
        return true;
    }();
    Q_UNUSED(filled);
    return dir;
}

std::vector<char *> childEnvironment(const std::string &platform, std::vector<std::string> &storage)
{
    storage.clear();
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
            storage.emplace_back(*entry);
    }
    storage.push_back("QT_QPA_PLATFORM=" + platform);
    std::vector<char *> pointers;
    for (std::string &entry : storage)
        pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string selfPath()
{
    char path[4096];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        qFatal("cannot find this program");
    return std::string(path, size_t(size));
}

// Starts one child and reads its two lines; its exit is not timed.
Run startOnce(const std::string &what)
{
    static const std::string self = selfPath();
    const std::string folder = QFile::encodeName(programFolder().path()).toStdString();
    std::vector<std::string> storage;
    std::vector<char *> env = childEnvironment("offscreen", storage);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        qFatal("pipe: %s", std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    Run run;
    const qint64 start = monotonicNs();
    const std::string started = std::to_string(start);
    std::string program = STARTUP_REFERENCE;
    std::vector<std::string> arguments = {program, what, started};
    if (what == "quorvane") {
        program = self;
        arguments = {program, "--worker", folder, started};
    }
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    std::string output;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const size_t cpuAt = output.find("\ncpu ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.rfind("stamps", 0) != 0
        || cpuAt == std::string::npos)
        return run;

    char *cursor = output.data() + 6;
    for (int stage = 0; stage < StageCount; ++stage)
        run.stageMs[stage] = (std::strtoll(cursor, &cursor, 10) - start) / 1e6;
    run.paintMs = run.stageMs[StartupProbe::Painted];
    cursor = output.data() + cpuAt + 5;
    const qint64 user = std::strtoll(cursor, &cursor, 10);
    const qint64 system = std::strtoll(cursor, &cursor, 10);
    run.cpuMs = (user + system) / 1e3;
    run.cpuAtMs = (std::strtoll(cursor, &cursor, 10) - start) / 1e6;
    run.ok = true;
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One start of each child per iteration, in turns (each first once in
// three), so that they share the machine's load. Counters are medians in
// milliseconds: each child's main entered (<child>_main_ms, the libraries
// loaded), its first paint done (<child>_paint_ms), both after its start,
// and its processor time in its first second (<child>_cpu_ms); for the
// program, the moments it reached; and the ratios of the program to the
// labelled dialog and to the bare one.
void startup(benchmark::State &state)
{
    const std::array<std::string, 3> children = {"bare", "label", "quorvane"};
    // The first start of a process pays for cold caches; no one is timed on it.
    for (const std::string &child : children) {
        if (!startOnce(child).ok) {
            state.SkipWithError(("the " + child + " child did not paint its window").c_str());
            return;
        }
    }
    std::array<std::vector<double>, 3> entered;
    std::array<std::vector<double>, 3> paint;
    std::array<std::vector<double>, 3> cpu;
    std::vector<double> cpuAt;
    std::array<std::vector<double>, StageCount> stages;
    int turn = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < 3; ++i) {
            const int child = (turn + i) % 3;
            const Run run = startOnce(children[child]);
            if (!run.ok) {
                state.SkipWithError(("the " + children[child] + " child did not paint its window").c_str());
                return;
            }
            entered[child].push_back(run.stageMs[StartupProbe::Main]);
            paint[child].push_back(run.paintMs);
            cpu[child].push_back(run.cpuMs);
            if (child == 2) {
                seconds = run.paintMs / 1e3;
                cpuAt.push_back(run.cpuAtMs);
                for (int stage = 0; stage < StageCount; ++stage)
                    stages[stage].push_back(run.stageMs[stage]);
            }
        }
        turn = (turn + 1) % 3;
        state.SetIterationTime(seconds);
    }
    for (int stage = 0; stage < StageCount; ++stage)
        state.counters[StartupProbe::kStageNames[stage]] = median(stages[stage]);
    for (int child = 0; child < 3; ++child) {
        state.counters[children[child] + "_main_ms"] = median(entered[child]);
        state.counters[children[child] + "_paint_ms"] = median(paint[child]);
        state.counters[children[child] + "_cpu_ms"] = median(cpu[child]);
    }
    state.counters["cpu_read_at_ms"] = median(cpuAt);
    state.counters["x_paint_label"] = median(paint[2]) / median(paint[1]);
    state.counters["x_paint_bare"] = median(paint[2]) / median(paint[0]);
    state.counters["x_cpu_label"] = median(cpu[2]) / median(cpu[1]);
    state.counters["x_cpu_bare"] = median(cpu[2]) / median(cpu[0]);
}
BENCHMARK(startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The first open of each work area, medians of fresh processes: the start
// menu, the receipt year selection, the receipt editor, the payer card and
// the income summary filter (each made, shown and drawn), and the other 19
// windows made at once afterwards (what start-up made right after the first
// paint before they were made when first reached for, the work areas aside).
void firstOpen(benchmark::State &state)
{
    static const char *const kNames[] = {"menu_ms", "years_ms", "receipt_ms", "payers_ms", "summary_ms",
                                         "the_rest_ms"};
    std::array<std::vector<double>, std::size(kNames)> times;
    const std::string folder = QFile::encodeName(programFolder().path()).toStdString();
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QString::fromStdString(selfPath()), {QStringLiteral("--opens"), QString::fromStdString(folder)});
        if (!child.waitForFinished(60000)) {
            state.SkipWithError("the child did not finish");
            return;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != qsizetype(std::size(kNames)) + 1 || fields.first() != "opens") {
            state.SkipWithError("the child did not open every window");
            return;
        }
        double total = 0;
        for (size_t i = 0; i < std::size(kNames); ++i) {
            times[i].push_back(fields.at(qsizetype(i) + 1).toDouble());
            total += times[i].back();
        }
        state.SetIterationTime(total / 1e3);
    }
    for (size_t i = 0; i < std::size(kNames); ++i)
        state.counters[kNames[i]] = median(times[i]);
}
BENCHMARK(firstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--opens") == 0) {
        ::alarm(60);
        return firstOpens(argc, argv, QFile::decodeName(argv[2]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--worker") == 0) {
        StartupProbe::stamp(StartupProbe::Main);
        // A child that never paints must not hold the run forever.
        ::alarm(30);
        return quorvane(argc, argv, QFile::decodeName(argv[2]), std::strtoll(argv[3], nullptr, 10));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
