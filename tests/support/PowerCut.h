#pragma once

#include "core/base/DiskCalls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>

// What a power cut can leave on the disk. While a PowerCut lives it records
// every change the program asks of the disk, through the one place that
// makes them, and the moments the program said a save was done. Then it
// builds every state a power loss at any moment could leave:
//  - a write not yet synced is kept, lost, or torn: any of its 512-byte
//    sectors kept and the others not;
//  - a cut (truncate) not yet synced is kept or lost;
//  - a folder's changes (names created, renamed, removed) made since its
//    last sync are kept in order up to some point and lost after it.
// Each state is written into a new folder and handed to a check, with the
// saves acknowledged before the cut.
class PowerCut
{
public:
    // Everything under root as it is now counts as on the disk.
    explicit PowerCut(const QString &root) : m_root(QDir::cleanPath(root))
    {
        Folder &top = m_folders[m_root];
        top.id = newFolder();
        QDirIterator files(m_root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = QDir::cleanPath(files.next());
            const QFileInfo info(path);
            Folder &parent = m_folders[info.path()];
            if (info.isDir()) {
                m_folders[path].id = newFolder();
                parent.lasting.insert(info.fileName(), m_folders[path].id);
                m_names.insert(path, m_folders[path].id);
                continue;
            }
            QFile file(path);
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            const int id = newFile(bytes);
            parent.lasting.insert(info.fileName(), id);
            m_names.insert(path, id);
        }
        DiskCalls::setObserver([this](const DiskCalls::Event &event) { m_events.append({event, {}}); });
    }
    ~PowerCut() { DiskCalls::setObserver({}); }
    PowerCut(const PowerCut &) = delete;
    PowerCut &operator=(const PowerCut &) = delete;

    // The program said save `label` is done.
    void acknowledge(const QString &label) { m_events.append({{}, label}); }
    void stop() { DiskCalls::setObserver({}); }
    int calls() const { return int(m_events.size()); }

    // Hands each state to check(folder, acknowledged) until it returns false;
    // false then. At most `most` states per moment, picked at random beyond.
    bool eachState(const std::function<bool(const QString &folder, const QStringList &acknowledged)> &check,
                   const QString &scratch, int most = 2048)
    {
        stop();
        QStringList acknowledged;
        QRandomGenerator random(20261213);
        for (qsizetype at = 0; at <= m_events.size(); ++at) {
            if (at > 0) {
                const Step &step = m_events.at(at - 1);
                if (!step.acknowledged.isEmpty()) {
                    acknowledged.append(step.acknowledged);
                    continue;
                }
                apply(step.event);
            }
            if (!eachCut(check, scratch, acknowledged, most, random))
                return false;
        }
        return true;
    }

    // Where to build the states: in memory where there is a tmpfs, as
    // opening each state syncs what it puts back, and a disk's sync is slow.
    static QString scratchTemplate()
    {
        const QString shm = QStringLiteral("/dev/shm");
        return QFileInfo(shm).isWritable() ? shm + QStringLiteral("/quorvane-powercut-XXXXXX")
                                           : QDir::tempPath() + QStringLiteral("/quorvane-powercut-XXXXXX");
    }

    // How the state that failed a check was made, for the failure message.
    QString lastState() const { return m_lastState; }

private:
    struct Change
    {
        bool cut = false; // a truncate, else a write
        qint64 offset = 0;
        QByteArray bytes;
    };
    struct Node
    {
        bool folder = false;
        QByteArray lasting;   // a file's bytes on the disk
        QList<Change> unsynced;
    };
    struct Entry
    {
        enum { Add, Rename, Remove } kind;
        QString name;
        QString target;
        int id = -1;
    };
    struct Folder
    {
        int id = -1;
        QMap<QString, int> lasting;
        QList<Entry> unsynced;
    };
    struct Step
    {
        DiskCalls::Event event;
        QString acknowledged;
    };
    // One way the cut treats a change: which of its sectors reached the disk.
    struct Choice
    {
        int node;
        int change;
        quint64 sectors; // bit i: sector i kept
    };

