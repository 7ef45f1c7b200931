#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The folder of the executable, ending in a separator. Every data file name
// is appended to it; the value is handed down from main so that tests can
// run the real windows on a folder of their own.
class ProgramFolder
{
public:
    ProgramFolder() = default;
    explicit ProgramFolder(const QString &path);

    // The folder of the running executable, whatever bytes its name holds.
    // Nothing when it cannot be known; the program must then stop rather
    // than work in some other folder.
    static std::optional<ProgramFolder> ofApplication();

    // The folder of the executable whose path the system gives as these
    // bytes. Nothing when there is no folder, or when its bytes are not a
    // name Qt can hand back unchanged (not UTF-8): files would land elsewhere.
    static std::optional<ProgramFolder> ofExecutable(const QByteArray &executablePath);

    const QString &path() const { return m_path; }
    QString file(const QString &name) const { return m_path + name; }
    // The settings file, Quorvane.ini.
    QString settingsFile() const { return file(QStringLiteral("Quorvane.ini")); }

private:
    QString m_path;
};

// Shown by main when the folder cannot be known, before the program ends.
inline const QString kProgramFolderUnknownMessage =
    QStringLiteral("Impossibile determinare la cartella del programma.\n\nIl programma verrà chiuso.");
