#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class Report;

// The modal preview of prepared pages: page navigation, zoom from 100 %, and
// the print, zoom, full screen and close buttons that the layout names.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const Report &report, QWidget *parent = nullptr);

    // Opens the preview maximised and returns when it is closed.
    static void Preview(const Report &report, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    int zoomPercent() const { return m_zoom; }

private:
    void showPage(int page);
    void setZoom(int percent);
    void print();
    void toggleFullScreen();
    void refresh();

    const Report &m_report;
    int m_page = 0;
    int m_zoom = 100;
    QWidget *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_zoomIn = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_fullScreen = nullptr;
};
