/*
 * Turns a layout's JSON text into a Report, checking each part as it goes and stopping at the
 * first fault. The public load parses the bytes and hands the root object to a fresh Loader, which
 * walks the layout, then its pages, their bands and objects in that order. The free helpers read
 * and check single values and throw LayoutError with a place such as layout "X", page "P", object
 * "O". For one run the Loader keeps two pieces of state: the scale from file units to layout
 * units, set from "unit" before any page is read, and the set of names seen so far, which makes
 * every name unique across the whole layout. loadFile only reads the file and puts its path before
 * any message.
 */
#include "core/report/ReportLoader.h"

#include "core/report/ReportFonts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

namespace {

// Thrown inside the loader only, to leave from any depth with the place of the fault.
struct LayoutError
{
    // The whole text of the fault with its place already in front; load adds "Layout error: "
    // before it.
    QString message;
};

[[noreturn]] void failAt(const QString &where, const QString &what)
{
    // An empty place leaves the bare message, which happens for faults found before the layout's
    // name is known.
    throw LayoutError{where.isEmpty() ? what : where + QStringLiteral(": ") + what};
}

// Only keys outside allowed are refused here; a missing key is left to the reader of that value to
// judge.
void checkKeys(const QJsonObject &json, const QStringList &allowed, const QString &where)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!allowed.contains(it.key()))
            failAt(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
}

QString requiredString(const QJsonObject &json, const QString &key, const QString &where)
{
    // An absent key, a value that is not text and an empty text all give the same fault.
    const QJsonValue value = json.value(key);
    if (!value.isString() || value.toString().isEmpty())
        failAt(where, QStringLiteral("\"%1\" must be a non-empty text").arg(key));
    return value.toString();
}

QString optionalString(const QJsonObject &json, const QString &key, const QString &where)
{
    // Absent gives an empty text, so callers treat an absent key and an explicit "" alike, as with
    // "unit" and "orientation".
    const QJsonValue value = json.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isString())
        failAt(where, QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

bool optionalBool(const QJsonObject &json, const QString &key, bool fallback, const QString &where)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool())
        failAt(where, QStringLiteral("\"%1\" must be true or false").arg(key));
    return value.toBool();
}

double number(const QJsonValue &value, const QString &what, const QString &where)
{
    // Negative values are refused wherever a number is read, so sizes, positions, margins and
    // heights are all 0 or more.
    if (!value.isDouble() || value.toDouble() < 0)
        failAt(where, QStringLiteral("%1 must be a number of 0 or more").arg(what));
    return value.toDouble();
}

std::vector<double> numbers(const QJsonValue &value, int count, const QString &what,
                            const QString &where)
{
    // A value that is not an array gives an empty array here, so the size check below catches it
    // too; each item then goes through number, so one negative entry fails the whole list.
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count)
        failAt(where, QStringLiteral("%1 must be %2 numbers").arg(what).arg(count));
    std::vector<double> out;
    for (const QJsonValue &item : array)
        out.push_back(number(item, what, where));
    return out;
}

QColor colour(const QJsonObject &json, const QString &key, const QColor &fallback,
              const QString &where)
{
    const QJsonValue value = json.value(key);
    // Absent keeps the fallback, which for fill is an invalid colour meaning no fill; a present
    // value must be text that QColor::fromString accepts.
    if (value.isUndefined())
        return fallback;
    const QColor parsed = QColor::fromString(value.toString());
    if (!value.isString() || !parsed.isValid())
        failAt(where, QStringLiteral("\"%1\" is not a colour").arg(value.toString()));
    return parsed;
}

