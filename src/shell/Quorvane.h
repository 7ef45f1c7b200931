#pragma once

#include "shell/Forms.h"

#include <QWidget>

#include <memory>
#include <vector>

// Start-up: creates every window once, in a fixed order, and shows the
// login window, the only one visible at start.
class Quorvane
{
public:
    explicit Quorvane(const ProgramFolder &folder);
    ~Quorvane();

    Forms &forms() { return m_forms; }
    const AppContext &context() const { return m_context; }

    void start();

    // Asked before the application object exists: draw with the processor.
    static void requestSoftwareRendering();

private:
    template <typename Window>
    Window *create();

    Forms m_forms;
    AppContext m_context;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};
