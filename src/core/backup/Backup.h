#pragma once

#include "core/base/ProgramFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A backup of the program folder in one zip file, and its restore.
//
// The zip holds every file the program owns (archives, settings, password
// file, logo, attachments), each as it stood at one moment: a record file is
// read whole under its lock, so no archive is copied half-saved. Beside them
// a manifest, MANIFEST.sha256, gives each file's SHA-256 and the moment of
// the backup. The zip appears under its name only once it is whole and on
// the disk.
//
// A restore first checks the whole zip against its manifest and refuses one
// that differs in any byte or name; then it writes a backup of the current
// files beside the zip, and only then puts the saved files back, each
// replacing its namesake whole. Every failure leaves an Italian sentence.
namespace Backup {

inline const QString kManifest = QStringLiteral("MANIFEST.sha256");

struct Options
{
    // The spreadsheet exports and the PDFs too.
    bool withOutputs = false;
};

// The files of folder a backup holds, as paths relative to it, in order.
QStringList OwnedFiles(const ProgramFolder &folder, const Options &options = {});

// "Quorvane-copia-<aaaa-mm-gg-hhmm>.zip".
QString FileName(const QDateTime &when);

struct Written
{
    bool ok = false;
    QString path; // the zip
    int files = 0;
    QString error;
};
// Writes the backup into targetFolder; a name already taken gets "-2", "-3"...
Written Write(const ProgramFolder &folder, const QString &targetFolder, const QDateTime &when,
              const Options &options = {});

struct Contents
{
    bool ok = false;
    QDateTime made;
    QStringList files;
    QString error;
};
// Reads the zip and checks every file against the manifest.
Contents Inspect(const QString &zipPath);

struct Restored
{
    bool ok = false;
    QString safetyCopy; // the backup of the files as they were before
    int files = 0;
    QString error;
};
Restored Restore(const ProgramFolder &folder, const QString &zipPath, const QDateTime &now);

} // namespace Backup