ReportFontSpec font(const QString &text, const QString &where)
{
    // "<family words> <points> [bold] [italic]"
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ReportFontSpec fontSpec;
    qsizetype i = 0;
    QStringList family;
    bool isNumber = false;
    // Words up to the first one that reads as a number form the family: "Courier New 8 bold" gives
    // family "Courier New", 8 points, bold. If no number is found, isNumber stays false and the
    // check below fails.
    for (; i < words.size(); ++i) {
        fontSpec.points = words[i].toDouble(&isNumber);
        if (isNumber)
            break;
        family << words[i];
    }
    fontSpec.family = family.join(QLatin1Char(' '));
    if (!isNumber || fontSpec.points <= 0)
        failAt(where, QStringLiteral("font \"%1\" needs a size in points").arg(text));
    if (!ReportFonts::isKnownFamily(fontSpec.family))
        failAt(where, QStringLiteral("unknown font \"%1\"").arg(fontSpec.family));
    // Only bold and italic may follow the size, in either order; repeating one changes nothing.
    for (++i; i < words.size(); ++i) {
        if (words[i] == QLatin1String("bold"))
            fontSpec.bold = true;
        else if (words[i] == QLatin1String("italic"))
            fontSpec.italic = true;
        else
            failAt(where, QStringLiteral("unknown font style \"%1\"").arg(words[i]));
    }
    return fontSpec;
}

Qt::Alignment alignment(const QString &text, const QString &where)
{
    // Unnamed axes default to left and top, and a later word overrides an earlier one on the same
    // axis: "right vcentre" gives AlignRight|AlignVCenter, and an empty text gives
    // AlignLeft|AlignTop.
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignTop;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("left"))
            horizontal = Qt::AlignLeft;
        else if (word == QLatin1String("centre"))
            horizontal = Qt::AlignHCenter;
        else if (word == QLatin1String("right"))
            horizontal = Qt::AlignRight;
        else if (word == QLatin1String("top"))
            vertical = Qt::AlignTop;
        else if (word == QLatin1String("vcentre"))
            vertical = Qt::AlignVCenter;
        else if (word == QLatin1String("bottom"))
            vertical = Qt::AlignBottom;
        else
            failAt(where, QStringLiteral("unknown alignment \"%1\"").arg(word));
    }
    return horizontal | vertical;
}

// Holds the state of reading one layout; load builds a new one for each call, so names from an
// earlier layout never clash with a later one.
class Loader
{
public:
    Report load(const QJsonObject &root);

private:
    QString uniqueName(const QJsonObject &json, const QString &where);
    ReportPage page(const QJsonObject &json);
    ReportBand band(const QJsonObject &json, const QString &where);
    ReportObject object(const QJsonObject &json, const QString &where);
    std::vector<ReportObject> objects(const QJsonValue &value, const QString &where);

    double m_scale = 1; // layout file unit to layout units
    // Every name seen so far in this layout, for pages, bands and objects alike.
    QSet<QString> m_names;
};

QString Loader::uniqueName(const QJsonObject &json, const QString &where)
{
    // Read before each element's own key check, so that later messages can name the element; a
    // duplicate is reported where it is used the second time.
    const QString name = requiredString(json, QStringLiteral("name"), where);
    if (m_names.contains(name))
        failAt(where, QStringLiteral("the name \"%1\" is used twice").arg(name));
    m_names.insert(name);
    return name;
}

