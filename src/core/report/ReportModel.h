#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// Layout units are 1/96 inch, measured from the top-left corner inside the
// page margins (or of the band for objects in a band).
namespace ReportUnits {
constexpr double perMm = 96.0 / 25.4;
constexpr double perPoint = 96.0 / 72.0;
} // namespace ReportUnits

struct ReportFontSpec
{
    QString family; // the name the layout uses: Arial, Courier New or Verdana
    double points = 9;
    bool bold = false;
    bool italic = false;
};

class ReportObject
{
public:
    enum class Kind { Text, Picture, Rectangle, Line };

    // Text and picture operations; calling one on an object of another kind
    // is a programming error.
    void SetText(const QString &text);
    void ClearLines();
    void AddLine(const QString &line);
    void SetHeight(double height);
    void SetPicture(const QImage &image);

    QString text() const { return lines.join(QLatin1Char('\n')); }

    QString name;
    Kind kind = Kind::Text;
    QRectF rect;

    // Text
    QStringList lines;
    ReportFontSpec font;
    QColor colour = Qt::black;
    QColor fill; // invalid: no fill
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;

    // Picture
    QImage picture;
    bool centred = false;
};

class ReportBand
{
public:
    // A page footer is printed at the foot of every sheet of its page.
    enum class Kind { Title, MasterData, Footer, PageFooter };

    void SetHeight(double newHeight);

    QString name;
    Kind kind = Kind::MasterData;
    double height = 0;
    std::vector<ReportObject> objects;
};

class ReportPage
{
public:
    void SetOrientation(QPageLayout::Orientation newOrientation);

    // Paper size as printed, in mm: width and height already swapped for landscape.
    QSizeF paperMm() const;

    QString name;
    QSizeF portraitMm{210, 297};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;
    std::vector<ReportObject> objects;
    // Printed in this order: title, master data, footer; the page footer on every sheet.
    std::vector<ReportBand> bands;
};