    int newFile(const QByteArray &bytes)
    {
        m_nodes.append({false, bytes, {}});
        return int(m_nodes.size()) - 1;
    }
    int newFolder()
    {
        m_nodes.append({true, {}, {}});
        return int(m_nodes.size()) - 1;
    }

    static QByteArray applied(QByteArray bytes, const Change &change, quint64 sectors = ~quint64(0))
    {
        if (change.cut) {
            if (sectors & 1)
                bytes.resize(change.offset, '\0');
            return bytes;
        }
        const qint64 end = change.offset + change.bytes.size();
        if (sectors == 0)
            return bytes;
        if (bytes.size() < end)
            bytes.resize(end, '\0');
        for (qint64 at = change.offset; at < end;) {
            const qint64 sectorEnd = qMin(end, (at / 512 + 1) * 512);
            const int sector = int(at / 512 - change.offset / 512);
            if (sector >= 64 || (sectors >> sector) & 1)
                bytes.replace(at, sectorEnd - at, change.bytes.mid(at - change.offset, sectorEnd - at));
            at = sectorEnd;
        }
        return bytes;
    }

    static int sectorCount(const Change &change)
    {
        if (change.cut || change.bytes.isEmpty())
            return 1;
        return int((change.offset + change.bytes.size() - 1) / 512 - change.offset / 512 + 1);
    }

    void apply(const DiskCalls::Event &event)
    {
        const QString path = QDir::cleanPath(QFile::decodeName(event.path));
        const QFileInfo info(path);
        switch (event.kind) {
        case DiskCalls::Event::Created: {
            const int id = newFile({});
            m_names.insert(path, id);
            m_folders[info.path()].unsynced.append({Entry::Add, info.fileName(), {}, id});
            break;
        }
        case DiskCalls::Event::FolderMade: {
            const int id = newFolder();
            m_folders[path].id = id;
            m_names.insert(path, id);
            m_folders[info.path()].unsynced.append({Entry::Add, info.fileName(), {}, id});
            break;
        }
        case DiskCalls::Event::Written:
            m_nodes[m_names.value(path)].unsynced.append({false, event.offset, event.bytes});
            break;
        case DiskCalls::Event::Truncated:
            m_nodes[m_names.value(path)].unsynced.append({true, event.offset, {}});
            break;
        case DiskCalls::Event::Synced: {
            Node &node = m_nodes[m_names.value(path)];
            for (const Change &change : std::as_const(node.unsynced))
                node.lasting = applied(node.lasting, change);
            node.unsynced.clear();
            break;
        }
        case DiskCalls::Event::Renamed: {
            const QString target = QDir::cleanPath(QFile::decodeName(event.target));
            m_names.insert(target, m_names.take(path));
            m_folders[info.path()].unsynced.append({Entry::Rename, info.fileName(), QFileInfo(target).fileName(), -1});
            break;
        }
        case DiskCalls::Event::Removed:
            m_names.remove(path);
            m_folders[info.path()].unsynced.append({Entry::Remove, info.fileName(), {}, -1});
            break;
        case DiskCalls::Event::FolderSynced: {
            Folder &folder = m_folders[path];
            folder.lasting = entriesAfter(folder, int(folder.unsynced.size()));
            folder.unsynced.clear();
            break;
        }
        }
    }

    static QMap<QString, int> entriesAfter(const Folder &folder, int kept)
    {
        QMap<QString, int> entries = folder.lasting;
        for (int i = 0; i < kept; ++i) {
            const Entry &entry = folder.unsynced.at(i);
            switch (entry.kind) {
            case Entry::Add:
                entries.insert(entry.name, entry.id);
                break;
            case Entry::Rename:
                if (entries.contains(entry.name))
                    entries.insert(entry.target, entries.take(entry.name));
                break;
            case Entry::Remove:
                entries.remove(entry.name);
                break;
            }
        }
        return entries;
    }

