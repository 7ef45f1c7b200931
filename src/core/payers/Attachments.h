#pragma once

#include "core/base/ProgramFolder.h"

#include <QString>

#include <functional>

// The files attached to payer cards: copies kept in one folder of the
// program folder, named by the card with their bare names only.
namespace Attachments {

inline const QString kFolderName = QStringLiteral("Documenti_Allegati");

// The attachments folder, ending in a separator.
QString Folder(const ProgramFolder &folder);

// A name that stays inside the folder and that the payer file can hold:
// not empty, no separator of any system, not "." or "..", no control
// character, at most 250 characters, all of them in Windows-1252.
bool IsStorableName(const QString &name);

// The full path of a slot's name (trimmed) in the folder; empty when the
// name would lead elsewhere (a damaged or hand-edited payer file) or is empty.
QString AttachmentPath(const ProgramFolder &folder, const QString &slotName);

enum class CopyOutcome {
    Copied,          // the file is in the folder under name
    AlreadyThere,    // the chosen file is the attachment itself, or holds its very bytes: nothing copied
    Declined,        // a file of that name is there and the user kept it
    NameNotStorable, // the bare name cannot be held by the card
    Failed,          // nothing in the folder changed; reason says why
};

struct CopyResult
{
    CopyOutcome outcome = CopyOutcome::Failed;
    // The bare name of the chosen file.
    QString name;
    // An Italian sentence, for Failed.
    QString reason;
};

// Copies the chosen file into the folder under its bare name, creating the
// folder when missing. When a file of that name is there, confirmReplace is
// asked first; the copy then goes to a temporary file beside it that
// replaces the old one only once complete, so a failed copy leaves the old
// file as it was.
CopyResult CopyIntoAttachments(const ProgramFolder &folder, const QString &sourcePath,
                               const std::function<bool()> &confirmReplace);

} // namespace Attachments
