/*
 * Makes, checks and restores zip backups of the files the program owns in its folder. Write copies
 * each owned file into a temporary folder while hashing it, then zips those copies with a manifest
 * of SHA-256 sums, building the zip under a temporary name and committing it only once it is
 * complete. Inspect rejects any zip whose manifest, entry count or entry hashes do not match.
 * Restore calls Inspect first, then backs up the current files beside the zip, and only then
 * overwrites each listed file. libzip is loaded on the first use of calls().
 */
#include "core/backup/Backup.h"

#include "core/access/PasswordRules.h"
#include "core/archive/ArchiveFiles.h"
#include "core/archive/RecordFile.h"
#include "core/base/DiskCalls.h"
#include "core/base/LateLibrary.h"
#include "core/base/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>

#include <fcntl.h>

namespace {

// libzip, opened at the first backup or restore rather than at every start:
// with the cryptography library it brings, it would lengthen each start.
namespace Zip {

// Each name X expands to the libzip function zip_<name>; the same list both declares the members
// and resolves them, so a new call needs only a new name here.
#define QUORVANE_ZIP_CALLS(X)                                                                                      \
    X(strerror) X(fopen_index) X(fclose) X(fread) X(open) X(error_init_with_code) X(error_strerror) X(error_fini)   \
        X(source_file) X(file_add) X(source_free) X(source_buffer) X(close) X(discard) X(name_locate)              \
            X(get_num_entries) X(get_name)

struct Calls
{
// Each member has exactly the type of its libzip function and stays null until it is resolved.
#define QUORVANE_ZIP_MEMBER(name) decltype(&zip_##name) name = nullptr;
    QUORVANE_ZIP_CALLS(QUORVANE_ZIP_MEMBER)
#undef QUORVANE_ZIP_MEMBER
    QString missing; // why libzip could not be had
};

// The calls other than open are made only once open has given a zip.
const Calls &calls()
{
    // A function-local static, so the library is loaded once, at the first call, and every later
    // call reuses the same table.
    static const Calls found = [] {
        Calls calls;
        LateLibrary library(QStringLiteral("zip"), 4);
#define QUORVANE_ZIP_RESOLVE(name) library.resolve(calls.name, "zip_" #name);
        QUORVANE_ZIP_CALLS(QUORVANE_ZIP_RESOLVE)
#undef QUORVANE_ZIP_RESOLVE
        calls.missing = library.missing;
        return calls;
    }();
    return found;
}
#undef QUORVANE_ZIP_CALLS

// Why a zip cannot be made or read at all, or nothing when it can.
QString missing()
{
    return calls().missing.isEmpty()
               ? QString()
               : QStringLiteral("la libreria libzip non è disponibile (%1).").arg(calls().missing);
}

zip_t *open(const char *path, int flags, int *code)
{
    // Without libzip it gives null without calling anything, so callers use missing() to tell that
    // case from a libzip error code.
    return calls().missing.isEmpty() ? calls().open(path, flags, code) : nullptr;
}

} // namespace Zip

const QString kAttachments = QStringLiteral("Documenti_Allegati");
const QString kPdfFolder = QStringLiteral("PDF");
// What a manifest line holds: 64 hex digits, two blanks, the file's path.
const QRegularExpression kManifestLine(QStringLiteral("^([0-9a-f]{64})  (.+)$"));
// Cap on the manifest entry: readEntry stops past it, so a huge manifest is never gathered whole
// in memory.
constexpr qint64 kMaxManifest = 4 * 1024 * 1024;
// Block size for every copy and every zip entry read, so memory use stays flat whatever the file
// size.
constexpr qint64 kBlock = 256 * 1024;

bool isRecordFile(const QString &name)
{
    return name == QStringLiteral("Pagatori.pro") || name.endsWith(QStringLiteral(".ric"));
}

qsizetype recordSizeOf(const QString &name)
{
    // Meant only for names isRecordFile accepts: every name other than Pagatori.pro gets the
    // receipt size.
    return name == QStringLiteral("Pagatori.pro") ? TSchedaPagatore::Size : TSchedaRicevuta::Size;
}

// Whether a path inside the zip names a file the program owns: nothing that
// leaves the folder, no other kind of file.
bool isOwnedName(const QString &name, bool withOutputs)
{
    // Yearly archives: one to nine digits followed by .ric, e.g. "123.ric"; "a.ric" and
    // "123.ric.bak" do not match.
    static const QRegularExpression year(QStringLiteral("^[0-9]{1,9}\\.ric$"));
    static const QStringList fixed = {QStringLiteral("Quorvane.ini"), PasswordRules::kFileName,
                                      QStringLiteral("Pagatori.pro"), QStringLiteral("Logo.bmp")};
    static const QStringList outputs = {QStringLiteral("Pagatori.xls"), QStringLiteral("Ricevute.xls"),
                                        QStringLiteral("Pagatore.pdf")};
    // Splitting on "/" decides the shape: "Logo.bmp" is one part, "Documenti_Allegati/x.pdf" is
    // two, "Documenti_Allegati/a/b" is three and is refused, and "/x" gives an empty first part,
    // which matches no folder.
    const QStringList parts = name.split(QLatin1Char('/'));
    // Refuses empty, "." and ".." parts, backslashes that would act as separators on Windows, and
    // WholeFile temporaries, so leftovers of an unfinished save are neither backed up nor
    // restored.
    const auto plain = [](const QString &part) {
        return !part.isEmpty() && part != QStringLiteral(".") && part != QStringLiteral("..")
               && !part.contains(QLatin1Char('\\')) && !IsWholeFileTemporary(part);
    };
    if (parts.size() == 1)
        return fixed.contains(name) || year.match(name).hasMatch() || (withOutputs && outputs.contains(name));
    if (parts.size() == 2 && plain(parts.at(1)))
        return parts.at(0) == kAttachments || (withOutputs && parts.at(0) == kPdfFolder);
    return false;
}

bool isPlainFile(const QFileInfo &info)
{
    // Symbolic links are left out, so nothing outside the folder enters the backup through a link.
    return info.isFile() && !info.isSymLink();
}

QString readFailure(const QString &name, const QString &why)
{
    return QStringLiteral("Impossibile leggere \"%1\": %2").arg(name, why);
}

// Copies one file into into, as it stands now, and gives its SHA-256.
bool snapshot(const ProgramFolder &folder, const QString &name, const QString &into, QByteArray *sha,
              QString *error)
{
    QFile out(into);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Impossibile scrivere la copia di sicurezza: %1").arg(out.errorString());
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The same block goes to the hash and to the copy, so the SHA-256 describes exactly the bytes
    // that the zip will hold; a short write returns false.
    const auto take = [&](QByteArrayView block) {
        hash.addData(block);
        return out.write(block.data(), block.size()) == block.size();
    };
    const QString path = folder.file(name);
    if (isRecordFile(name)) {
        // Under its lock: no save half done in the copy.
        RecordFile file(path, recordSizeOf(name));
        if (!file.Open() || !file.ReadWhole(take)) {
            *error = readFailure(name, file.reason());
            return false;
        }
    } else {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = readFailure(name, in.errorString());
            return false;
        }
        QByteArray block(kBlock, Qt::Uninitialized);
        for (;;) {
            // read gives a negative count on error and 0 at the end of the file.
            const qint64 got = in.read(block.data(), block.size());
            if (got < 0) {
                *error = readFailure(name, in.errorString());
                return false;
            }
            if (got == 0)
                break;
            if (!take(QByteArrayView(block.constData(), got))) {
                *error = QStringLiteral("Impossibile scrivere la copia di sicurezza: %1").arg(out.errorString());
                return false;
            }
        }
    }
    // Makes buffered write errors show up here, before a hash is given for a copy that may be
    // incomplete.
    if (!out.flush()) {
        *error = QStringLiteral("Impossibile scrivere la copia di sicurezza: %1").arg(out.errorString());
        return false;
    }
    *sha = hash.result().toHex();
    return true;
}