Report Loader::load(const QJsonObject &root)
{
    // Checked with no place, because the layout's name is not read yet.
    checkKeys(root, {"name", "unit", "document", "preview", "pages"}, QString());
    Report report;
    report.name = requiredString(root, QStringLiteral("name"), QString());
    const QString where = QStringLiteral("layout \"%1\"").arg(report.name);

    // An absent unit or "px" keeps the scale at 1, while "mm" makes it about 3.78 layout units per
    // file unit. Only object rects and band heights are scaled; paper and margins are always in
    // mm.
    const QString unit = optionalString(root, QStringLiteral("unit"), where);
    if (unit == QLatin1String("mm"))
        m_scale = ReportUnits::perMm;
    else if (!unit.isEmpty() && unit != QLatin1String("px"))
        failAt(where, QStringLiteral("unit \"%1\" is neither \"px\" nor \"mm\"").arg(unit));

    // A missing document gives an empty object, so every entry takes its default and compress is
    // false.
    const QJsonObject document = root.value(QStringLiteral("document")).toObject();
    const QString docWhere = where + QStringLiteral(", document");
    checkKeys(document, {"title", "subject", "author", "creator", "compress"}, docWhere);
    report.info.title = optionalString(document, QStringLiteral("title"), docWhere);
    report.info.subject = optionalString(document, QStringLiteral("subject"), docWhere);
    report.info.author = optionalString(document, QStringLiteral("author"), docWhere);
    report.info.creator = optionalString(document, QStringLiteral("creator"), docWhere);
    report.info.compress = optionalBool(document, QStringLiteral("compress"), false, docWhere);

    const QJsonValue preview = root.value(QStringLiteral("preview"));
    if (!preview.isUndefined()) {
        static const QStringList known = {"print", "zoom", "fullScreen", "close"};
        // When present, the list replaces the Report's starting buttons. A value that is not a
        // list yields no buttons, and an entry that is not text reads as an empty text and fails
        // as unknown.
        report.previewButtons.clear();
        for (const QJsonValue &button : preview.toArray()) {
            if (!known.contains(button.toString()))
                failAt(where, QStringLiteral("unknown preview button \"%1\"").arg(button.toString()));
            report.previewButtons << button.toString();
        }
    }

    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    // An absent "pages", or one that is not a list, also reads as empty and fails.
    if (pages.isEmpty())
        failAt(where, QStringLiteral("\"pages\" must list at least one page"));
    for (const QJsonValue &page : pages) {
        if (!page.isObject())
            failAt(where, QStringLiteral("every page must be an object"));
        report.pages.push_back(this->page(page.toObject()));
    }
    return report;
}

ReportPage Loader::page(const QJsonObject &json)
{
    ReportPage page;
    // The name is read before the key check, so a stray key is reported against the named page.
    page.name = uniqueName(json, QStringLiteral("page"));
    const QString where = QStringLiteral("page \"%1\"").arg(page.name);
    checkKeys(json, {"name", "paper", "orientation", "margins", "objects", "bands"}, where);

    // Paper is read in mm and in portrait order, whatever "unit" says.
    const std::vector<double> paper = numbers(json.value(QStringLiteral("paper")), 2,
                                              QStringLiteral("\"paper\" (mm)"), where);
    page.portraitMm = QSizeF(paper[0], paper[1]);
    // isEmpty holds when either side is 0, since negative numbers are already refused.
    if (page.portraitMm.isEmpty())
        failAt(where, QStringLiteral("the paper has no size"));

    const QString orientation = optionalString(json, QStringLiteral("orientation"), where);
    if (orientation == QLatin1String("landscape"))
        page.orientation = QPageLayout::Landscape;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        failAt(where, QStringLiteral("orientation \"%1\" is neither portrait nor landscape")
                          .arg(orientation));

    const QJsonValue margins = json.value(QStringLiteral("margins"));
    // A single number sets all four margins; an absent key leaves the ReportPage default.
    if (margins.isDouble()) {
        const double all = number(margins, QStringLiteral("\"margins\""), where);
        page.marginsMm = QMarginsF(all, all, all, all);
    } else if (!margins.isUndefined()) {
        const std::vector<double> m =
            numbers(margins, 4, QStringLiteral("\"margins\" (left, top, right, bottom)"), where);
        page.marginsMm = QMarginsF(m[0], m[1], m[2], m[3]);
    }
    // Margins are compared with the paper as printed, so the orientation must be set first:
    // landscape A4 is 297 by 210, and margins of 10 leave 277 by 190.
    const QSizeF paperMm = page.paperMm();
    const QMarginsF &m = page.marginsMm;
    if (m.left() + m.right() >= paperMm.width() || m.top() + m.bottom() >= paperMm.height())
        failAt(where, QStringLiteral("the margins leave no room on the paper"));

    page.objects = objects(json.value(QStringLiteral("objects")), where);

    // Band kinds follow the enum order Title, MasterData, Footer, PageFooter, and each band's kind
    // must be strictly above the one before it. Any band may be left out, but none may repeat or
    // come early. Starting at -1 lets the first band be any kind.
    int lastKind = -1;
    for (const QJsonValue &value : json.value(QStringLiteral("bands")).toArray()) {
        // A band that is not an object reads as an empty one and fails on its missing name.
        ReportBand band = this->band(value.toObject(), where);
        if (static_cast<int>(band.kind) <= lastKind)
            failAt(where, QStringLiteral("bands must be title, masterData, footer, pageFooter, each once, "
                                         "in this order"));
        lastKind = static_cast<int>(band.kind);
        page.bands.push_back(std::move(band));
    }
    return page;
}

