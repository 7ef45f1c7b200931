/*
 * Shows a report's prepared pages one at a time in a modal window, with page navigation, stepped
 * zoom, printing and full screen. Preview first has the report prepare its sheets under a progress
 * window that can be cancelled, then opens the dialog maximised. The dialog keeps the current page
 * and zoom. Each button changes one of them through showPage or setZoom, and refresh then resizes
 * and repaints the page view, updates the labels and sets which buttons are enabled. The page view
 * holds a reference to the report's page vector, so the report must outlive the dialog.
 */
#include "gui/kit/ReportPreview.h"

#include "core/report/PagePainter.h"
#include "core/report/Report.h"
#include "gui/kit/ReportPrinter.h"
#include "gui/kit/WorkProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace {

// The zoom buttons move between these percentages; the dialog starts at 100, and refresh disables
// each button at its end, 25 or 400.
constexpr std::array zoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The sheet on screen: one layout unit is one pixel at 100 %.
class PageView : public QWidget
{
public:
    PageView(const std::vector<PreparedPage> &pages, QWidget *parent)
        : QWidget(parent)
        , m_pages(pages)
    {
        setObjectName(QStringLiteral("pagPagina"));
    }

    void show(int page, int zoom)
    {
        m_page = page;
        m_zoom = zoom;
        // The widget takes the page size scaled by the zoom: a 600 by 800 page at 150 % becomes
        // 900 by 1200, and the scroll area scrolls over it. With no pages, the widget gets an
        // empty size.
        const QSizeF size = m_pages.empty() ? QSizeF() : m_pages[page].size * (zoom / 100.0);
        setFixedSize(size.toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_pages.empty())
            return;
        QPainter painter(this);
        const QRectF sheet(QPointF(0, 0), m_pages[m_page].size * (m_zoom / 100.0));
        painter.fillRect(sheet, Qt::white);
        // The white sheet is filled first, then PagePainter draws the page into the same scaled
        // rectangle.
        PagePainter::paint(painter, m_pages[m_page], sheet);
    }

private:
    // A reference, not a copy: painting reads whatever pages the report holds at that moment.
    const std::vector<PreparedPage> &m_pages;
    int m_page = 0;
    int m_zoom = 100;
};

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Turning autoDefault off keeps a focused toolbar button from becoming the dialog's default
    // for Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ReportPreview::ReportPreview(const Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("frmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    setModal(true);

    auto *print = button("btnStampa", QStringLiteral("Stampa"), this);
    m_first = button("btnPrimaPagina", QStringLiteral("|<"), this);
    m_previous = button("btnPaginaPrec", QStringLiteral("<"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    m_next = button("btnPaginaSucc", QStringLiteral(">"), this);
    m_last = button("btnUltimaPagina", QStringLiteral(">|"), this);
    m_zoomOut = button("btnZoomMeno", QStringLiteral("Riduci"), this);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    m_zoomIn = button("btnZoomPiu", QStringLiteral("Ingrandisci"), this);
    m_fullScreen = button("btnSchermoIntero", QStringLiteral("Schermo intero"), this);
    auto *close = button("btnChiudi", QStringLiteral("Chiudi"), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStato"));

    m_first->setToolTip(QStringLiteral("Prima pagina"));
    m_previous->setToolTip(QStringLiteral("Pagina precedente"));
    m_next->setToolTip(QStringLiteral("Pagina successiva"));
    m_last->setToolTip(QStringLiteral("Ultima pagina"));

    const QStringList &offered = report.previewButtons;
    // Only the buttons named in the report's previewButtons are shown; the page navigation buttons
    // always show.
    print->setVisible(offered.contains(QStringLiteral("print")));
    m_zoomOut->setVisible(offered.contains(QStringLiteral("zoom")));
    m_zoomIn->setVisible(offered.contains(QStringLiteral("zoom")));
    m_fullScreen->setVisible(offered.contains(QStringLiteral("fullScreen")));
    close->setVisible(offered.contains(QStringLiteral("close")));

    auto *tools = new QHBoxLayout;
    tools->addWidget(print);
    tools->addSpacing(12);
    for (QWidget *w : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_previous),
                       static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(m_next),
                       static_cast<QWidget *>(m_last)})
        tools->addWidget(w);
    tools->addSpacing(12);
    tools->addWidget(m_zoomOut);
    tools->addWidget(m_zoomLabel);
    tools->addWidget(m_zoomIn);
    tools->addWidget(m_fullScreen);
    tools->addStretch();
    tools->addWidget(m_status);
    tools->addWidget(close);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPagine"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(report.preparedPages(), m_scroll);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);

    connect(print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    // Steps past either end are bounded by showPage, so Previous on the first page stays on it.
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this,
            [this] { showPage(int(m_report.preparedPages().size()) - 1); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] {
        // Moves to the first step above the current zoom: from 100 it goes to 125, and from 400
        // nothing happens.
        for (int step : zoomSteps) {
            if (step > m_zoom)
                return setZoom(step);
        }
    });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] {
        // Walks from the largest step down to the first one below the current zoom: from 100 it
        // goes to 75.
        for (auto it = zoomSteps.rbegin(); it != zoomSteps.rend(); ++it) {
            if (*it < m_zoom)
                return setZoom(*it);
        }
    });
    connect(m_fullScreen, &QPushButton::clicked, this, &ReportPreview::toggleFullScreen);

    resize(900, 700);
    // Sizes the view and fills the labels before the dialog is first shown.
    refresh();
}

