#include "gui/kit/ListKit.h"

#include "core/base/QuickFind.h"
#include "core/base/TextRules.h"
#include "core/report/Report.h"
#include "gui/kit/Messages.h"
#include "gui/kit/ReportPrinter.h"

#include "gui/kit/Accessibility.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/WindowFonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <vector>

static void initKitResources()
{
    Q_INIT_RESOURCE(kit);
}

namespace {

// Height of a line of the printed list, in layout units.
constexpr double kLineHeight = 12.822;

const QString kNothingToFind = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
const QString kFindHow = QStringLiteral(
    "Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e premere il pulsante Trova.");
const QString kFindAgain = QStringLiteral(
    "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di nuovo clic su Trova.");
const QString kSearchHow = QStringLiteral(
    "Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da trovare e premere il "
    "pulsante Cerca.");
const QString kSearchBlank = QStringLiteral("Lasciare in bianco tutti gli altri campi.");
const QString kSearchMany =
    QStringLiteral("Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente.");
const QString kSearchWait = QStringLiteral("Ricerca schede in corso. Attendere...");
const QString kDoubleClick =
    QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic.");

using FormKit::addButton;

QLabel *addText(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    return FormKit::addLabel(parent, name, text, place);
}

} // namespace

namespace {

// Every line is as high as the next, so the view measures one sample line
// instead of 100,000; the sample is the widest line, so no line is cut
// short and the list scrolls sideways to the end of the longest.
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *lines = qobject_cast<const ResultLines *>(index.model());
        if (!lines || lines->widestRow() < 0)
            return QStyledItemDelegate::sizeHint(option, index);
        return QStyledItemDelegate::sizeHint(option, lines->index(lines->widestRow()));
    }
};

// Alphabetical order without regard to case, as a three-way comparison
// from character from on (the characters before it known equal). Lines of
// one payer share long equal beginnings, so equal characters are passed
// over before any folding.
int compareFrom(const QString &a, const QString &b, qsizetype from)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = from; i < n; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        if (x == y)
            continue;
        if (x.isSurrogate() || y.isSurrogate())
            return QStringView(a).mid(i).compare(QStringView(b).mid(i), Qt::CaseInsensitive);
        const char16_t fx = x.toCaseFolded().unicode();
        const char16_t fy = y.toCaseFolded().unicode();
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool before(const QString &a, const QString &b)
{
    return compareFrom(a, b, 0) < 0;
}

// A line's first 32 characters, folded and packed, so that most pairs
// of lines compare as numbers without reaching into their strings.
constexpr qsizetype kKeyCharacters = 32;

struct SortKey
{
    std::array<quint64, kKeyCharacters / 4> parts{};
    qsizetype index = 0;
};

// The lines in alphabetical order (as before() orders them), those that
// compare equal in the order given: first by their keys, in memory that
// fits the caches, then each run of equal keys by the rest of its lines.
void sortLines(QList<ResultLines::Line> &lines)
{
    std::vector<SortKey> keys;
    keys.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SortKey key;
        key.index = i;
        const QString &text = lines.at(i).text;
        const qsizetype n = qMin(text.size(), kKeyCharacters);
        for (qsizetype c = 0; c < n; ++c) {
            const QChar ch = text.at(c);
            // A character beyond the basic plane folds with its pair: such
            // lists take the plain way.
            if (ch.isSurrogate() || ch.isNull()) {
                std::stable_sort(lines.begin(), lines.end(),
                                 [](const ResultLines::Line &a, const ResultLines::Line &b) { return before(a.text, b.text); });
                return;
            }
            key.parts[size_t(c / 4)] |= quint64(ch.toCaseFolded().unicode()) << (16 * (3 - c % 4));
        }
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey &a, const SortKey &b) {
        return a.parts != b.parts ? a.parts < b.parts : a.index < b.index;
    });
    for (auto run = keys.begin(); run != keys.end();) {
        auto end = std::find_if(run, keys.end(), [&run](const SortKey &k) { return k.parts != run->parts; });
        if (end - run > 1) {
            std::sort(run, end, [&lines](const SortKey &a, const SortKey &b) {
                const int c = compareFrom(lines.at(a.index).text, lines.at(b.index).text, kKeyCharacters);
                return c != 0 ? c < 0 : a.index < b.index;
            });
        }
        run = end;
    }
    QList<ResultLines::Line> sorted;
    sorted.reserve(lines.size());
    for (const SortKey &key : keys)
        sorted.append(std::move(lines[key.index]));
    lines = std::move(sorted);
}

