#pragma once

#include "core/archive/RecordGridModel.h"
#include "core/payers/PayerExport.h"

// The grid of the payer export window over the payer file, one row per
// card (see RecordGridModel).
class PayerGridModel : public RecordGridModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 26;

    explicit PayerGridModel(QObject *parent = nullptr);

    // Counts the cards of the file, creating it empty when it is missing,
    // and forgets the typed texts. No cards give 10 empty rows.
    PayerExport::Loaded Load(const QString &payerFilePath);

    const QString &payerFilePath() const { return path(); }

protected:
    QStringList rowOf(qint64 number, const QByteArray &record) const override;
};
