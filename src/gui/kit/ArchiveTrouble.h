#pragma once

#include "core/archive/CardNavigation.h"
#include "core/archive/RecordFile.h"
#include "gui/kit/Messages.h"

#include <QString>

class QWidget;

// What every window says when an archive cannot be used, and asks when
// another copy of the program is in the way.
namespace ArchiveTrouble {

inline const QString kBusy = QStringLiteral(
    "Un'altra copia del programma sta usando l'archivio e non lo ha lasciato libero entro %1 secondi.\r\n\r\n"
    "Riprovare?");
inline const QString kRetry = QStringLiteral("Riprova");
inline const QString kCancel = QStringLiteral("Annulla");

// Says why the archive could not be used: another copy holding it, a link
// or a pipe in its place, or the access message. True when the user asks
// to try again.
bool Tell(QWidget *parent, Messages::Kind kind, RecordFile::Failure failure, const QString &reason);

template <typename Result>
bool Tell(QWidget *parent, Messages::Kind kind, const Result &result)
{
    return Tell(parent, kind, result.failure, result.reason);
}

// A card or receipt another copy saved after this window showed it.
enum class Changed { Overwrite, Reload, Cancel };
Changed AskChanged(QWidget *parent, const QString &text);
inline const QString kOverwrite = QStringLiteral("Sovrascrivi");
inline const QString kReload = QStringLiteral("Ricarica");

// An editor's save of the record on screen, shown as it was read: a record
// another copy saved meanwhile is overwritten, reloaded (the outcome is then
// Load) or left as the user chooses, and while another copy holds the file
// the user may try again. Failures are told; the outcome says what happened.
template <typename Record>
CardNavigation::Result<Record> SaveAsking(QWidget *parent, Messages::Kind failureKind, const QString &path,
                                          const Record &record, qint64 position, const Record &shown,
                                          const QString &changedText)
{
    using CardNavigation::Outcome;
    const Record *expected = &shown;
    for (;;) {
        auto saved = CardNavigation::Save(path, record, position, expected);
        if (saved.outcome == Outcome::Changed) {
            switch (AskChanged(parent, changedText)) {
            case Changed::Overwrite:
                expected = nullptr;
                continue;
            case Changed::Reload: {
                auto loaded = CardNavigation::Load<Record>(path, saved.number);
                if (loaded.outcome == Outcome::Failed)
                    Tell(parent, failureKind, loaded);
                return loaded;
            }
            case Changed::Cancel:
                return saved;
            }
        }
        if (saved.outcome != Outcome::Failed || !Tell(parent, failureKind, saved))
            return saved;
    }
}

// From now on, a journal set aside when an archive opens is told to the user.
void ShowNotices();

} // namespace ArchiveTrouble