// The keys of a result list. Enter, keypad Enter, Space and F2 open the
// current line, as a double click does; Left and Right scroll the lines
// sideways by a few characters, Shift+Home and Shift+End to either end,
// so the columns beyond the list's width can be read without a mouse.
class LineKeys : public QObject
{
public:
    explicit LineKeys(QListView *list)
        : QObject(list)
        , m_list(list)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // Coming in by keys, the current line (the first, when there is
            // none yet) is selected too, so the user sees which line Enter
            // opens; and a screen reader, which has only heard of the list,
            // is told of that line, so it reads it as well.
            const bool byMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            QMetaObject::invokeMethod(
                m_list,
                [list = m_list, byMouse] {
                    if (!list->hasFocus() || byMouse || list->model()->rowCount() == 0)
                        return;
                    QModelIndex current = list->currentIndex();
                    if (!current.isValid()) {
                        current = list->model()->index(0, 0);
                        list->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
                    } else if (!list->selectionModel()->isSelected(current)) {
                        list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
                    }
                    Accessibility::TellCurrentLine(list);
                },
                Qt::QueuedConnection);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        QScrollBar *sideways = m_list->horizontalScrollBar();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_F2: {
            if (modifiers != Qt::NoModifier)
                return false;
            const QModelIndex current = m_list->currentIndex();
            if (current.isValid()) {
                m_list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
                emit m_list->doubleClicked(current);
            }
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (modifiers != Qt::NoModifier)
                return false;
            const int step = 8 * m_list->fontMetrics().horizontalAdvance(QLatin1Char('M'));
            sideways->setValue(sideways->value() + (key->key() == Qt::Key_Left ? -step : step));
            return true;
        }
        case Qt::Key_Home:
        case Qt::Key_End:
            if (modifiers != Qt::ShiftModifier)
                return false;
            sideways->setValue(key->key() == Qt::Key_Home ? sideways->minimum() : sideways->maximum());
            return true;
        default:
            return false;
        }
    }

private:
    QListView *m_list;
};

} // namespace

void ResultLines::setLines(QList<Line> lines, bool sorted)
{
    if (sorted)
        sortLines(lines);
    qsizetype most = -1;
    m_widest = -1;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        // Counting UTF-16 units first spares counting most lines.
        if (lines.at(row).text.size() <= most)
            continue;
        const qsizetype characters = TextRules::CharacterCount(lines.at(row).text);
        if (characters > most) {
            most = characters;
            m_widest = int(row);
        }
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
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ResultLines::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lines.size())
        return {};
    return m_lines.at(index.row()).text;
}

ResultPanel::ResultPanel(QWidget *window, const QRect &place, const Texts &texts)
    : QWidget(window)
{
    setObjectName(QStringLiteral("panContainer"));
    setGeometry(place);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(240, 240, 240)));
    const int inner = place.width() - 32;

    auto *imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, inner, 53);
    Artwork::show(imgLogo, Artwork::banner(Artwork::Icon::Question, inner, 53, texts.banner, {}));
    addText(this, "lblRigo01", kFindHow, QRect(16, 70, inner, 20));
    addText(this, "lblRigo02", kFindAgain, QRect(16, 90, inner, 20));

    m_lines = new ResultLines(this);
    const ListKit::FindAndList find =
        ListKit::addFindAndList(this, QRect(16, 114, inner, 350), m_lines, &m_lastKey);
    m_txtTrova = find.txtTrova;
    m_list = find.list;
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && onChosen)
            onChosen(m_lines->line(index.row()));
    });

    auto *lblRigo03 = addText(this, "lblRigo03", kDoubleClick, QRect(16, 468, inner, 18));
    lblRigo03->setStyleSheet(QStringLiteral("color: crimson;"));
    m_lblTrovate = addText(this, "lblTrovate", QString(), QRect(176, 492, inner - 176 - 166, 18));
    m_lblTrovate->setStyleSheet(QStringLiteral("color: darkcyan;"));
    auto *btnChiudi = addButton(this, "btnChiudi", QStringLiteral("Chiudi"), QRect(16, 484, 150, 34));
    auto *btnStampa = addButton(this, "btnStampa", QStringLiteral("Stampa"), QRect(inner - 134, 484, 150, 34));
    connect(btnChiudi, &QPushButton::clicked, window, &QWidget::close);
    const Texts printed = texts;
    connect(btnStampa, &QPushButton::clicked, this, [this, printed] {
        ListKit::printLines(this, printed.printTitle, m_lines->texts(), printed.printFooter);
    });
    setTabOrder(m_list, btnStampa);
    setTabOrder(btnStampa, btnChiudi);
}

