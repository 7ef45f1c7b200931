/*
 * Builds the body shared by the check windows from a Look and wires its controls. The constructor
 * lays everything out in a grey panel, deriving each top from the one above, and paints the banner
 * once into a pixmap. Controlla calls the subclass's check(), Chiudi rejects, and tidy() reshapes
 * the field's text when the Look asks for it. preset() loads the text to check, and showEvent puts
 * the focus on the field.
 */
#include "gui/payers/CheckDialog.h"

#include "core/payers/PayerChecks.h"
#include "gui/kit/Artwork.h"
#include "gui/kit/FormKit.h"
#include "gui/kit/WindowFonts.h"
#include "gui/payers/CheckTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// A white band with the window's emblem and title.
Artwork::Painted banner(int width, int height, const QString &title, int titleLeft,
                        const std::function<void(QPainter &, int)> &emblem)
{
    // The canvas is exactly the banner label's size, so the pixmap is shown unscaled.
    Artwork::Painted made{Artwork::canvas(width, height, Qt::white), title, true};
    QPainter p(&made.pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 130, 180), 2));
    // A 2-pixel pen centred on a rectangle inset by 1 keeps the whole border inside the pixmap.
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    // save/restore keeps the emblem's pens and brushes from reaching the title drawn next.
    p.save();
    emblem(p, height);
    p.restore();
    QFont font = p.font();
    font.setPointSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    // The title box runs from titleLeft to 8 pixels short of the right edge, e.g. 100 to 498 in a
    // banner 506 wide.
    Artwork::drawText(p, QRect(titleLeft, 0, width - titleLeft - 8, height), Qt::AlignVCenter | Qt::AlignLeft, title,
                      made.fits);
    return made;
}

} // namespace

// Worked for the card window (568 by 254, panel 539): panel at x 14, 222 high; banner at 16,12
// sized 506 by 73; prompt at 91; strip at 115; field at 26,123; Controlla at 356, ending at 512
// inside the strip's 522; Chiudi at 412,181, ending at 211 within the panel's 222. The accessible
// name takes the title from its second word on, e.g. "carta di credito".
CheckDialog::CheckDialog(const Look &look, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    FormKit::makeFixedDialog(this, look.width, look.height);
    FormKit::centreOnOwner(this, parent);
    FormKit::setGradient(this, look.gradientTop, Qt::white);

    // 16 pixels of the window's gradient show above and below the panel.
    const int panelHeight = look.height - 32;
    auto *panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry((look.width - look.panelWidth) / 2, 16, look.panelWidth, panelHeight);
    FormKit::addBox(panContainer, "shpContainer", QRect(0, 0, look.panelWidth, panelHeight), QColor(235, 235, 235));

    const int inner = look.bannerWidth;
    auto *imgLogo = new QLabel(panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(16, 12, inner, look.bannerHeight);
    Artwork::show(imgLogo, banner(inner, look.bannerHeight, look.title, look.titleLeft, look.emblem));

    // Each top stacks on the one above with a fixed gap, so a taller banner pushes the prompt,
    // strip and buttons down together.
    const int promptTop = 12 + look.bannerHeight + 6;
    auto *lblTitolo = new QLabel(look.prompt, panContainer);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setGeometry(16, promptTop, inner, 20);

    const int stripTop = promptTop + 24;
    QWidget *strip = FormKit::addBox(panContainer, "shpCodFisc", QRect(16, stripTop, inner, 54), Qt::white);
    FormKit::setGradient(strip, QColor(65, 105, 225), Qt::white);

    m_field = new QLineEdit(panContainer);
    m_field->setObjectName(QLatin1String(look.field));
    // Named by what is checked: the title without its "Controllo".
    m_field->setAccessibleName(look.title.section(QLatin1Char(' '), 1));
    m_field->setAccessibleDescription(look.prompt);
    m_field->setGeometry(26, stripTop + 8, look.fieldWidth, 38);
    m_field->setFont(WindowFonts::fixedPitch(20, true));
    m_field->setMaxLength(look.maxLength);
    // look.field + 3 skips the first three characters, so "txtNumero" gives "effNumero"; the
    // field's name must be at least three characters long.
    FormKit::addFocusFrame(m_field, QStringLiteral("eff") + QLatin1String(look.field + 3));
    if (look.digitsOnly)
        FormKit::installDigitFilter(m_field);

    auto *btnControlla = new QPushButton(CheckTexts::kControlla, panContainer);
    FormKit::plainButton(btnControlla);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnControlla->setGeometry(26 + look.fieldWidth + 10, stripTop + 8, look.controllaWidth, 38);
    auto *btnChiudi = new QPushButton(CheckTexts::kChiudi, panContainer);
    FormKit::plainButton(btnChiudi);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setGeometry(16 + inner - 110, stripTop + 66, 110, 30);

    // Chiudi is last in Tab order but left out of the Enter ring, which holds only the field and
    // Controlla.
    setTabOrder(m_field, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    FormKit::installEnterRing({m_field, btnControlla});

    // textChanged also fires on setText, so OnEveryChange tidies a preset text too, while
    // textEdited fires only for user edits; Tidy::None connects neither.
    if (look.tidy == Tidy::OnEveryChange)
        connect(m_field, &QLineEdit::textChanged, this, &CheckDialog::tidy);
    else if (look.tidy == Tidy::OnTyping)
        connect(m_field, &QLineEdit::textEdited, this, &CheckDialog::tidy);
    // The lambda makes the virtual call at click time, so the subclass's check() runs.
    connect(btnControlla, &QPushButton::clicked, this, [this] { check(); });
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void CheckDialog::preset(const QString &text)
{
    // The field takes the card's whole text, longer than a valid one or
    // not: cut to the field's length, a wrong code could pass as right.
    if (text.size() > m_field->maxLength())
        m_field->setMaxLength(int(text.size()));
    // Under Tidy::OnTyping this text is left as handed over, since setText does not emit
    // textEdited.
    m_field->setText(text);
}

void CheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base event runs first; the focus is set on every showing, not only the first.
    m_field->setFocus(Qt::OtherFocusReason);
}

void CheckDialog::tidy()
{
    const FieldEdit edit = TrimmedCapitals(m_field->text(), m_field->cursorPosition());
    // Returning on equal text stops the loop under OnEveryChange, where the setText below emits
    // textChanged and calls tidy() again.
    if (edit.text == m_field->text())
        return;
    m_field->setText(edit.text);
    // Set after setText, which moves the cursor, so the caret stays where TrimmedCapitals placed
    // it.
    m_field->setCursorPosition(edit.cursor);
}
