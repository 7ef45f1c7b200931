#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPainter;

// The four check windows look alike: a banner with an emblem and a title, a
// prompt, the field on a blue strip with Controlla beside it, and Chiudi.
// Each window gives its look and its check.
class CheckDialog : public QDialog
{
    Q_OBJECT

public:
    // Puts the text to check in the field, as the payer card hands it over.
    void preset(const QString &text);

protected:
    enum class Tidy {
        None,
        OnEveryChange, // trimmed and in capitals whatever sets the text
        OnTyping,      // only what the user types
    };
    struct Look
    {
        const char *objectName;
        QString caption;
        int width;
        int height;
        int panelWidth;
        QColor gradientTop;
        int bannerWidth; // also of the prompt and the strip
        int bannerHeight;
        QString title;
        int titleLeft;
        std::function<void(QPainter &painter, int height)> emblem;
        QString prompt;
        const char *field;
        int fieldWidth;
        int maxLength;
        bool digitsOnly;
        Tidy tidy;
        int controllaWidth;
    };

    CheckDialog(const Look &look, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    // Controlla: shows the verdict; closes the window once there is one.
    virtual void check() = 0;

    void showEvent(QShowEvent *event) override;

private:
    void tidy();

    QLineEdit *m_field;
};