    // Every combination of the unsynced changes of files and folders now.
    bool eachCut(const std::function<bool(const QString &, const QStringList &)> &check, const QString &scratch,
                 const QStringList &acknowledged, int most, QRandomGenerator &random)
    {
        // The dimensions: each unsynced file change (its sectors), each folder (how much of it is kept).
        struct Dimension
        {
            int node = -1;
            int change = -1;
            QString folder;
            quint64 ways = 1;
        };
        QList<Dimension> dimensions;
        for (int n = 0; n < m_nodes.size(); ++n)
            for (int c = 0; c < m_nodes.at(n).unsynced.size(); ++c)
                dimensions.append({n, c, {}, quint64(1) << qMin(sectorCount(m_nodes.at(n).unsynced.at(c)), 12)});
        for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it)
            if (!it->unsynced.isEmpty())
                dimensions.append({-1, -1, it.key(), quint64(it->unsynced.size() + 1)});
        quint64 total = 1;
        for (const Dimension &d : std::as_const(dimensions))
            total = qMin<quint64>(total * d.ways, quint64(1) << 40);
        const bool sampled = total > quint64(most);
        const quint64 states = sampled ? quint64(most) : total;
        for (quint64 s = 0; s < states; ++s) {
            quint64 code = sampled ? random.generate64() : s;
            QHash<int, QByteArray> contents;
            QHash<QString, int> kept;
            QStringList how;
            for (const Dimension &d : std::as_const(dimensions)) {
                const quint64 pick = sampled ? random.bounded(quint64(0), d.ways) : code % d.ways;
                code /= d.ways;
                if (d.node >= 0) {
                    if (!contents.contains(d.node))
                        contents.insert(d.node, m_nodes.at(d.node).lasting);
                    contents[d.node] = applied(contents.value(d.node), m_nodes.at(d.node).unsynced.at(d.change), pick);
                    how.append(QStringLiteral("node %1 change %2 sectors %3").arg(d.node).arg(d.change).arg(pick, 0, 2));
                } else {
                    kept.insert(d.folder, int(pick));
                    how.append(QStringLiteral("%1 keeps %2 of %3 entries").arg(d.folder).arg(pick).arg(m_folders.value(d.folder).unsynced.size()));
                }
            }
            QDir(scratch).removeRecursively();
            QDir().mkpath(scratch);
            write(m_root, scratch, contents, kept);
            m_lastState = QStringLiteral("after %1 acknowledged (%2): %3")
                              .arg(acknowledged.size())
                              .arg(acknowledged.join(QLatin1Char(',')), how.join(QStringLiteral("; ")));
            if (!check(scratch, acknowledged))
                return false;
        }
        return true;
    }

    void write(const QString &folderPath, const QString &into, const QHash<int, QByteArray> &contents,
               const QHash<QString, int> &kept) const
    {
        const Folder folder = m_folders.value(folderPath);
        const QMap<QString, int> entries = entriesAfter(folder, kept.value(folderPath, 0));
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QString target = into + QLatin1Char('/') + it.key();
            const Node &node = m_nodes.at(it.value());
            if (node.folder) {
                QDir().mkpath(target);
                // A folder is found by what it is, whatever name it had when made.
                for (auto f = m_folders.cbegin(); f != m_folders.cend(); ++f)
                    if (f->id == it.value())
                        write(f.key(), target, contents, kept);
                continue;
            }
            QFile file(target);
            if (file.open(QIODevice::WriteOnly))
                file.write(contents.contains(it.value()) ? contents.value(it.value()) : node.lasting);
        }
    }

    QString m_root;
    QList<Node> m_nodes;
    QHash<QString, Folder> m_folders;
    QHash<QString, int> m_names;
    QList<Step> m_events;
    QString m_lastState;
};
