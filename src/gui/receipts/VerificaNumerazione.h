#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>

#include <functional>

class ResultPanel;

// The numbering check of one year's archive: every number missing between
// the first and the last and every number used more than once, each line
// opening its receipt; or that the numbering is regular.
class TfrmVerificaNumerazione : public QDialog
{
    Q_OBJECT

public:
    TfrmVerificaNumerazione(const AppContext &context, const QString &archivePath, const QString &year,
                            QWidget *parent = nullptr);

    // What opening a line does with its record number.
    void setHandOver(std::function<void(qint64 record)> handOver) { m_handOver = std::move(handOver); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext m_context;
    QString m_archivePath;
    ResultPanel *m_results;
    std::function<void(qint64)> m_handOver;
};
