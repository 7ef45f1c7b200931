#pragma once

#include <QString>

// The folder of the executable, ending in a separator. Every data file name
// is appended to it; the value is handed down from main so that tests can
// run the real windows on a folder of their own.
class ProgramFolder
{
public:
    ProgramFolder() = default;
    explicit ProgramFolder(const QString &path);

    static ProgramFolder ofApplication();

    const QString &path() const { return m_path; }
    QString file(const QString &name) const { return m_path + name; }
    // The settings file, Quorvane.ini.
    QString settingsFile() const { return file(QStringLiteral("Quorvane.ini")); }

private:
    QString m_path;
};
