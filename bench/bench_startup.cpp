// Start-up as the user waits for it: from starting the process to the first
// window on the screen. Each case runs this program again as a child that
// starts one way and reports the moment its window was painted:
//   BareDialog          a bare Qt program showing a bare QDialog (the reference)
//   BareDialogText      the same dialog with one line of text: the floor of any
//                       window that draws text, which loads the fonts first
//   QuorvaneLogin       main's own sequence, up to the login window painted
//   QuorvaneAllWindows  the same, up to every start-up window created
// The other cases also start a bare dialog in every iteration, so their
// ratio counter compares runs made side by side under the same load.
#include "core/base/ProgramFolder.h"
#include "gui/program/Quorvane.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

// The program's windows once start-up is over (Forms holds them all).
constexpr int kStartupWindows = 13;

qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The moments a child reaches, on the monotonic clock the parent shares.
enum Stage { Main, Application, Translation, Window, Shown, Painted, Done, StageCount };
constexpr std::array<const char *, StageCount> kStageNames = {"main", "app",     "translation", "window",
                                                              "shown", "painted", "done"};

// ---------------------------------------------------------------- the child

std::array<qint64, StageCount> g_stamps{};

// Watches every event from the outermost call of notify: the window counts
// as painted when the dispatch that delivered its first Paint returns, that
// is once its children are drawn too and the backing store is flushed.
class StartupApplication : public QApplication
{
public:
    StartupApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
    }

    void watch(QWidget *window, int windowsWanted)
    {
        m_window = window;
        m_windowsWanted = windowsWanted;
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && receiver == m_window)
            m_paintSeen = true;
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (m_depth == 0 && m_paintSeen)
            outermostDispatchDone();
        return result;
    }

private:
    void outermostDispatchDone()
    {
        if (g_stamps[Painted] == 0)
            g_stamps[Painted] = monotonicNs();
        if (m_windowsWanted > 0 && QApplication::topLevelWidgets().size() < m_windowsWanted)
            return;
        g_stamps[Done] = monotonicNs();
        std::string line = "stamps";
        for (qint64 stamp : g_stamps)
            line += ' ' + std::to_string(stamp);
        line += '\n';
        // Leaving at once keeps the teardown out of the parent's wait.
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size()))
            ::_exit(3);
        ::_exit(0);
    }

    QWidget *m_window = nullptr;
    int m_windowsWanted = 0;
    int m_depth = 0;
    bool m_paintSeen = false;
};

int bareDialog(int argc, char **argv, bool withText)
{
    StartupApplication app(argc, argv);
    g_stamps[Application] = g_stamps[Translation] = monotonicNs();
    QDialog dialog;
    if (withText)
        new QLabel(QStringLiteral("Immetti la password e premi OK."), &dialog);
    g_stamps[Window] = monotonicNs();
    app.watch(&dialog, 0);
    dialog.show();
    g_stamps[Shown] = monotonicNs();
    return app.exec();
}

// main's sequence, on a program folder of the parent's.
int quorvane(int argc, char **argv, const QString &folder, bool allWindows)
{
    Quorvane::requestSoftwareRendering();
    StartupApplication app(argc, argv);
    g_stamps[Application] = monotonicNs();
    Quorvane::installItalianTranslation();
    g_stamps[Translation] = monotonicNs();
    Quorvane program{ProgramFolder(folder)};
    g_stamps[Window] = monotonicNs();
    program.start();
    g_stamps[Shown] = monotonicNs();
    // Asking the program for its windows would create them all; the login
    // window is the one start() made visible.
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
    app.watch(login, allWindows ? kStartupWindows : 0);
    return app.exec();
}

int worker(int argc, char **argv)
{
    // A child that never paints must not hold the run forever.
    ::alarm(30);
    const std::string what = argv[2];
    if (what == "dialog" || what == "dialog-text")
        return bareDialog(argc, argv, what == "dialog-text");
    if ((what == "quorvane" || what == "quorvane-all") && argc >= 4)
        return quorvane(argc, argv, QFile::decodeName(argv[3]), what == "quorvane-all");
    std::fprintf(stderr, "unknown worker %s\n", what.c_str());
    return 2;
}

