#pragma once

#include "gui/kit/Forms.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// Edits the three attachment slots of a payer card: a file copied into the
// attachments folder and its description each. The card reads the slots
// back after "Applica e chiudi".
class TfrmAllegaCartella : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAllegaCartella(const AppContext &context, QWidget *parent = nullptr);

    // Caller tag: "clienti" when opened from the payer card.
    QLabel *lblMemory() const { return m_lblMemory; }

    // The card's three file names and three descriptions.
    void preset(const QStringList &files, const QStringList &descriptions);

    // The slots, trimmed, to hand back once the dialog was accepted.
    QStringList files() const;
    QStringList descriptions() const;

private:
    struct Slot
    {
        QLineEdit *txtFile = nullptr;
        QLineEdit *txtDesc = nullptr;
        QPushButton *btnSfoglia = nullptr;
        QPushButton *btnApri = nullptr;
        QWidget *imgCancella = nullptr;
    };

    void buildSlot(int index, QWidget *background, int top);
    void btnSfogliaClick(int index);
    void btnApriClick(int index);
    void imgCancellaClick(int index);
    void btnApplicaClick();

    AppContext m_context;
    QLabel *m_lblMemory;
    std::array<Slot, 3> m_slots;
};
