#pragma once

#include "core/base/FolderInUse.h"
#include "gui/kit/Forms.h"

#include <QObject>
#include <QWidget>

#include <memory>
#include <vector>

// Start-up: creates the login window and shows it, the only one visible at
// start. Every other window is created once, the first time a window
// reaches for it through the context's forms, and lives until the end.
class Quorvane : public QObject
{
public:
    explicit Quorvane(const ProgramFolder &folder);
    ~Quorvane() override;

    // Every window, those not reached for yet created now in their order.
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

private:
    template <typename Window>
    Window *create();
    template <typename Window, typename Slot>
    void makeWhenReached(Slot &slot);

    Forms m_forms;
    AppContext m_context;
    // Keeps a restore from the terminal off the files while the windows are open.
    FolderInUse m_inUse;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};