ReportBand Loader::band(const QJsonObject &json, const QString &pageWhere)
{
    ReportBand band;
    band.name = uniqueName(json, pageWhere + QStringLiteral(", band"));
    const QString where = pageWhere + QStringLiteral(", band \"%1\"").arg(band.name);
    checkKeys(json, {"name", "kind", "height", "objects"}, where);
    const QString kind = requiredString(json, QStringLiteral("kind"), where);
    if (kind == QLatin1String("title"))
        band.kind = ReportBand::Kind::Title;
    else if (kind == QLatin1String("masterData"))
        band.kind = ReportBand::Kind::MasterData;
    else if (kind == QLatin1String("footer"))
        band.kind = ReportBand::Kind::Footer;
    else if (kind == QLatin1String("pageFooter"))
        band.kind = ReportBand::Kind::PageFooter;
    else
        failAt(where, QStringLiteral("kind \"%1\" is not title, masterData, footer or pageFooter").arg(kind));
    // Height is scaled like object rects: 20 in a layout in mm becomes about 75.6 layout units.
    band.height = number(json.value(QStringLiteral("height")), QStringLiteral("\"height\""), where)
                  * m_scale;
    band.objects = objects(json.value(QStringLiteral("objects")), where);
    return band;
}

std::vector<ReportObject> Loader::objects(const QJsonValue &value, const QString &where)
{
    // Absent objects give an empty list, but a value that is present and not a list is a fault.
    if (!value.isUndefined() && !value.isArray())
        failAt(where, QStringLiteral("\"objects\" must be a list"));
    std::vector<ReportObject> out;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isObject())
            failAt(where, QStringLiteral("every object must be a JSON object"));
        out.push_back(object(item.toObject(), where));
    }
    return out;
}