QString zipError(zip_t *zip)
{
    return QString::fromLocal8Bit(Zip::calls().strerror(zip));
}

// Puts a finished file under its final name, lasting: synced, renamed, its folder synced.
bool commit(const QString &temporary, const QString &target, QString *error)
{
    // The finished file is reopened only to sync its data; errno is saved at once, because close
    // may change it.
    const int fd = DiskCalls::open(QFile::encodeName(temporary), O_RDONLY);
    const bool synced = fd >= 0 && DiskCalls::syncData(fd) == 0;
    const int code = errno;
    if (fd >= 0)
        DiskCalls::close(fd);
    // A sync failure reports the saved code; otherwise errno comes from the rename or the folder
    // sync, and the folder sync makes the rename itself last.
    if (!synced || DiskCalls::rename(QFile::encodeName(temporary), QFile::encodeName(target)) != 0
        || DiskCalls::syncFolder(QFile::encodeName(QFileInfo(target).absolutePath())) != 0) {
        *error = SystemReason(synced ? errno : code);
        return false;
    }
    return true;
}

QString freeName(const QString &folder, const QString &name)
{
    // The name must end in ".zip". If "B.zip" is taken, "B-2.zip" and then "B-3.zip" are tried; a
    // dangling link counts as taken, since exists() alone says no for it.
    const QString base = name.chopped(4);
    QString candidate = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = QDir(folder).filePath(QStringLiteral("%1-%2.zip").arg(base).arg(n));
    return candidate;
}

