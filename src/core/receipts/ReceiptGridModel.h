#pragma once

#include "core/archive/RecordGridModel.h"
#include "core/receipts/ReceiptExport.h"

// The grid of the export window over a yearly archive, one row per record
// (see RecordGridModel); the reason and total columns take typed texts.
// Read failures are not reported: cells not read show empty.
class ReceiptGridModel : public RecordGridModel
{
    Q_OBJECT

public:
    explicit ReceiptGridModel(QObject *parent = nullptr);

    // Counts the records of the archive, creating it empty when it is
    // missing, and forgets the typed texts. No records give 10 empty rows.
    void Load(const QString &archivePath) { loadFile(archivePath); }

    const QString &archivePath() const { return path(); }

protected:
    QStringList rowOf(qint64 number, const QByteArray &record) const override;
};
