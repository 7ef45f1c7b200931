#pragma once

#include "gui/kit/ReportPrinter.h"

#include <functional>

class QPrinter;

// While it lives, answers the print dialog instead of the user (true
// prints); the real dialog comes back when it goes, also when a check fails.
class PrintDialogAnswer
{
public:
    explicit PrintDialogAnswer(std::function<bool(QPrinter &printer)> answer)
    {
        ReportPrinter::setDialogHook(std::move(answer));
    }
    ~PrintDialogAnswer() { ReportPrinter::setDialogHook({}); }
    PrintDialogAnswer(const PrintDialogAnswer &) = delete;
    PrintDialogAnswer &operator=(const PrintDialogAnswer &) = delete;
};
