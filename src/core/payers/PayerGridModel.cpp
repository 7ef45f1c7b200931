/*
 * Binds the record grid to the payer file: payer columns, payer record size, and each record
 * turned into a row by those same columns.
 */
#include "core/payers/PayerGridModel.h"

PayerGridModel::PayerGridModel(QObject *parent)
    : RecordGridModel(columnsOf(PayerExport::GridColumns()), TSchedaPagatore::Size, parent)
{
}

PayerExport::Loaded PayerGridModel::Load(const QString &payerFilePath)
{
    loadFile(payerFilePath);
    return loaded();
}

QStringList PayerGridModel::rowOf(qint64 number, const QByteArray &record) const
{
    return rowFrom(number, record, PayerExport::GridColumns());
}
