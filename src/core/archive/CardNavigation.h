#pragma once

#include "core/archive/TypedRecordFile.h"

#include <QString>

// What the editors do with their archive, as plain functions over a record
// file: each opens the file, works and closes it, and returns an outcome
// that the window turns into its own texts and boxes. A position is the
// record number of the card on screen, 0 for a card not in its file yet.
namespace CardNavigation {

enum class Outcome {
    Load,        // show record `number`
    Empty,       // the archive holds no card
    Nothing,     // already at that end: nothing to do, nothing to say
    Appended,    // the card became record `number`
    Overwritten, // record `number` now holds the card
    Ready,       // the archive is there (New: `number` holds its count)
    Changed,     // another copy saved record `number` since it was shown: nothing written
    Failed,      // the archive could not be opened, read or written
};

template <typename Record>
struct Result
{
    Outcome outcome = Outcome::Failed;
    qint64 number = 0;
    Record record{};
    QString error; // the system's words, for a diagnostic, never for a box
    // A failure's kind and its Italian reason, for the window's words.
    RecordFile::Failure failure = RecordFile::Failure::None;
    QString reason;
};

enum class Step { First, Previous, Next, Last };

template <typename Record>
Result<Record> failed(const TypedRecordFile<Record> &file)
{
    Result<Record> result;
    result.error = file.errorString();
    result.failure = file.failure();
    result.reason = file.reason();
    return result;
}

template <typename Record>
Result<Record> only(Outcome outcome)
{
    Result<Record> result;
    result.outcome = outcome;
    return result;
}

// The record count, for proposing the number of a new card.
template <typename Record>
Result<Record> Count(const QString &path)
{
    TypedRecordFile<Record> file(path);
    Result<Record> result;
    if (!file.Open() || !file.Count(&result.number))
        return failed(file);
    result.outcome = Outcome::Ready;
    return result;
}

// Duplicating only needs the archive to be there.
template <typename Record>
Result<Record> Duplicate(const QString &path)
{
    TypedRecordFile<Record> file(path);
    if (!file.Open())
        return failed(file);
    Result<Record> result;
    result.outcome = Outcome::Ready;
    return result;
}

// Record number of the file, for a card chosen elsewhere (a search).
template <typename Record>
Result<Record> Load(const QString &path, qint64 number)
{
    TypedRecordFile<Record> file(path);
    Result<Record> result;
    if (!file.Open() || !file.Read(number, &result.record))
        return failed(file);
    result.outcome = Outcome::Load;
    result.number = number;
    return result;
}

// Browsing from position: the two ends do nothing and say nothing, and a
// new card goes to the first record whichever way the user browses.
template <typename Record>
Result<Record> Browse(const QString &path, Step step, qint64 position)
{
    if (step == Step::Previous && position == 1)
        return only<Record>(Outcome::Nothing);
    TypedRecordFile<Record> file(path);
    qint64 count = 0;
    if (!file.Open() || !file.Count(&count))
        return failed(file);
    if (count == 0)
        return only<Record>(Outcome::Empty);

    qint64 target = 0;
    switch (step) {
    case Step::First:
        target = 1;
        break;
    case Step::Last:
        target = count;
        break;
    case Step::Next:
        if (position >= count)
            return only<Record>(Outcome::Nothing);
        target = position + 1;
        break;
    case Step::Previous:
        // A card shown past the end (the file shrank meanwhile) steps to the last.
        target = position == 0 ? 1 : qMin(position - 1, count);
        break;
    }
    Result<Record> result;
    if (!file.Read(target, &result.record))
        return failed(file);
    result.outcome = Outcome::Load;
    result.number = target;
    return result;
}

// Saves the card on screen: appended when it is new, else written over its
// record. With shown (the record as the window loaded it), a record that
// another copy of the program changed meanwhile is left as it is: Changed.
template <typename Record>
Result<Record> Save(const QString &path, const Record &record, qint64 position, const Record *shown = nullptr)
{
    TypedRecordFile<Record> file(path);
    if (!file.Open())
        return failed(file);
    Result<Record> result;
    if (position > 0) {
        if (!file.Overwrite(position, record, shown)) {
            if (file.failure() != RecordFile::Failure::Changed)
                return failed(file);
            result.outcome = Outcome::Changed;
            result.number = position;
            return result;
        }
        result.outcome = Outcome::Overwritten;
        result.number = position;
        return result;
    }
    if (!file.Append(record, &result.number))
        return failed(file);
    result.outcome = Outcome::Appended;
    return result;
}

} // namespace CardNavigation