void ReportPreview::Preview(const Report &report, QWidget *parent)
{
    // A long document is made before the window opens, and can be given
    // up; the progress window goes before the preview shows.
    {
        WorkProgress progress(parent, QStringLiteral("frmAnteprimaInCorso"), QStringLiteral("Anteprima di stampa"),
                              QStringLiteral("Preparazione dell'anteprima: pagina %1 di %2."), report.sheetCount());
        // A false return ends Preview without opening the preview. The progress window is
        // destroyed at the end of this block, before the preview is built.
        if (!report.HoldSheets([&progress](int done, int) { return progress.step(done); }))
            return;
    }
    ReportPreview preview(report, parent);
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

void ReportPreview::showPage(int page)
{
    const int count = int(m_report.preparedPages().size());
    // Clamps into the page range: with 5 pages, 7 becomes 4 and -1 becomes 0; with no pages the
    // result is always 0.
    m_page = qBound(0, page, qMax(0, count - 1));
    refresh();
}

void ReportPreview::setZoom(int percent)
{
    m_zoom = percent;
    refresh();
}

void ReportPreview::refresh()
{
    const int count = int(m_report.preparedPages().size());
    static_cast<PageView *>(m_view)->show(m_page, m_zoom);
    // Pages are shown numbered from 1; with no pages the label reads Pagina 0 di 0.
    m_pageLabel->setText(QStringLiteral("Pagina %1 di %2").arg(count ? m_page + 1 : 0).arg(count));
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(m_zoom));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    // Next and Last are disabled on the final page, and also when there are no pages, since 0 + 1
    // < 0 is false.
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    m_zoomOut->setEnabled(m_zoom > zoomSteps.front());
    m_zoomIn->setEnabled(m_zoom < zoomSteps.back());
}

void ReportPreview::print()
{
    QString error;
    if (ReportPrinter::Print(m_report, this, &error))
        m_status->setText(QStringLiteral("Stampa inviata."));
    else
        m_status->setText(error.isEmpty() ? QString() : QStringLiteral("Stampa non riuscita: ") + error);
}

void ReportPreview::toggleFullScreen()
{
    // The button caption names the state that the next press leads to.
    if (isFullScreen()) {
        showNormal();
        m_fullScreen->setText(QStringLiteral("Schermo intero"));
    } else {
        showFullScreen();
        m_fullScreen->setText(QStringLiteral("Esci da schermo intero"));
    }
}
