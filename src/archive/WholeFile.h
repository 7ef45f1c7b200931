#pragma once

#include <QByteArrayView>
#include <QString>

// Writes a whole file through a temporary file beside it, renamed over the
// target only once every byte is on disk: a crash, a full disk or a short
// write leaves the old file as it was. On failure, reason holds the system's words.
bool SaveWholeFile(const QString &path, QByteArrayView bytes, QString *reason = nullptr);
