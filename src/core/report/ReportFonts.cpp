#include "core/report/ReportFonts.h"

#include "core/report/ReportModel.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <QStandardPaths>

namespace {

struct Family
{
    // The names a layout or a window asks for (the second may be none), and
    // the family its files register under.
    const char *names[2];
    const char *twin;
    // Regular, bold, italic, bold italic.
    const char *files[4];
};

const Family families[] = {
    {{"Arial", nullptr},
     "Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {{"Courier New", nullptr},
     "Liberation Mono",
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
    {{"Verdana", "Tahoma"},
     "DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {{"DejaVu Serif", nullptr},
     "DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
};

const Family *findFamily(const QString &name)
{
    for (const Family &family : families) {
        for (const char *known : {family.names[0], family.names[1], family.twin}) {
            if (known && name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return &family;
        }
    }
    return nullptr;
}

// Each file goes into the font database once; the id says it is there.
int registered(const QString &file)
{
    static QHash<QString, int> ids;
    auto it = ids.constFind(file);
    if (it == ids.constEnd())
        it = ids.insert(file, QFontDatabase::addApplicationFont(file));
    return *it;
}

QStringList fontDirs()
{
    QStringList dirs = {QStringLiteral("/usr/share/fonts/truetype/liberation"),
                        QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                        QStringLiteral("/usr/share/fonts/truetype/dejavu")};
    dirs += QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    return dirs;
}

QString locate(const QString &fileName)
{
    static QHash<QString, QString> found;
    auto it = found.constFind(fileName);
    if (it != found.constEnd())
        return *it;
    QString path;
    for (const QString &dir : fontDirs()) {
        const QString candidate = QDir(dir).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    found.insert(fileName, path);
    return path;
}

} // namespace

namespace ReportFonts {

bool isKnownFamily(const QString &family)
{
    return findFamily(family) != nullptr;
}

QString fileFor(const ReportFontSpec &fontSpec)
{
    const Family *family = findFamily(fontSpec.family);
    if (!family)
        return {};
    const int face = (fontSpec.bold ? 1 : 0) + (fontSpec.italic ? 2 : 0);
    return locate(QLatin1String(family->files[face]));
}

void registerAll()
{
    for (const Family &family : families) {
        for (const char *name : family.files) {
            const QString file = locate(QLatin1String(name));
            if (!file.isEmpty())
                registered(file);
        }
    }
}

QString familyName(const QString &family)
{
    const Family *known = findFamily(family);
    return known ? QLatin1String(known->twin) : family;
}

QRawFont rawFont(const QString &file, double pixelSize)
{
    // Loading a face parses the file; sizes are cheap copies of it. The face
    // goes through the font database so that it keeps its file name, which
    // lets a QPrinter writing PDF embed it instead of drawing outlines.
    static QHash<QString, QRawFont> faces;
    auto it = faces.find(file);
    if (it == faces.end()) {
        const QRawFont fromFile(file, 12, QFont::PreferNoHinting);
        QRawFont face = fromFile;
        const QStringList names = QFontDatabase::applicationFontFamilies(registered(file));
        if (fromFile.isValid() && !names.isEmpty()) {
            QFont font(names.first());
            font.setStyleName(fromFile.styleName());
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setPixelSize(12);
            const QRawFont registered = QRawFont::fromFont(font);
            if (registered.isValid() && registered.styleName() == fromFile.styleName())
                face = registered;
        }
        it = faces.insert(file, face);
    }
    // Each size is a font engine of its own, costly to make: a page of
    // lines asks for the same few sizes again and again.
    static QHash<std::pair<QString, double>, QRawFont> sized;
    auto size = sized.find({file, pixelSize});
    if (size == sized.end()) {
        QRawFont font = *it;
        font.setPixelSize(pixelSize);
        size = sized.insert({file, pixelSize}, font);
    }
    return *size;
}

double textWidth(const QRawFont &font, const QString &text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    double width = 0;
    for (const QPointF &advance : font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
        width += advance.x();
    return width;
}

qsizetype fittingLength(const QRawFont &font, const QString &text, double width)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    // A small tolerance so that a text measured to fit exactly is not cut.
    const double limit = width + 0.01;
    double x = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i < advances.size() && i < text.size(); ++i) {
        if (x + advances[i].x() > limit)
            break;
        x += advances[i].x();
        length = i + 1;
    }
    return length;
}

} // namespace ReportFonts
