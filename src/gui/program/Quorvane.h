#pragma once

#include "core/base/FolderInUse.h"
#include "gui/kit/Forms.h"

#include <QObject>
#include <QWidget>

#include <memory>
#include <vector>

// Start-up: creates every window once, in a fixed order, and shows the
// login window, the only one visible at start. The login window is created
// and shown first, so the user sees it at once; the others follow right
// after its first paint, or sooner when a window reaches for one.
class Quorvane : public QObject
{
public:
    explicit Quorvane(const ProgramFolder &folder);
    ~Quorvane() override;

    // Every window, created if start-up has not finished creating them yet.
    Forms &forms();
    const AppContext &context() const { return m_context; }

    void start();

    // Asked before the application object exists: draw with the processor.
    static void requestSoftwareRendering();
    // Right after the application object exists: the window fonts, the
    // desktop entry and Qt's Italian texts.
    static void prepareApplication();
    // Qt's own texts (buttons of the boxes, file and print dialogs) in
    // Italian, from the system's translations; without them the program
    // still runs, in Qt's English.
    static bool installItalianTranslation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <typename Window>
    Window *create();
    void createTheOthers();

    Forms m_forms;
    AppContext m_context;
    // Keeps a restore from the terminal off the files while the windows are open.
    FolderInUse m_inUse;
    bool m_allCreated = false;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};
