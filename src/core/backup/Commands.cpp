/*
 * Runs one terminal command on the program folder and turns its outcome into an exit status: 0 for
 * help or success, 2 for arguments it does not accept, 3 when a windowed copy holds the folder, 1
 * when the backup or restore itself fails. Help and argument checks come first and need no lock;
 * only a valid --backup or --restore takes the folder through FolderInUse and then calls
 * Backup::Write or Backup::Restore with the same now.
 */
#include "core/backup/Commands.h"

#include "core/backup/Backup.h"
#include "core/base/FolderInUse.h"

#include <QDir>
#include <QTextStream>

namespace {

const QString kHelp = QStringLiteral(
    "Uso: quorvane [--backup <cartella> | --restore <file.zip> | --help]\n"
    "\n"
    "Senza argomenti apre il programma.\n"
    "\n"
    "  --backup <cartella>    scrive nella cartella una copia di sicurezza di tutti i file del\n"
    "                         programma (archivi, impostazioni, password, logo, allegati) in un\n"
    "                         file Quorvane-copia-<aaaa-mm-gg-hhmm>.zip, con l'elenco delle\n"
    "                         impronte SHA-256 di ogni file.\n"
    "  --restore <file.zip>   controlla la copia di sicurezza, scrive accanto ad essa una copia\n"
    "                         dei file attuali, poi rimette al loro posto i file salvati.\n"
    "  --help                 mostra questo aiuto.\n"
    "\n"
    "I comandi lavorano sulla cartella del programma e sono rifiutati mentre il programma è\n"
    "aperto su di essa. Lo stato di uscita è 0 solo se il comando è riuscito.\n");

const QString kRunning = QStringLiteral(
    "Il programma è aperto sulla cartella \"%1\": chiuderlo prima di usare questo comando.");

} // namespace

namespace Commands {

bool IsCommand(const QStringList &arguments)
{
    // Any first argument starting with '-' counts, so an unknown option reaches Run and gets
    // status 2 with the help instead of opening the windows.
    return !arguments.isEmpty() && arguments.first().startsWith(QLatin1Char('-'));
}

int Run(const QStringList &arguments, const ProgramFolder &folder, const QDateTime &now, QTextStream &out,
        QTextStream &err)
{
    // value(0) gives an empty string for an empty list, which then fails the check below with
    // status 2.
    const QString command = arguments.value(0);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        out << kHelp;
        return 0;
    }
    // Exactly two arguments: "--backup" alone or with extra words is refused, while help is
    // answered before this check and so ignores anything after it.
    if ((command != QStringLiteral("--backup") && command != QStringLiteral("--restore")) || arguments.size() != 2) {
        err << QStringLiteral("Argomenti non validi.\n\n") << kHelp;
        return 2;
    }
    // The exclusive lock lasts until Run returns, so the whole write or restore happens with no
    // windowed copy able to start on the folder.
    const FolderInUse inUse(folder, FolderInUse::Mode::Command);
    if (!inUse.free()) {
        err << kRunning.arg(QDir::toNativeSeparators(folder.path())) << '\n';
        return 3;
    }
    if (command == QStringLiteral("--backup")) {
        const Backup::Written written = Backup::Write(folder, arguments.at(1), now);
        if (!written.ok) {
            err << written.error << '\n';
            return 1;
        }
        out << QStringLiteral("Copia di sicurezza scritta: %1 (%2 file).\n")
                   .arg(QDir::toNativeSeparators(written.path))
                   .arg(written.files);
        return 0;
    }
    // Only --restore can reach this point.
    const Backup::Restored restored = Backup::Restore(folder, arguments.at(1), now);
    if (!restored.ok) {
        err << restored.error << '\n';
        return 1;
    }
    out << QStringLiteral("Ripristinati %1 file. La copia dei file di prima è in %2.\n")
               .arg(restored.files)
               .arg(QDir::toNativeSeparators(restored.safetyCopy));
    return 0;
}

} // namespace Commands
