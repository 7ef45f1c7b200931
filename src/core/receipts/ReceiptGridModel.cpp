#include "core/receipts/ReceiptGridModel.h"

namespace {

QList<RecordGridModel::Column> columns()
{
    QList<RecordGridModel::Column> all;
    for (const ReceiptExport::GridColumn &column : ReceiptExport::GridColumns())
        all.append({column.name, column.header, column.editable});
    return all;
}

} // namespace

ReceiptGridModel::ReceiptGridModel(QObject *parent)
    : RecordGridModel(columns(), TSchedaRicevuta::Size, parent)
{
}

QStringList ReceiptGridModel::rowOf(qint64 number, const QByteArray &record) const
{
    const TSchedaRicevuta r = TSchedaRicevuta::decode(record);
    QStringList row;
    row.reserve(ReceiptExport::GridColumns().size());
    for (const ReceiptExport::GridColumn &column : ReceiptExport::GridColumns())
        row.append(column.field ? r.*column.field : QString::number(number));
    return row;
}
