#pragma once

#include "shell/Messages.h"
#include "shell/OpenURL.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ShownMessage
{
    Messages::Kind kind;
    QString text;
};

// While it lives, answers every message box and catches what would be handed
// to the desktop, so a test never blocks and sees both.
class DesktopLog
{
public:
    DesktopLog()
    {
        Messages::setHook([this](Messages::Kind kind, const QString &text) {
            messages.append({kind, text});
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        TMisc::setOpener([this](const QString &target) { opened.append(target); });
    }
    ~DesktopLog()
    {
        Messages::setHook({});
        TMisc::setOpener({});
    }
    DesktopLog(const DesktopLog &) = delete;
    DesktopLog &operator=(const DesktopLog &) = delete;

    QList<ShownMessage> messages;
    // Taken in order by the boxes shown; once they run out, every box gets Yes / OK.
    QList<bool> answers;
    QStringList opened;
};
