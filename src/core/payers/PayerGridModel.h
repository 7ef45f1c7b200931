#pragma once

#include "core/archive/RecordGridModel.h"
#include "core/payers/PayerExport.h"

// The grid of the payer export window over the payer file, one row per
// card (see RecordGridModel). A block that cannot be read turns loaded()
// into ReadFailed and emits readFailed once, so the grid is never taken for
// the whole file.
class PayerGridModel : public RecordGridModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 26;

    explicit PayerGridModel(QObject *parent = nullptr);

    // Counts the cards of the file, creating it empty when it is missing,
    // and forgets the typed texts. No cards give 10 empty rows.
    PayerExport::Loaded Load(const QString &payerFilePath);

    PayerExport::Loaded loaded() const { return m_loaded; }
    const QString &payerFilePath() const { return path(); }

signals:
    // Emitted while the view paints: connect with a queued connection
    // before showing a message.
    void readFailed();

protected:
    QStringList rowOf(qint64 number, const QByteArray &record) const override;
    void rowsUnreadable() const override;

private:
    mutable PayerExport::Loaded m_loaded = PayerExport::Loaded::Complete;
};
