#pragma once

// What the fuzz targets share: a check that stops the run whatever the build
// type, texts made from the input, and a scratch folder for file scans.

#include "core/base/Windows1252.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken property is a finding like a crash: libFuzzer saves the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            Fuzz::fail(#condition, __FILE__, __LINE__);                                                      \
    } while (false)

namespace Fuzz {

[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

// Every UTF-16 code unit, lone surrogates included: what a paste could bring.
inline QString utf16Text(const std::string &bytes)
{
    QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[size_t(2 * i)]);
        const auto high = static_cast<unsigned char>(bytes[size_t(2 * i + 1)]);
        text[i] = QChar(char16_t(low | (high << 8)));
    }
    return text;
}

inline QString windows1252Text(const std::string &bytes)
{
    return Windows1252::decode(bytes.data(), qsizetype(bytes.size()));
}

// Mostly code-page text, which the files can hold and the filters can find;
// now and then any UTF-16, which they cannot.
inline QString consumeText(FuzzedDataProvider &in, size_t maxBytes)
{
    const bool anyUtf16 = in.ConsumeIntegralInRange<int>(0, 3) == 3;
    const std::string bytes = in.ConsumeRandomLengthString(maxBytes);
    return anyUtf16 ? utf16Text(bytes) : windows1252Text(bytes);
}

// A folder of this run for the files the scans read: in memory where the
// system has /dev/shm, since every input writes one. Removed at exit.
inline QString scratchFile(const QString &name)
{
    static const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                    : QDir::tempPath();
    static QTemporaryDir folder(base + QStringLiteral("/quorvane-fuzz-XXXXXX"));
    if (!folder.isValid())
        fail("a scratch folder can be made", __FILE__, __LINE__);
    return folder.filePath(name);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the scratch file can be written", __FILE__, __LINE__);
}

} // namespace Fuzz
