/*
 * Gives RecordGridModel the receipt grid columns and record size; rows are built from the same
 * column list.
 */
#include "core/receipts/ReceiptGridModel.h"

ReceiptGridModel::ReceiptGridModel(QObject *parent)
    : RecordGridModel(columnsOf(ReceiptExport::GridColumns()), TSchedaRicevuta::Size, parent)
{
}

QStringList ReceiptGridModel::rowOf(qint64 number, const QByteArray &record) const
{
    return rowFrom(number, record, ReceiptExport::GridColumns());
}
