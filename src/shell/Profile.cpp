/*
 * Reads and writes single keys of an INI-style file, reading the whole file into lines on every
 * call with no cache. readLines decodes Windows-1252 and splits on any line ending, findSection
 * bounds the wanted section, and entryOf splits a line at its first '='. Write edits the line list
 * in place, joins it again with CR LF and hands the bytes to SaveWholeFile.
 */
#include "shell/Profile.h"

#include "archive/TextRules.h"
#include "archive/WholeFile.h"
#include "archive/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>

namespace {

// A missing or unreadable file gives no lines, so Read finds nothing and Write builds the file
// from scratch.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = Windows1252::decode(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text ending in a line break splits into one extra empty string: "a\r\nb\r\n" gives a, b
    // and an empty last item. Dropping it keeps Write, which ends every line with CR LF, from
    // adding a blank line at each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return TextRules::LowerCase(TextRules::Trim(a)) == TextRules::LowerCase(TextRules::Trim(b));
}

// The name of a section header line, or nothing for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = TextRules::Trim(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // "[Accesso] ;x" gives "Accesso"; a header with no ']' keeps the rest of the line.
    return close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
}

struct Entry
{
    QString key;
    QString value;
};

std::optional<Entry> entryOf(const QString &line)
{
    // Only the first '=' splits, so a value may itself hold '='; lines without one are skipped.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return Entry{TextRules::Trim(line.left(eq)), TextRules::Trim(line.mid(eq + 1))};
}

// Indexes of the lines of a section: header, and one past its last entry.
struct SectionSpan
{
    qsizetype header = -1;
    qsizetype end = -1;
};

// Only the first header matching the name counts, and the scan stops at the next header. end
// follows the last non-blank line, so for [A], x=1, a blank line, [B] it is 2, and a new key goes
// before the blank line.
SectionSpan findSection(const QStringList &lines, const QString &section)
{
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines.at(i));
        if (span.header >= 0 && name)
            break;
        if (span.header < 0) {
            if (name && sameName(*name, section)) {
                span.header = i;
                span.end = i + 1;
            }
            continue;
        }
        if (!TextRules::Trim(lines.at(i)).isEmpty())
            span.end = i + 1;
    }
    return span;
}

} // namespace

Profile::Profile(QString path)
    : m_path(std::move(path))
{
}

QString Profile::Read(const QString &section, const QString &key) const
{
    const QStringList lines = readLines(m_path);
    const SectionSpan span = findSection(lines, section);
    if (span.header < 0)
        return {};
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto entry = entryOf(lines.at(i));
        if (!entry || !sameName(entry->key, key))
            continue;
        const QString &value = entry->value;
        // Quotes are dropped only when the same mark opens and closes a value of at least two
        // characters: 'abc' reads abc, while a lone " stays as it is.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            return value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

bool Profile::Write(const QString &section, const QString &key, const QString &value,
                    QString *error) const
{
    QStringList lines = readLines(m_path);
    const QString trimmedKey = TextRules::Trim(key);
    const QString trimmedValue = TextRules::Trim(value);
    const SectionSpan span = findSection(lines, section);

    bool replaced = false;
    if (span.header >= 0) {
        for (qsizetype i = span.header + 1; i < span.end && !replaced; ++i) {
            const auto entry = entryOf(lines.at(i));
            if (entry && sameName(entry->key, key)) {
                // Keeps the key as the file spells it, trimmed; spaces around '=' are dropped.
                lines[i] = entry->key + QLatin1Char('=') + trimmedValue;
                replaced = true;
            }
        }
        if (!replaced)
            lines.insert(span.end, trimmedKey + QLatin1Char('=') + trimmedValue);
    } else {
        lines.append(QLatin1Char('[') + TextRules::Trim(section) + QLatin1Char(']'));
        lines.append(trimmedKey + QLatin1Char('=') + trimmedValue);
    }

    QByteArray bytes;
    for (const QString &line : std::as_const(lines)) {
        bytes += Windows1252::encode(line);
        bytes += "\r\n";
    }

    QString reason;
    if (SaveWholeFile(m_path, bytes, &reason))
        return true;
    if (error) {
        *error = QStringLiteral("Impossibile scrivere il file \"%1\".\n\n%2")
                     .arg(QDir::toNativeSeparators(m_path), reason);
    }
    return false;
}
