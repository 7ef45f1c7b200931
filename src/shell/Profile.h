#pragma once

#include <QString>

// A profile (INI) file read and written key by key, with nothing cached:
// CR LF lines, Windows-1252 text, section and key names matched without
// regard to case, a value in matching quotes read without them. A write
// replaces the value in place, keeps every other line, and rewrites the
// file through a temporary file so that a crash never leaves it half written.
class Profile
{
public:
    explicit Profile(QString path);

    const QString &path() const { return m_path; }

    // The stored text, or empty when the file, the section or the key is missing.
    QString Read(const QString &section, const QString &key) const;

    // Stores value trimmed. On failure returns false and, when error is given,
    // an Italian message naming the file; the file is then left as it was.
    bool Write(const QString &section, const QString &key, const QString &value,
               QString *error = nullptr) const;

private:
    QString m_path;
};