CriteriaPanel::CriteriaPanel(QWidget *window, const QRect &place, const QPixmap &picture, const QRect &picturePlace)
    : QWidget(window)
{
    setObjectName(QStringLiteral("panAvvio"));
    setGeometry(place);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(240, 240, 240)));
    FormKit::addBox(this, "shpSpiega", QRect(16, 12, place.width() - 32, 96), Qt::white);
    auto *imgSpiega = new QLabel(this);
    imgSpiega->setObjectName(QStringLiteral("imgSpiega"));
    imgSpiega->setGeometry(26, 24, 72, 72);
    imgSpiega->setPixmap(Artwork::icon(Artwork::Icon::Question, 72, 72));
    for (QLabel *text : {addText(this, "lblRigo04", kSearchHow, QRect(110, 18, 700, 36)),
                         addText(this, "lblRigo05", kSearchBlank, QRect(110, 56, 700, 20)),
                         addText(this, "lblRigo06", kSearchMany, QRect(110, 78, 700, 20))})
        text->setWordWrap(true);
    if (!picture.isNull()) {
        auto *imgStriscia = new QLabel(this);
        imgStriscia->setObjectName(QStringLiteral("imgStriscia"));
        imgStriscia->setGeometry(picturePlace);
        imgStriscia->setPixmap(picture);
    }

    btnAnnulla = addButton(this, "btnAnnulla", QStringLiteral("Chiudi"), QRect(24, place.height() - 59, 150, 36));
    btnCerca = addButton(this, "btnCerca", QStringLiteral("Cerca"),
                         QRect(place.width() - 174, place.height() - 59, 150, 36));
    connect(btnAnnulla, &QPushButton::clicked, window, &QWidget::close);
    lblAttendere = addText(this, "lblAttendere", kSearchWait, QRect(200, place.height() - 51, place.width() - 400, 20));
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->hide();
    connect(btnCerca, &QPushButton::pressed, lblAttendere, &QWidget::show);

    lblConta = addText(window, "lblConta", QStringLiteral("0"), QRect());
    lblConta->hide();
    lblMemory = addText(window, "lblMemory", QString(), QRect());
    lblMemory->hide();
}

void ResultPanel::resetFind()
{
    m_lastKey.clear();
    m_txtTrova->clear();
}

namespace ListKit {

QString FoundText(int count)
{
    return QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(count);
}

FindAndList addFindAndList(QWidget *parent, const QRect &place, ResultLines *lines, QString *lastKey)
{
    FindAndList made;
    const int left = place.left();
    const int top = place.top();
    const int width = place.width();
    // The dark strip and frame lie behind the controls, which keep the
    // ordinary colours of a field and a list.
    QWidget *strip = FormKit::addBox(parent, "shpSfondo", QRect(left, top, width, 44), QColor(40, 50, 80));
    FormKit::setGradient(strip, QColor(20, 30, 60), QColor(90, 110, 150));
    QWidget *lens = FormKit::addBox(parent, "shpLente", QRect(left + 6, top + 6, 32, 32), Qt::white);
    auto *imgLente = new QLabel(lens);
    imgLente->setObjectName(QStringLiteral("imgLente"));
    imgLente->setGeometry(0, 0, 32, 32);
    imgLente->setPixmap(Artwork::icon(Artwork::Icon::Magnifier, 32, 32));
    made.txtTrova = new QLineEdit(parent);
    made.txtTrova->setObjectName(QStringLiteral("txtTrova"));
    made.txtTrova->setAccessibleName(QStringLiteral("Testo da trovare nell'elenco"));
    made.txtTrova->setGeometry(left + 46, top + 6, width - 46 - 140, 32);
    QFont bold = made.txtTrova->font();
    bold.setBold(true);
    bold.setPointSize(12);
    made.txtTrova->setFont(bold);
    FormKit::installTextFilter(made.txtTrova);
    made.btnTrova = addButton(parent, "btnTrova", QStringLiteral("Trova"), QRect(left + width - 130, top + 6, 124, 32));
    // Enter in the key field moves to Trova without finding.
    FormKit::installEnterRing({made.txtTrova, made.btnTrova});

    const QRect frame(left, top + 50, width, place.height() - 50);
    QWidget *back = FormKit::addBox(parent, "shpLista", frame, QColor(40, 50, 80));
    FormKit::setGradient(back, QColor(20, 30, 60), QColor(90, 110, 150));
    made.list = makeList(parent, "lstRecords", frame.adjusted(4, 4, -4, -4), lines);
    made.list->setAccessibleName(QStringLiteral("Elenco"));
    QWidget::setTabOrder(made.txtTrova, made.btnTrova);
    QWidget::setTabOrder(made.btnTrova, made.list);
    QObject::connect(made.btnTrova, &QPushButton::clicked, parent,
                     [parent, list = made.list, key = made.txtTrova, lastKey] { quickFind(parent, list, key, lastKey); });
    return made;
}

QListView *makeList(QWidget *parent, const char *name, const QRect &place, ResultLines *lines)
{
    auto *list = new QListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    list->setModel(lines);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new LineDelegate(list));
    // Scrolled sideways by the pixel, so the end of the widest line comes into view whole.
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setFont(WindowFonts::fixedPitch(12));
    // Black lines on white, whatever the window around it looks like.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    list->setPalette(palette);
    list->installEventFilter(new LineKeys(list));
    return list;
}

void quickFind(QWidget *owner, QListView *list, const QLineEdit *keyField, QString *lastKey)
{
    auto *lines = static_cast<ResultLines *>(list->model());
    const QModelIndex current = list->currentIndex();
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
        memo.SetHeight(lines.size() * kLineHeight);
        report->FindBand(QStringLiteral("MasterData")).SetHeight(lines.size() * kLineHeight + 10);
        if (report->Prepare(&diagnostic)) {
            QString printed;
            // Each list is its own job, named as its title: a PDF printer names the file after it.
            if (!ReportPrinter::Print(*report, owner, &printed, title) && !printed.isEmpty())
                Messages::Error(owner, printed);
            return;
        }
    }
    Messages::Error(owner, diagnostic.message());
}

} // namespace ListKit
