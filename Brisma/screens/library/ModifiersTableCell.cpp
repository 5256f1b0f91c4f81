/*
 * A picker row that draws itself from two stored values, a name and a tick. Setting either value,
 * or a palette change, ends in applyLook, which rebuilds the styled text and the mark from them.
 * Recycling only empties the values and leaves the old drawing in place, so configure has to run
 * before the row is shown again.
 */
#include "screens/library/ModifiersTableCell.h"

#include "screens/library/LibraryIcons.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"
#include "shell/widgets/AttributedText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int radioSide = 18;

QFont rowFont()
{
    return Font {FontType::installed(FontName::myRiadRegular), FontSize::standard(StandardSize::h4)}
        .instance();
}

} // namespace

ModifiersTableCell::ModifiersTableCell(QWidget *parent)
    : TableViewCell(parent)
{
    setObjectName(QStringLiteral("ModifiersTableCell"));
    setSelectionStyle(SelectionStyle::None);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(28, 0, 16, 0);
    row->setSpacing(12);
    radioIconImageView = new QLabel(this);
    radioIconImageView->setObjectName(QStringLiteral("radioIconImageView"));
    radioIconImageView->setFixedSize(radioSide, radioSide);
    // Both labels let mouse events through, so a click on the mark or the name lands on the row
    // itself.
    radioIconImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(radioIconImageView);
    row->addWidget(titleLabel, 1);
    applyLook();
}

void ModifiersTableCell::configure(const QString &title, bool ticked)
{
    m_title = title;
    m_ticked = ticked;
    radioIconImageView->show();
    applyLook();
}

void ModifiersTableCell::setTicked(bool ticked)
{
    m_ticked = ticked;
    applyLook();
}

void ModifiersTableCell::prepareForReuse()
{
    m_title.clear();
    m_ticked = false;
}

// applyLook turns theme colours into fixed text colours and pixmaps, which do not follow a palette
// by themselves, so they are made again here.
void ModifiersTableCell::changeEvent(QEvent *event)
{
    TableViewCell::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void ModifiersTableCell::applyLook()
{
    const QColor colour
        = AppColor::color(m_ticked ? AppColor::appBlueColor : AppColor::appTextTitleColor, this);
    AttributedText text;
    text.text = m_title;
    text.font = rowFont();
    text.kerning = 0.58;
    text.colour = colour;
    text.lineBreakMode = AttributedText::LineBreakMode::byTruncatingTail;
    text.applyTo(titleLabel);
    const QColor ring = AppColor::color(AppColor::appTextPlaceholder, this);
    // The filled mark shares the name's colour; the empty ring has the placeholder colour, so it
    // is fainter than the name beside it.
    radioIconImageView->setPixmap(m_ticked
            ? LibraryIcons::pixmap(LibraryIcons::Glyph::radioSelected, colour, radioSide)
            : LibraryIcons::pixmap(LibraryIcons::Glyph::radioNotSelected, ring, radioSide));
}
