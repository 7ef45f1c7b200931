/*
 * Holds result lines in a flat list model, shows them in a fixed-pitch list view, finds lines by a
 * typed key and prints them. quickFind hands the model's rows and the current row to QuickFind and
 * moves the selection to the row it picks. printLines loads a list layout from the kit resources
 * and writes the title, footer and each line into it. It then stretches the memo and its band to
 * the line count before preparing and printing.
 */
#include "shell/ListKit.h"

#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "shell/Messages.h"
#include "shell/QuickFind.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QListView>

#include <algorithm>

// Q_INIT_RESOURCE has to be used outside any namespace, so it sits in this file-level static
// function.
static void initKitResources()
{
    Q_INIT_RESOURCE(kit);
}

namespace {

// Height of a line of the printed list, in layout units.
constexpr double kLineHeight = 12.822;

const QString kNothingToFind = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

} // namespace

void ResultLines::setLines(QList<Line> lines, bool sorted)
{
    if (sorted) {
        // stable_sort keeps lines whose texts compare equal, ignoring case, in the order they
        // came.
        std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
        });
    }
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

QStringList ResultLines::texts() const
{
    QStringList all;
    all.reserve(m_lines.size());
    for (const Line &line : m_lines)
        all.append(line.text);
    return all;
}

int ResultLines::rowCount(const QModelIndex &parent) const
{
    // The model is a flat list, so only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ResultLines::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lines.size())
        return {};
    return m_lines.at(index.row()).text;
}

namespace ListKit {

QListView *makeList(QWidget *parent, const char *name, const QRect &place, ResultLines *lines)
{
    auto *list = new QListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    list->setModel(lines);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line is as high as the next: the view need not measure 100,000 of them.
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"), 12);
    font.setStyleHint(QFont::TypeWriter);
    list->setFont(font);
    return list;
}

void quickFind(QWidget *owner, QListView *list, const QLineEdit *keyField, QString *lastKey)
{
    auto *lines = static_cast<ResultLines *>(list->model());
    const QModelIndex current = list->currentIndex();
    // -1 is passed when the list has no current line.
    const QuickFindResult result = QuickFind(
        lines->rowCount(), [lines](int row) { return lines->line(row).text; }, current.isValid() ? current.row() : -1,
        keyField->text(), lastKey);
    if (result.outcome == QuickFindResult::EmptyList) {
        Messages::Plain(owner, kNothingToFind);
        return;
    }
    const QModelIndex found = lines->index(result.select);
    list->setCurrentIndex(found);
    list->scrollTo(found);
}

void printLines(QWidget *owner, const QString &title, const QStringList &lines, const QString &footer)
{
    initKitResources();
    Report::Diagnostic diagnostic;
    std::optional<Report> report = Report::Load(QStringLiteral(":/kit/repElenco.json"), &diagnostic);
    if (report) {
        report->Find(QStringLiteral("txtTitolo")).SetText(title);
        report->Find(QStringLiteral("txtPagina")).SetText(footer);
        ReportObject &memo = report->Find(QStringLiteral("txtRiepilogo"));
        memo.ClearLines();
        for (const QString &line : lines)
            memo.AddLine(line);
        // Ten lines make a 128.22-unit memo and a 138.22-unit band, so the band is always 10 units
        // taller than the memo.
        memo.SetHeight(lines.size() * kLineHeight);
        report->FindBand(QStringLiteral("MasterData")).SetHeight(lines.size() * kLineHeight + 10);
        if (report->Prepare(&diagnostic)) {
            QString printed;
            // Print returns false with an empty message when the dialog is cancelled, so only real
            // failures are shown.
            if (!ReportPrinter::Print(*report, owner, &printed) && !printed.isEmpty())
                Messages::Error(owner, printed);
            return;
        }
    }
    // Reached when loading or preparing the layout fails. Both were given the diagnostic to report
    // into.
    Messages::Error(owner, diagnostic.message());
}

} // namespace ListKit
