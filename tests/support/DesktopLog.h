#pragma once

#include "gui/kit/Messages.h"
#include "gui/kit/OpenURL.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ShownMessage
{
    Messages::Kind kind;
    QString text;
};

// While it lives, answers every message box and file chooser and catches
// what would be handed to the desktop, so a test never blocks and sees all.
// The real boxes come back when it goes, also when a check fails.
class DesktopLog
{
public:
    DesktopLog()
    {
        Messages::setHook([this](Messages::Kind kind, const QString &text) {
            messages.append({kind, text});
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        Messages::setChoiceHook([this](Messages::Kind kind, const QString &text, const QStringList &buttons) {
            messages.append({kind, text});
            choices.append(buttons);
            return picks.isEmpty() ? int(buttons.size()) - 1 : picks.takeFirst();
        });
        Messages::setFileHook([this](const QString &title, const QString &filter) {
            chooserTitles.append(title);
            chooserFilters.append(filter);
            return files.isEmpty() ? QString() : files.takeFirst();
        });
        TMisc::setOpener([this](const QString &target) { opened.append(target); });
        TMisc::setLauncher([this](const QString &program, const QStringList &arguments) {
            launched.append(QStringList{program} + arguments);
            return programsInstalled;
        });
    }
    ~DesktopLog()
    {
        Messages::setHook({});
        Messages::setChoiceHook({});
        Messages::setFileHook({});
        TMisc::setOpener({});
        TMisc::setLauncher({});
    }
    DesktopLog(const DesktopLog &) = delete;
    DesktopLog &operator=(const DesktopLog &) = delete;

    QStringList texts() const
    {
        QStringList result;
        for (const ShownMessage &m : messages)
            result.append(m.text);
        return result;
    }

    QList<ShownMessage> messages;
    // Taken in order by the boxes shown; once they run out, every box gets Yes / OK.
    QList<bool> answers;
    // The buttons of each box with a choice, and the indexes pressed in
    // order; once they run out, the last button (the one that changes nothing).
    QList<QStringList> choices;
    QList<int> picks;
    QStringList opened;
    // Each desktop program started: its name, then its arguments.
    QList<QStringList> launched;
    bool programsInstalled = true;
    // Taken in order by the file choosers; once they run out, each is cancelled.
    QStringList files;
    QStringList chooserTitles;
    QStringList chooserFilters;
};