ReportObject Loader::object(const QJsonObject &json, const QString &parentWhere)
{
    ReportObject object;
    // Objects inside bands draw on the same set of names as pages and bands.
    object.name = uniqueName(json, parentWhere + QStringLiteral(", object"));
    const QString where = parentWhere + QStringLiteral(", object \"%1\"").arg(object.name);

    // The rect is read and scaled before the kind, so every kind needs four numbers of 0 or more.
    // In mm, [10, 10, 200, 40] becomes about 37.8, 37.8, 755.9, 151.2.
    const std::vector<double> rect =
        numbers(json.value(QStringLiteral("rect")), 4,
                QStringLiteral("\"rect\" (left, top, width, height)"), where);
    object.rect = QRectF(rect[0] * m_scale, rect[1] * m_scale, rect[2] * m_scale, rect[3] * m_scale);

    const QString kind = requiredString(json, QStringLiteral("kind"), where);
    if (kind == QLatin1String("text")) {
        // Each kind has its own allowed keys, so the keys can be checked only once the kind is
        // known.
        checkKeys(json,
                  {"name", "kind", "rect", "font", "colour", "fill", "align", "wrap", "text", "lines"},
                  where);
        // The kind is set before AddLine or SetText, whose assertions require a text object.
        object.kind = ReportObject::Kind::Text;
        object.font = font(requiredString(json, QStringLiteral("font"), where), where);
        object.colour = colour(json, QStringLiteral("colour"), Qt::black, where);
        object.fill = colour(json, QStringLiteral("fill"), QColor(), where);
        object.alignment = alignment(optionalString(json, QStringLiteral("align"), where), where);
        object.wordWrap = optionalBool(json, QStringLiteral("wrap"), false, where);
        // contains looks at the key and not its value, so even "lines": null next to "text" is
        // refused.
        if (json.contains(QStringLiteral("text")) && json.contains(QStringLiteral("lines")))
            failAt(where, QStringLiteral("give either \"text\" or \"lines\", not both"));
        if (json.contains(QStringLiteral("lines"))) {
            // A "lines" value that is not a list yields no lines; with neither key, SetText on an
            // empty text leaves one empty line.
            for (const QJsonValue &line : json.value(QStringLiteral("lines")).toArray()) {
                if (!line.isString())
                    failAt(where, QStringLiteral("every line must be a text"));
                object.AddLine(line.toString());
            }
        } else {
            object.SetText(optionalString(json, QStringLiteral("text"), where));
        }
    } else if (kind == QLatin1String("picture")) {
        checkKeys(json, {"name", "kind", "rect", "image", "centred"}, where);
        object.kind = ReportObject::Kind::Picture;
        object.centred = optionalBool(json, QStringLiteral("centred"), false, where);
        const QString image = optionalString(json, QStringLiteral("image"), where);
        // An empty or absent image leaves the picture null; the path goes to QImage::load.
        if (!image.isEmpty() && !object.picture.load(image))
            failAt(where, QStringLiteral("cannot read the image %1").arg(image));
    } else if (kind == QLatin1String("rectangle")) {
        checkKeys(json, {"name", "kind", "rect", "fill"}, where);
        object.kind = ReportObject::Kind::Rectangle;
        object.fill = colour(json, QStringLiteral("fill"), QColor(), where);
    } else if (kind == QLatin1String("line")) {
        checkKeys(json, {"name", "kind", "rect"}, where);
        object.kind = ReportObject::Kind::Line;
        // A rect with both sides 0 also passes, giving a line of no length.
        if (object.rect.width() != 0 && object.rect.height() != 0)
            failAt(where, QStringLiteral("a line needs a width or a height of 0"));
    } else {
        failAt(where, QStringLiteral("kind \"%1\" is not text, picture, rectangle or line").arg(kind));
    }
    return object;
}

} // namespace

namespace ReportLoader {

// Parse failures and a root that is not an object end here without reaching Loader, and any
// LayoutError from Loader becomes the message. error may be null, and then only the empty result
// tells of the fault.
std::optional<Report> load(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // isNull holds only when parsing failed; valid JSON that is not an object, such as an
        // array, gets the second message.
        if (error) {
            *error = document.isNull()
                         ? QStringLiteral("Layout is not valid JSON at offset %1: %2")
                               .arg(parseError.offset)
                               .arg(parseError.errorString())
                         : QStringLiteral("Layout must be a JSON object");
        }
        return std::nullopt;
    }
    try {
        return Loader().load(document.object());
    } catch (const LayoutError &e) {
        if (error)
            *error = QStringLiteral("Layout error: ") + e.message;
        return std::nullopt;
    }
}

std::optional<Report> loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the layout %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray json = file.readAll();
    file.close();
    std::optional<Report> report = load(json, error);
    // The path goes before the message from load, for example "a.json: Layout error: page "P":
    // ..."; the open failure above already names the path.
    if (!report && error)
        *error = path + QStringLiteral(": ") + *error;
    return report;
}

} // namespace ReportLoader