// --------------------------------------------------------------- the parent

struct Run
{
    bool ok = false;
    double seconds = 0;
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

// Starts one child and waits for its line; the child's exit is not timed.
Run startOnce(const std::string &what, const std::string &platform)
{
    static const std::string self = [] {
        char path[4096];
        const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
        if (size <= 0)
            qFatal("cannot find this program");
        return std::string(path, size_t(size));
    }();
    const std::string folder = QFile::encodeName(programFolder().path()).toStdString();
    std::vector<char *> argv = {const_cast<char *>(self.c_str()), const_cast<char *>("--worker"),
                                const_cast<char *>(what.c_str()), const_cast<char *>(folder.c_str()), nullptr};
    std::vector<std::string> storage;
    std::vector<char *> env = childEnvironment(platform, storage);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        qFatal("pipe: %s", std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    Run run;
    const qint64 start = monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    std::string line;
    char buffer[512];
    ssize_t got = 0;
    while (line.find('\n') == std::string::npos && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        line.append(buffer, size_t(got));
    const qint64 end = monotonicNs();
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.rfind("stamps", 0) != 0)
        return run;

    std::array<qint64, StageCount> stamps{};
    char *cursor = line.data() + 6;
    for (qint64 &stamp : stamps)
        stamp = std::strtoll(cursor, &cursor, 10);
    for (int stage = 0; stage < StageCount; ++stage)
        run.stageMs[stage] = (stamps[stage] - start) / 1e6;
    run.seconds = (end - start) / 1e9;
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

// One start-up per iteration. Counters are medians in milliseconds since the
// child was started: the moments it reached (main entered, QApplication
// built, translation installed, window built, shown, painted, done) and the
// whole wait; with a paired bare dialog, its wait and the ratio of the two.
void startup(benchmark::State &state, const std::string &what, const std::string &platform)
{
    const bool paired = what != "dialog";
    // The first start of a process pays for cold caches; no one is timed on it.
    if (!startOnce(what, platform).ok || (paired && !startOnce("dialog", platform).ok)) {
        state.SkipWithError("the child did not paint its window");
        return;
    }
    std::vector<double> waits;
    std::vector<double> bareWaits;
    std::array<std::vector<double>, StageCount> stages;
    for (auto _ : state) {
        if (paired) {
            const Run bare = startOnce("dialog", platform);
            if (!bare.ok) {
                state.SkipWithError("the bare dialog did not paint");
                return;
            }
            bareWaits.push_back(bare.seconds * 1000);
        }
        const Run run = startOnce(what, platform);
        if (!run.ok) {
            state.SkipWithError("the child did not paint its window");
            return;
        }
        state.SetIterationTime(run.seconds);
        waits.push_back(run.seconds * 1000);
        for (int stage = 0; stage < StageCount; ++stage)
            stages[stage].push_back(run.stageMs[stage]);
    }
    for (int stage = 0; stage < StageCount; ++stage)
        state.counters[kStageNames[stage]] = median(stages[stage]);
    state.counters["wait_ms"] = median(waits);
    if (paired) {
        state.counters["bare_ms"] = median(bareWaits);
        state.counters["ratio"] = median(waits) / median(bareWaits);
    }
}

void registerStartups(const std::string &platform)
{
    const struct
    {
        const char *name;
        const char *what;
    } cases[] = {{"BareDialog", "dialog"},
                 {"BareDialogText", "dialog-text"},
                 {"QuorvaneLogin", "quorvane"},
                 {"QuorvaneAllWindows", "quorvane-all"}};
    for (const auto &each : cases) {
        const std::string name = std::string(each.name) + "/" + platform;
        const std::string what = each.what;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [what, platform](benchmark::State &state) { startup(state, what, platform); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--worker") == 0) {
        g_stamps[Main] = monotonicNs();
        return worker(argc, argv);
    }
    registerStartups("offscreen");
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        registerStartups("xcb");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
