/*
 * Shows one prompt in a label, cut with an ellipsis so that it wraps into at most maximumLines
 * lines. A width arriving through heightForWidth() or resizeEvent() goes to showFitted(), which
 * cuts the text for that width and remembers it in m_fittedWidth. A new prompt or palette goes
 * through applyLook(), which forgets the remembered width and fits again.
 */
#include "screens/library/PromptHistoryTableCell.h"

#include "shell/theme/AppColor.h"
#include "shell/theme/Font.h"
#include "shell/widgets/AttributedText.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

constexpr int horizontalPadding = 20;
constexpr int verticalPadding = 14;

AttributedText look(const QString &text, const QColor &colour)
{
    AttributedText attributed;
    attributed.text = text;
    attributed.font
        = Font {FontType::installed(FontName::myRiadRegular), FontSize::standard(StandardSize::h3)}
              .instance();
    attributed.colour = colour;
    attributed.kerning = 0.67;
    attributed.lineSpacing = 8;
    attributed.alignment = Qt::AlignLeft;
    return attributed;
}

// Counts lines by laying the text out without drawing it. A line takes in text when its width is
// set, so setLineWidth() has to come before the next createLine(), which turns invalid once the
// text is used up.
int lineCount(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// The longest head of `text` that, with an ellipsis, wraps into `lines` lines at `width`.
QString fittedText(const QString &text, const QFont &font, int width, int lines)
{
    if (lineCount(text, font, width) <= lines)
        return text;
    const QString ellipsis = QStringLiteral("…");
    // Halves the gap between a length taken to fit and one known to be too long. With 10
    // characters of which 6 fit, the middles are 5 (fits), 7 (too long) and 6 (fits), and the gap
    // of 1 ends the search at 6.
    int fits = 0;
    int tooLong = int(text.size());
    while (tooLong - fits > 1) {
        const int middle = (fits + tooLong) / 2;
        if (lineCount(text.left(middle).trimmed() + ellipsis, font, width) <= lines)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.left(fits).trimmed() + ellipsis;
}

} // namespace

PromptHistoryTableCell::PromptHistoryTableCell(QWidget *parent)
    : TableViewCell(parent)
{
    setObjectName(QStringLiteral("PromptHistoryTableCell"));
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    promptTextLabel = new QLabel(this);
    promptTextLabel->setObjectName(QStringLiteral("promptTextLabel"));
    promptTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(promptTextLabel);
    applyLook();
}

void PromptHistoryTableCell::configure(
    const QString &prompt, const QList<QPair<qsizetype, qsizetype>> &matchedWords)
{
    m_prompt = prompt;
    m_matchedWords = matchedWords;
    applyLook();
}

int PromptHistoryTableCell::heightForWidth(int width) const
{
    const int textWidth = qMax(1, width - 2 * horizontalPadding);
    // Has to run before the label is asked for its height, which depends on the cut text. A width
    // of 360 leaves 320 for the text, and 28 of padding is added to the label's height.
    showFitted(textWidth);
    return promptTextLabel->heightForWidth(textWidth) + 2 * verticalPadding;
}

void PromptHistoryTableCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    showFitted(qMax(1, width() - 2 * horizontalPadding));
}

// Const because heightForWidth() calls it: it changes the label behind its pointer and the mutable
// m_fittedWidth. Measuring uses the kerned font, since letter spacing affects where lines break.
void PromptHistoryTableCell::showFitted(int textWidth) const
{
    if (textWidth == m_fittedWidth)
        return;
    m_fittedWidth = textWidth;
    const AttributedText whole = styled(m_prompt);
    styled(fittedText(m_prompt, whole.kernedFont(), textWidth, maximumLines)).applyTo(promptTextLabel);
}

AttributedText PromptHistoryTableCell::styled(const QString &text) const
{
    AttributedText attributed = look(text, AppColor::color(AppColor::appTextWhiteColor, this));
    // A cut prompt keeps the matches that still stand in it.
    for (const auto &[start, length] : m_matchedWords) {
        if (start + length <= text.size())
            attributed.highlightedRanges.append({start, length});
    }
    QColor highlight = AppColor::color(AppColor::appBlueColor, this);
    highlight.setAlphaF(0.35);
    attributed.highlightBackground = highlight;
    return attributed;
}

void PromptHistoryTableCell::changeEvent(QEvent *event)
{
    TableViewCell::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void PromptHistoryTableCell::applyLook()
{
    // Shown whole until the row knows its width.
    const int width = m_fittedWidth;
    // Without this reset, showFitted() would see the same width and return, leaving the old prompt
    // or colours in the label.
    m_fittedWidth = -1;
    if (width > 0)
        showFitted(width);
    else
        styled(m_prompt).applyTo(promptTextLabel);
}
