#include "archive/WholeFile.h"

#include <QSaveFile>

bool SaveWholeFile(const QString &path, QByteArrayView bytes, QString *reason)
{
    // Unbuffered: a buffered QSaveFile drops the rest of a short write and
    // still commits a cut-off file.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    qint64 total = 0;
    while (ok && total < bytes.size()) {
        const qint64 written = file.write(bytes.data() + total, bytes.size() - total);
        ok = written > 0;
        total += qMax<qint64>(written, 0);
    }
    ok = ok && file.commit();
    if (!ok && reason)
        *reason = file.errorString();
    return ok;
}
