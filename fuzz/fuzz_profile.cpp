// The settings file reader and writer over any file: reading never fails on
// content, a value written reads back as stored (on one line, trimmed, in
// the code page, without matching quotes), writing it again changes no byte,
// and every other entry reads as before.
//
// Input: the section, key and value to write, a section and key to read,
// then the whole file.

#include "FuzzSupport.h"

#include "core/base/Profile.h"
#include "core/base/TextRules.h"
#include "core/base/Windows1252.h"

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// A section or key name that names itself once written: no control
// character, nothing the code page lacks, no brackets and no '='.
QString plainName(const QString &text)
{
    QString name;
    for (const QChar c : text) {
        if (!isControl(c.unicode()) && Windows1252::canEncode(QString(c)) && c != u'[' && c != u']' && c != u'=')
            name += c;
    }
    return name;
}

// A value as it reads back: line breaks and tabs one blank, other controls
// gone, what the code page lacks a '?', trimmed, matching quotes dropped.
QString valueAsRead(const QString &value)
{
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n')
                ++i;
            line += QLatin1Char(' ');
        } else if (!isControl(c)) {
            line += value[i];
        }
    }
    line = TextRules::Trim(Windows1252::decode(Windows1252::encode(line)));
    if (line.size() >= 2 && (line.front() == u'"' || line.front() == u'\'') && line.back() == line.front())
        return line.mid(1, line.size() - 2);
    return line;
}

bool sameName(const QString &a, const QString &b)
{
    return TextRules::LowerCase(TextRules::Trim(a)) == TextRules::LowerCase(TextRules::Trim(b));
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fuzz::fail("the settings file can be read back", __FILE__, __LINE__);
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString section = plainName(Fuzz::consumeText(in, 32));
    const QString key = plainName(Fuzz::consumeText(in, 32));
    const QString value = Fuzz::consumeText(in, 64);
    const QString otherSection = Fuzz::consumeText(in, 32);
    const QString otherKey = Fuzz::consumeText(in, 32);
    const std::string rest = in.ConsumeRemainingBytesAsString();

    static const QString path = Fuzz::scratchFile(QStringLiteral("Quorvane.ini"));
    Fuzz::writeFile(path, QByteArray(rest.data(), qsizetype(rest.size())));
    const Profile profile(path);

    Profile::Diagnostic diagnostic;
    const QString before = profile.Read(otherSection, otherKey, &diagnostic);
    FUZZ_CHECK(diagnostic.problem == Profile::Problem::None);
    // What is read is one trimmed line.
    FUZZ_CHECK(!before.contains(QLatin1Char('\r')) && !before.contains(QLatin1Char('\n')));
    profile.Read(section, key);

    QString error;
    FUZZ_CHECK(profile.Write(section, key, value, &error));
    FUZZ_CHECK(profile.Read(section, key, &diagnostic) == valueAsRead(value));
    FUZZ_CHECK(diagnostic.problem == Profile::Problem::None);
    const QString after = profile.Read(otherSection, otherKey);
    if (sameName(otherSection, section) && sameName(otherKey, key))
        FUZZ_CHECK(after == valueAsRead(value));
    else
        FUZZ_CHECK(after == before);

    const QByteArray written = contentsOf(path);
    FUZZ_CHECK(profile.Write(section, key, value, &error));
    FUZZ_CHECK(contentsOf(path) == written);
    return 0;
}
