#include "screens/library/PromptHistoryTableCell.h"

#include "shell/AppColor.h"
#include "shell/AttributedText.h"
#include "shell/Font.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int horizontalPadding = 20;
constexpr int verticalPadding = 14;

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
    return promptTextLabel->heightForWidth(textWidth) + 2 * verticalPadding;
}

void PromptHistoryTableCell::changeEvent(QEvent *event)
{
    TableViewCell::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void PromptHistoryTableCell::applyLook()
{
    AttributedText text;
    text.text = m_prompt;
    text.font = Font {FontType::installed(FontName::myRiadRegular), FontSize::standard(StandardSize::h3)}
                    .instance();
    text.colour = AppColor::color(AppColor::appTextWhiteColor, this);
    text.kerning = 0.67;
    text.lineSpacing = 8;
    text.alignment = Qt::AlignLeft;
    text.highlightedRanges = m_matchedWords;
    QColor highlight = AppColor::color(AppColor::appBlueColor, this);
    highlight.setAlphaF(0.35);
    text.highlightBackground = highlight;
    text.applyTo(promptTextLabel);
}