struct Manifest
{
    QDateTime made;
    QList<QPair<QString, QByteArray>> files; // path, SHA-256 in hex
};

QByteArray manifestText(const QDateTime &when, const QList<QPair<QString, QByteArray>> &files)
{
    // The header line carries the ISO time that Inspect reads back after the same prefix; each
    // file line is hash, two blanks and path, as kManifestLine expects.
    QByteArray text = "# Quorvane: copia di sicurezza del " + when.toString(Qt::ISODate).toUtf8() + "\n";
    for (const auto &[name, sha] : files)
        text += sha + "  " + name.toUtf8() + "\n";
    return text;
}

// Streams entry index to sink a block at a time. It gives false if the entry cannot be opened, a
// read fails, more than limit bytes arrive or sink refuses, and true at a clean end. The entry is
// closed on every return.
bool readEntry(zip_t *zip, zip_int64_t index, qint64 limit, const std::function<bool(QByteArrayView)> &sink)
{
    zip_file_t *entry = Zip::calls().fopen_index(zip, zip_uint64_t(index), 0);
    if (!entry)
        return false;
    const auto close = qScopeGuard([entry] { Zip::calls().fclose(entry); });
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = Zip::calls().fread(entry, block.data(), zip_uint64_t(block.size()));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        total += got;
        // The total is checked before the block goes to sink, so sink never receives more than
        // limit bytes.
        if (total > limit || !sink(QByteArrayView(block.constData(), got)))
            return false;
    }
}

} // namespace

