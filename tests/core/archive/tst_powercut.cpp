#include "core/archive/RecordFile.h"
#include "core/archive/TSchedaPagatore.h"
#include "core/archive/TSchedaRicevuta.h"

#include "support/PowerCut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

// Saves cut by a power loss at every moment, in every way the disk may keep
// or lose what was not yet synced: the record file, opened again, holds only
// whole records, old or new, and every save the program acknowledged.
namespace {

// A record that says its number and version in every sector, so that one
// made of two versions never passes for either.
QByteArray makeRecord(qsizetype size, qint64 number, qint64 version)
{
    QByteArray record(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        record[i] = char('A' + (number * 7 + version * 3 + i / 64) % 26);
    const QByteArray tag = QByteArray::number(number) + ':' + QByteArray::number(version) + ';';
    for (qsizetype at = 0; at + tag.size() <= size; at += 256)
        record.replace(at, tag.size(), tag);
    return record;
}

// One save of a scenario: the record it writes (number, version), appended
// when number is past the end.
struct Save
{
    qint64 number;
    qint64 version;
};

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void recordSavesSurvive_data()
    {
        QTest::addColumn<qsizetype>("recordSize");
        QTest::addColumn<int>("existing");
        QTest::addColumn<QList<Save>>("saves");
        // A file with records and no journal yet: its first save makes the journal.
        QTest::newRow("first save of receipts") << qsizetype(TSchedaRicevuta::Size) << 3
                                                << QList<Save>{{2, 1}, {4, 0}, {2, 2}, {1, 1}};
        QTest::newRow("first save of cards") << qsizetype(TSchedaPagatore::Size) << 2
                                             << QList<Save>{{1, 1}, {3, 0}};
        // A new file: the first receipt of a year, the first card.
        QTest::newRow("new year of receipts") << qsizetype(TSchedaRicevuta::Size) << 0
                                              << QList<Save>{{1, 0}, {2, 0}, {1, 1}};
        QTest::newRow("first card") << qsizetype(TSchedaPagatore::Size) << 0 << QList<Save>{{1, 0}, {1, 1}};
    }

    void recordSavesSurvive()
    {
        QFETCH(qsizetype, recordSize);
        QFETCH(int, existing);
        QFETCH(QList<Save>, saves);
        QTemporaryDir dir;
        QTemporaryDir scratch(PowerCut::scratchTemplate());
        QVERIFY(dir.isValid() && scratch.isValid());
        const QString name = QStringLiteral("2026.ric");
        const QString path = dir.filePath(name);
        if (existing > 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int n = 1; n <= existing; ++n)
                file.write(makeRecord(recordSize, n, 0));
        }

        PowerCut cut(dir.path());
        {
            RecordFile file(path, recordSize);
            QVERIFY2(file.Open(), qPrintable(file.errorString()));
            for (const Save &save : saves) {
                qint64 count = 0;
                QVERIFY(file.Count(&count));
                const QByteArray record = makeRecord(recordSize, save.number, save.version);
                QVERIFY2(save.number > count ? file.Append(record) : file.Overwrite(save.number, record),
                         qPrintable(file.errorString()));
                cut.acknowledge(QStringLiteral("%1:%2").arg(save.number).arg(save.version));
            }
        }
        QVERIFY(cut.calls() > 0);

        QString problem;
        const bool held = cut.eachState(
            [&](const QString &folder, const QStringList &acknowledged) {
                // What each record must hold: at least its last acknowledged version.
                QHash<qint64, qint64> least;
                qint64 records = existing;
                for (int n = 1; n <= existing; ++n)
                    least.insert(n, 0);
                for (const QString &label : acknowledged) {
                    const qint64 number = label.section(QLatin1Char(':'), 0, 0).toLongLong();
                    least.insert(number, label.section(QLatin1Char(':'), 1, 1).toLongLong());
                    records = qMax(records, number);
                }
                RecordFile file(folder + QLatin1Char('/') + name, recordSize);
                qint64 count = 0;
                if (!file.Open() || !file.Count(&count)) {
                    problem = QStringLiteral("not opened: ") + file.errorString();
                    return false;
                }
                if (!file.notice().isEmpty()) {
                    problem = QStringLiteral("journal set aside: ") + file.notice();
                    return false;
                }
                if (count < records) {
                    problem = QStringLiteral("%1 records where %2 were saved").arg(count).arg(records);
                    return false;
                }
                for (qint64 n = 1; n <= count; ++n) {
                    QByteArray stored;
                    if (!file.Read(n, &stored)) {
                        problem = file.errorString();
                        return false;
                    }
                    bool known = false;
                    for (const Save &save : saves)
                        known = known || (save.number == n && stored == makeRecord(recordSize, n, save.version));
                    known = known || (n <= existing && stored == makeRecord(recordSize, n, 0));
                    if (!known) {
                        problem = QStringLiteral("record %1 is torn").arg(n);
                        return false;
                    }
                    const qint64 version = stored.left(stored.indexOf(';')).split(':').value(1).toLongLong();
                    if (least.contains(n) && version < least.value(n)) {
                        problem = QStringLiteral("record %1 lost its acknowledged version %2").arg(n).arg(least.value(n));
                        return false;
                    }
                }
                return true;
            },
            scratch.filePath(QStringLiteral("state")));
        QVERIFY2(held, qPrintable(problem + QStringLiteral(" — ") + cut.lastState()));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestPowerCut test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_powercut.moc"
