#include "core/payers/PayerGridModel.h"

namespace {

QList<RecordGridModel::Column> columns()
{
    QList<RecordGridModel::Column> all;
    for (const PayerExport::GridColumn &column : PayerExport::GridColumns())
        all.append({column.name, column.header, column.editable});
    return all;
}

QString cellText(qint64 number, const TSchedaPagatore &p, const PayerExport::GridColumn &column)
{
    if (!column.field)
        return QString::number(number);
    if (!column.province)
        return p.*column.field;
    // The province follows after one blank even when it is empty; the export trims it away.
    return p.*column.field + QLatin1Char(' ') + p.*column.province;
}

} // namespace

PayerGridModel::PayerGridModel(QObject *parent)
    : RecordGridModel(columns(), TSchedaPagatore::Size, parent)
{
}

PayerExport::Loaded PayerGridModel::Load(const QString &payerFilePath)
{
    loadFile(payerFilePath);
    return loaded();
}

QStringList PayerGridModel::rowOf(qint64 number, const QByteArray &record) const
{
    const TSchedaPagatore p = TSchedaPagatore::decode(record);
    QStringList row;
    row.reserve(ColumnCount);
    for (const PayerExport::GridColumn &column : PayerExport::GridColumns())
        row.append(cellText(number, p, column));
    return row;
}