namespace Backup {

// Gives top-level owned files by name, then those directly inside Documenti_Allegati and, with
// outputs, PDF. A linked folder is skipped and deeper levels are not searched. The order is the
// order of the zip entries.
QStringList OwnedFiles(const ProgramFolder &folder, const Options &options)
{
    QStringList files;
    const QDir top(folder.path());
    for (const QFileInfo &info : top.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (isPlainFile(info) && isOwnedName(info.fileName(), options.withOutputs))
            files.append(info.fileName());
    }
    QStringList inside = {kAttachments};
    if (options.withOutputs)
        inside.append(kPdfFolder);
    for (const QString &sub : inside) {
        const QFileInfo where(top.filePath(sub));
        if (!where.isDir() || where.isSymLink())
            continue;
        for (const QFileInfo &info : QDir(where.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                                            QDir::Name)) {
            const QString name = sub + QLatin1Char('/') + info.fileName();
            if (isPlainFile(info) && isOwnedName(name, options.withOutputs))
                files.append(name);
        }
    }
    return files;
}

QString FileName(const QDateTime &when)
{
    // Names carry only the minute, so two backups in the same minute are kept apart by freeName.
    return QStringLiteral("Quorvane-copia-%1.zip").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

Written Write(const ProgramFolder &folder, const QString &targetFolder, const QDateTime &when, const Options &options)
{
    Written result;
    const QFileInfo where(targetFolder);
    if (!where.isDir()) {
        result.error = QStringLiteral("La cartella \"%1\" non esiste.").arg(QDir::toNativeSeparators(targetFolder));
        return result;
    }
    // Removed with all the copies on every return.
    QTemporaryDir copies;
    if (!copies.isValid()) {
        result.error = QStringLiteral("Impossibile preparare la copia di sicurezza: %1").arg(copies.errorString());
        return result;
    }
    const QStringList names = OwnedFiles(folder, options);
    QList<QPair<QString, QByteArray>> files;
    // Copies are named "0", "1"… by index, so paths with slashes need no folders. The zip is built
    // from these frozen copies rather than the live files, so the manifest hashes match the zipped
    // bytes even if a file changes meanwhile.
    for (int i = 0; i < names.size(); ++i) {
        QByteArray sha;
        if (!snapshot(folder, names.at(i), copies.filePath(QString::number(i)), &sha, &result.error))
            return result;
        files.append({names.at(i), sha});
    }

    const QString target = freeName(where.absoluteFilePath(), FileName(when));
    // The zip is written beside its final name and renamed by commit, so a failed backup never
    // leaves a partial zip under that name.
    const QString temporary = WholeFileTemporary(target);
    int code = 0;
    zip_t *zip = Zip::open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // Null with a missing text means no libzip; null otherwise means libzip refused, and code
    // holds its reason.
    if (!zip && !Zip::missing().isEmpty()) {
        result.error = QStringLiteral("Impossibile scrivere \"%1\": %2").arg(QDir::toNativeSeparators(target), Zip::missing());
        return result;
    }
    if (!zip) {
        zip_error_t error;
        Zip::calls().error_init_with_code(&error, code);
        result.error = QStringLiteral("Impossibile scrivere \"%1\": %2")
                           .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(Zip::calls().error_strerror(&error)));
        Zip::calls().error_fini(&error);
        return result;
    }
    const QByteArray manifest = manifestText(when, files);
    bool added = true;
    // Stops at the first failed add. A source that file_add did not take is still the caller's and
    // is freed here; one it took belongs to the zip.
    for (int i = 0; added && i < files.size(); ++i) {
        zip_source_t *source = Zip::calls().source_file(zip, QFile::encodeName(copies.filePath(QString::number(i))).constData(), 0, -1);
        added = source && Zip::calls().file_add(zip, files.at(i).first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        if (source && !added)
            Zip::calls().source_free(source);
    }
    if (added) {
        // libzip reads sources only at close and does not copy this buffer, so manifest must
        // outlive the close call below, which it does.
        zip_source_t *source = Zip::calls().source_buffer(zip, manifest.constData(), zip_uint64_t(manifest.size()), 0);
        added = source && Zip::calls().file_add(zip, kManifest.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        if (source && !added)
            Zip::calls().source_free(source);
    }
    // close is where libzip actually writes the archive. zipError is read before discard frees the
    // handle, and then the temporary is removed.
    if (!added || Zip::calls().close(zip) != 0) {
        result.error = QStringLiteral("Impossibile scrivere \"%1\": %2").arg(QDir::toNativeSeparators(target), zipError(zip));
        Zip::calls().discard(zip);
        QFile::remove(temporary);
        return result;
    }
    QString why;
    if (!commit(temporary, target, &why)) {
        QFile::remove(temporary);
        result.error = QStringLiteral("Impossibile scrivere \"%1\": %2").arg(QDir::toNativeSeparators(target), why);
        return result;
    }
    result.ok = true;
    result.path = target;
    // Counts the owned files only, not the manifest entry.
    result.files = int(files.size());
    return result;
}

// Checks a backup without changing anything. ZIP_CHECKCONS asks libzip for its consistency checks.
// The manifest's lines must all be valid, owned and distinct, the zip must hold exactly one more
// entry than they list, and each other entry must hash to its listed sum.
Contents Inspect(const QString &zipPath)
{
    Contents result;
    const QString shown = QDir::toNativeSeparators(zipPath);
    const QString damaged = QStringLiteral("La copia di sicurezza \"%1\" è danneggiata: %2");
    if (!QFileInfo(zipPath).isFile()) {
        result.error = QStringLiteral("Il file \"%1\" non esiste.").arg(shown);
        return result;
    }
    int code = 0;
    zip_t *zip = Zip::open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        result.error = Zip::missing().isEmpty()
                           ? QStringLiteral("Il file \"%1\" non è un file zip leggibile.").arg(shown)
                           : QStringLiteral("Impossibile leggere \"%1\": %2").arg(shown, Zip::missing());
        return result;
    }
    const auto close = qScopeGuard([zip] { Zip::calls().discard(zip); });
    const zip_int64_t manifestIndex = Zip::calls().name_locate(zip, kManifest.toUtf8().constData(), 0);
    QByteArray text;
    if (manifestIndex < 0 || !readEntry(zip, manifestIndex, kMaxManifest, [&](QByteArrayView block) {
            text += block;
            return true;
        })) {
        result.error = QStringLiteral("Il file \"%1\" non è una copia di sicurezza del programma: manca l'elenco %2.")
                           .arg(shown, kManifest);
        return result;
    }
    const QList<QByteArray> lines = text.split('\n');
    const QByteArray head = lines.value(0);
    const QByteArray stamp = "# Quorvane: copia di sicurezza del ";
    if (!head.startsWith(stamp)) {
        result.error = damaged.arg(shown, QStringLiteral("l'elenco dei file non è del programma."));
        return result;
    }
    result.made = QDateTime::fromString(QString::fromUtf8(head.mid(stamp.size())), Qt::ISODate);
    QHash<QString, QByteArray> listed;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const auto match = kManifestLine.match(QString::fromUtf8(lines.at(i)));
        // Outputs may be in it: whatever was asked for when it was made.
        if (!match.hasMatch() || !isOwnedName(match.captured(2), true) || listed.contains(match.captured(2))) {
            result.error = damaged.arg(shown, QStringLiteral("la riga %1 dell'elenco non è valida.").arg(i + 1));
            return result;
        }
        listed.insert(match.captured(2), match.captured(1).toLatin1());
        result.files.append(match.captured(2));
    }
    const zip_int64_t entries = Zip::calls().get_num_entries(zip, 0);
    // For example, a manifest listing 3 files in a zip of 5 entries is reported as holding 4 files
    // where 3 are listed.
    if (entries != listed.size() + 1) {
        result.error = damaged.arg(shown, QStringLiteral("contiene %1 file, l'elenco ne indica %2.")
                                              .arg(entries - 1)
                                              .arg(listed.size()));
        return result;
    }
    for (zip_int64_t i = 0; i < entries; ++i) {
        if (i == manifestIndex)
            continue;
        // Each entry's name must be a manifest key, and it is hashed with no size limit, a block
        // at a time.
        const QString name = QString::fromUtf8(Zip::calls().get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const bool read = readEntry(zip, i, std::numeric_limits<qint64>::max(), [&](QByteArrayView block) {
            hash.addData(block);
            return true;
        });
        if (!listed.contains(name) || !read || hash.result().toHex() != listed.value(name)) {
            result.error = damaged.arg(shown, QStringLiteral("il file \"%1\" non corrisponde all'elenco.").arg(name));
            return result;
        }
    }
    result.ok = true;
    return result;
}

// Writes only the files the manifest lists; other files in the folder stay as they are. If a step
// fails, the files restored so far stay restored, and the error names the safety copy that can
// undo them.
Restored Restore(const ProgramFolder &folder, const QString &zipPath, const QDateTime &now)
{
    Restored result;
    const Contents contents = Inspect(zipPath);
    if (!contents.ok) {
        result.error = contents.error;
        return result;
    }
    // What is there now goes beside the zip first: a restore can be undone.
    const Written before = Write(folder, QFileInfo(zipPath).absolutePath(), now);
    if (!before.ok) {
        result.error = QStringLiteral("La copia dei file attuali non è stata scritta, quindi nulla è stato "
                                      "ripristinato. %1")
                           .arg(before.error);
        return result;
    }
    // Set before any file is touched, so the caller learns the safety copy even when the restore
    // later fails.
    result.safetyCopy = before.path;
    int code = 0;
    // Opened again because Inspect closed its handle; the contents were checked there.
    zip_t *zip = Zip::open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        result.error = QStringLiteral("Il file \"%1\" non è più leggibile.").arg(QDir::toNativeSeparators(zipPath));
        return result;
    }
    const auto close = qScopeGuard([zip] { Zip::calls().discard(zip); });
    for (const QString &name : contents.files) {
        const QString target = folder.file(name);
        QString why;
        // Only names with a slash need a folder, and owned names have at most one level.
        if (name.contains(QLatin1Char('/')) && !MakeLastingFolder(QFileInfo(target).absolutePath(), &why)) {
            result.error = QStringLiteral("Impossibile ripristinare \"%1\": %2").arg(name, why);
            return result;
        }
        WholeFileWriter out(target);
        const zip_int64_t index = Zip::calls().name_locate(zip, name.toUtf8().constData(), 0);
        const bool written = out.Open(&why) && index >= 0
                             && readEntry(zip, index, std::numeric_limits<qint64>::max(),
                                          [&](QByteArrayView block) { return out.Write(block, &why); })
                             && out.Commit(&why);
        if (!written) {
            result.error = QStringLiteral("Impossibile ripristinare \"%1\": %2 I file ripristinati fin qui possono "
                                          "essere riportati com'erano con la copia \"%3\".")
                               .arg(name, why.isEmpty() ? QStringLiteral("il file zip non si legge.") : why,
                                    QDir::toNativeSeparators(before.path));
            return result;
        }
        // The journal of the file it replaced belongs to that file, not to this one.
        if (isRecordFile(name))
            DiskCalls::unlink(QFile::encodeName(RecordFile::journalPath(target)));
        ++result.files;
    }
    // Makes the new entries of the program folder last; the result is not checked, because every
    // file is already committed by now.
    DiskCalls::syncFolder(QFile::encodeName(QFileInfo(folder.file(QString())).absolutePath()));
    result.ok = true;
    return result;
}

} // namespace Backup
