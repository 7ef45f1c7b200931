#pragma once

#include <QString>

// A profile (INI) file read and written key by key, with nothing cached:
// CR LF lines, Windows-1252 text, section and key names matched without
// regard to case, a value in matching quotes read without them. A write
// replaces the value in place, keeps every other line, and rewrites the
// file through a temporary file so that a crash never leaves it half written.
//
// A file larger than kMaxFileSize is taken as damaged and never loaded.
class Profile
{
public:
    static constexpr qint64 kMaxFileSize = 64 * 1024;

    enum class Problem {
        None,
        // The file exists but cannot be read (permissions, a folder in its place).
        Unreadable,
        // Larger than kMaxFileSize.
        TooLarge,
        // The new file could not be written; the old one is as it was.
        WriteFailed,
    };

    // What went wrong, for a window that words it itself: reason is the
    // Italian cause, message the whole Italian text naming the file.
    struct Diagnostic
    {
        Problem problem = Problem::None;
        QString reason;
        QString message;
    };

    explicit Profile(QString path);

    const QString &path() const { return m_path; }

    // The stored text, or empty when the file, the section or the key is
    // missing, or when the file cannot be read (then diagnostic says why).
    QString Read(const QString &section, const QString &key, Diagnostic *diagnostic = nullptr) const;

    // Stores value trimmed, on one line: line breaks become a blank and
    // other control characters are dropped. An existing file that cannot be
    // read is not replaced, or its other lines would be lost. On failure
    // returns false and, when error is given, an Italian message naming the
    // file; the file is then left as it was.
    bool Write(const QString &section, const QString &key, const QString &value,
               QString *error = nullptr) const;
    bool Write(const QString &section, const QString &key, const QString &value,
               Diagnostic *diagnostic) const;

private:
    QString m_path;
};
