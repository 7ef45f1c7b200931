/*
 * Reads and edits a sectioned key=value settings file kept in Windows-1252 with CRLF line ends.
 * Every Read and Write rereads the whole file, finds the first section whose trimmed name matches
 * without regard to case, and looks among its lines for the key the same way. Write holds a
 * FolderLock while it reads, edits and saves the file whole through SaveWholeFile. Each call first
 * resets the diagnostic to None, then fills it on failure.
 */
#include "core/base/Profile.h"

#include "core/base/TextRules.h"
#include "core/base/WholeFile.h"
#include "core/base/Windows1252.h"

#include <QDir>
#include <QStringList>

#include <cerrno>
#include <optional>

namespace {

// A null diagnostic is allowed and ignored.
void report(Profile::Diagnostic *diagnostic, Profile::Problem problem, const QString &reason,
            const QString &message)
{
    if (diagnostic)
        *diagnostic = {problem, reason, message};
}

QString failureMessage(const QString &verb, const QString &path, const QString &reason)
{
    return QStringLiteral("Impossibile %1 il file \"%2\".\n\n%3").arg(verb, QDir::toNativeSeparators(path), reason);
}

// The lines of the file; nothing when it cannot be read (missing is no problem).
std::optional<QStringList> readLines(const QString &path, Profile::Diagnostic *diagnostic)
{
    QByteArray bytes;
    QString reason;
    switch (ReadWholeFile(path, Profile::kMaxFileSize, &bytes, &reason)) {
    // A missing file reads as no lines: Read gives an empty value and Write starts a new file.
    case WholeFileRead::Missing:
        return QStringList();
    case WholeFileRead::Unreadable:
        report(diagnostic, Profile::Problem::Unreadable, reason, failureMessage(QStringLiteral("leggere"), path, reason));
        return std::nullopt;
    case WholeFileRead::TooLarge:
        report(diagnostic, Profile::Problem::TooLarge, reason, failureMessage(QStringLiteral("leggere"), path, reason));
        return std::nullopt;
    case WholeFileRead::Read:
        break;
    }
    QString text = Windows1252::decode(bytes);
    // CRLF first so it makes one break; a lone CR after: "a\r\nb\rc" gives a, b and c.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves one empty element, dropped so a rewrite adds no blank line; an
    // empty file gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A pasted "Studio Rossi\r\nVia Roma 1" must not add a line to the file:
// line breaks and tabs become a blank, other control characters go.
QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // CRLF counts as one break: "a\r\n\tb" becomes "a  b", one blank for each break or tab,
        // and the result is trimmed.
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            line += QLatin1Char(' ');
        } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F) && c != 0x2028 && c != 0x2029) {
            line += text.at(i);
        }
    }
    return TextRules::Trim(line);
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
    // A header without ']' takes the rest of the line, "[Logo" giving "Logo"; text after ']' is
    // ignored.
    return close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
}

struct Entry
{
    QString key;
    QString value;
};

std::optional<Entry> entryOf(const QString &line)
{
    // Split at the first '=', so a value may itself hold '='; lines without one are skipped.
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

// Stops at the next header, so only the first matching section is seen. end moves only past
// non-blank lines: for "[A]", "x=1", "", "[B]" the span is header 0, end 2, and a new key goes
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

QString Profile::Read(const QString &section, const QString &key, Diagnostic *diagnostic) const
{
    report(diagnostic, Problem::None, {}, {});
    const std::optional<QStringList> read = readLines(m_path, diagnostic);
    if (!read)
        return {};
    const QStringList &lines = *read;
    const SectionSpan span = findSection(lines, section);
    if (span.header < 0)
        return {};
    // The first matching key wins.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto entry = entryOf(lines.at(i));
        if (!entry || !sameName(entry->key, key))
            continue;
        const QString &value = entry->value;
        // Quotes go only when the same quote opens and closes a value of two or more characters:
        // 'x' gives x, while "x stays as it is.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            return value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// Same as the Diagnostic overload, giving the caller only the message.
bool Profile::Write(const QString &section, const QString &key, const QString &value,
                    QString *error) const
{
    Diagnostic diagnostic;
    if (Write(section, key, value, &diagnostic))
        return true;
    if (error)
        *error = diagnostic.message;
    return false;
}

bool Profile::Write(const QString &section, const QString &key, const QString &value,
                    Diagnostic *diagnostic) const
{
    report(diagnostic, Problem::None, {}, {});
    // Read, edit and write are one step among copies of the program: two
    // copies saving different keys at once keep both.
    const FolderLock lock(m_path);
    if (!lock.locked()) {
        // A lock that cannot be had is reported with the system's text for EBUSY.
        const QString reason = SystemReason(EBUSY);
        report(diagnostic, Problem::WriteFailed, reason, failureMessage(QStringLiteral("scrivere"), m_path, reason));
        return false;
    }
    Diagnostic readProblem;
    std::optional<QStringList> read = readLines(m_path, &readProblem);
    // An unreadable or too large file is not overwritten, so its other settings are not lost.
    if (!read) {
        const QString reason = QStringLiteral("Il file esistente non può essere letto. ") + readProblem.reason;
        report(diagnostic, readProblem.problem, reason, failureMessage(QStringLiteral("scrivere"), m_path, reason));
        return false;
    }
    QStringList &lines = *read;
    const QString trimmedKey = oneLine(key);
    const QString trimmedValue = oneLine(value);
    const SectionSpan span = findSection(lines, section);

    bool replaced = false;
    if (span.header >= 0) {
        for (qsizetype i = span.header + 1; i < span.end && !replaced; ++i) {
            const auto entry = entryOf(lines.at(i));
            if (entry && sameName(entry->key, key)) {
                // The line keeps the key as already spelt in the file and only the value changes;
                // later duplicates stay untouched.
                lines[i] = entry->key + QLatin1Char('=') + trimmedValue;
                replaced = true;
            }
        }
        if (!replaced)
            lines.insert(span.end, trimmedKey + QLatin1Char('=') + trimmedValue);
    } else {
        // A missing section is appended at the end of the file with its one key.
        lines.append(QLatin1Char('[') + oneLine(section) + QLatin1Char(']'));
        lines.append(trimmedKey + QLatin1Char('=') + trimmedValue);
    }

    QByteArray bytes;
    // Every line, the last one too, ends with CRLF.
    for (const QString &line : std::as_const(lines)) {
        bytes += Windows1252::encode(line);
        bytes += "\r\n";
    }

    QString reason;
    // The file is replaced whole, or the failure and its reason are reported.
    if (SaveWholeFile(m_path, bytes, &reason))
        return true;
    report(diagnostic, Problem::WriteFailed, reason, failureMessage(QStringLiteral("scrivere"), m_path, reason));
    return false;
}
