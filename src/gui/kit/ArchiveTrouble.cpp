/*
 * Turns archive failures and conflicts into the message boxes every window shows. Tell picks the
 * message from the failure kind and returns whether the user wants another try; AskChanged maps
 * the three buttons of a conflict to Changed; ShowNotices hooks RecordFile's notices so they
 * appear as warnings after the current operation.
 */
#include "gui/kit/ArchiveTrouble.h"

#include "core/archive/PlatformFile.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ArchiveTrouble {

// Busy is always a warning whatever kind is asked, and only the first button, Riprova, gives true.
// The deadline is in whole seconds by integer division: 5500 ms reads as 5. Refused shows the
// reason given; every other failure shows the general archive message.
bool Tell(QWidget *parent, Messages::Kind kind, RecordFile::Failure failure, const QString &reason)
{
    switch (failure) {
    case RecordFile::Failure::Busy:
        return Messages::Choose(parent, Messages::Kind::Warning, kBusy.arg(PlatformFile::lockDeadlineMs / 1000),
                                {kRetry, kCancel})
               == 0;
    case RecordFile::Failure::Refused:
        Messages::Show(parent, kind, reason);
        return false;
    default:
        Messages::Show(parent, kind, Messages::kArchiveFailure);
        return false;
    }
}

Changed AskChanged(QWidget *parent, const QString &text)
{
    // Indexes follow the button order; any other answer, such as closing the box, counts as
    // Cancel.
    switch (Messages::Choose(parent, Messages::Kind::Warning, text, {kOverwrite, kReload, kCancel})) {
    case 0:
        return Changed::Overwrite;
    case 1:
        return Changed::Reload;
    default:
        return Changed::Cancel;
    }
}

void ShowNotices()
{
    RecordFile::setNoticeObserver([](const QString &notice) {
        // Told once the operation that opened the file is over, over the window in front.
        QPointer<QWidget> parent = QApplication::activeWindow();
        QTimer::singleShot(0, qApp, [parent, notice] { Messages::Warning(parent, notice); });
    });
}

} // namespace ArchiveTrouble
