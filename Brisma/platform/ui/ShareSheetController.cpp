/*
 * Shows a bottom sheet with a preview, a card of actions and a cancel card, then carries out what
 * was chosen. viewDidLoad builds the cards, and layoutCards places them by hand on load, on resize
 * and at each step of the slide. A row's click leads to perform, while Escape or a press that
 * reaches the sheet itself leads to cancel; both set m_chosen, so only the first choice counts.
 * The outcome follows as the dismissal's completion, or at once when nothing presents the sheet,
 * and works on copies of the request and handler rather than on the sheet.
 */
#include "platform/ui/ShareSheetController.h"

#include "platform/AlertPresenter.h"
#include "platform/PlatformServices.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RoundedPanel.h"
#include "platform/ui/ShareItemWriter.h"
#include "platform/ui/ToolkitColors.h"
#include "platform/ui/ToolkitIcons.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// These strings identify the actions everywhere: in the request's exclusions, on the buttons and
// in the completion handler.
const QString ShareSheetController::copyToPasteboard = QStringLiteral("copyToPasteboard");
const QString ShareSheetController::saveToFile = QStringLiteral("saveToFile");
const QString ShareSheetController::openInDefaultApp = QStringLiteral("openInDefaultApp");

namespace {

constexpr int margin = 8;
constexpr int cornerRadius = 14;
constexpr int rowHeight = 52;
constexpr int thumbnailSide = 56;

QLabel *label(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    // Shared text may contain tags; as plain text they are shown literally instead of being
    // formatted.
    result->setTextFormat(Qt::PlainText);
    QFont font = result->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    result->setFont(font);
    // A style sheet rather than the palette: labels inside styled buttons take the button's sheet.
    result->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return result;
}

QPixmap roundedThumbnail(const QImage &image, int side, qreal ratio)
{
    // Sized in device pixels while the painter works in logical ones: a side of 56 at a ratio of 2
    // makes 112 × 112 pixels.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), 8, 8);
    painter.setClipPath(clip);
    // Expanding makes the shorter side fill the square, and source then takes the middle. For a
    // target of 112, a picture of 400 × 200 becomes 224 × 112 and is read from x = 56.
    const QImage scaled
        = image.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRectF source((scaled.width() - side * ratio) / 2.0, (scaled.height() - side * ratio) / 2.0,
        side * ratio, side * ratio);
    painter.drawImage(QRectF(0, 0, side, side), scaled, source);
    return pixmap;
}

void showFailure(const QString &title, const QString &message)
{
    PlatformServices::alerts().present(
        {title, message, {{QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
}

} // namespace

ShareSheetController::ShareSheetController(const ShareRequest &request, QWidget *keeper)
    : ViewController(keeper)
    , m_request(request)
{
    setObjectName(QStringLiteral("shareSheet"));
    setAccessibleName(QStringLiteral("Share"));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    // The sheet must be able to hold the focus for Escape to reach keyPressEvent; its buttons
    // refuse focus so that they don't take it away.
    setFocusPolicy(Qt::StrongFocus);
}

QStringList ShareSheetController::availableActivityTypes() const
{
    QStringList types;
    // The order here is fixed and must match the rows in viewDidLoad, which takes the last entry
    // for the bottom row.
    for (const QString &type : {copyToPasteboard, saveToFile, openInDefaultApp}) {
        if (!m_request.excludedActivityTypes.contains(type))
            types.append(type);
    }
    return types;
}

QWidget *ShareSheetController::makeHeader()
{
    const auto &colors = ToolkitColors::current();
    auto *header = new RoundedPanel(colors.elevatedSurface, cornerRadius, this);
    header->setObjectName(QStringLiteral("shareHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);

    const bool hasImage = m_request.image && !m_request.image->isNull();
    const bool hasText = m_request.text && !m_request.text->trimmed().isEmpty();
    if (hasImage) {
        auto *thumbnail = new QLabel(header);
        thumbnail->setObjectName(QStringLiteral("shareThumbnail"));
        thumbnail->setFixedSize(thumbnailSide, thumbnailSide);
        thumbnail->setPixmap(roundedThumbnail(*m_request.image, thumbnailSide, devicePixelRatioF()));
        row->addWidget(thumbnail);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString heading;
    QString detail;
    if (hasText) {
        // Trimmed before the first line is taken, so leading blank lines don't produce an empty
        // heading.
        heading = m_request.text->trimmed().section(QLatin1Char('\n'), 0, 0);
        detail = hasImage ? QStringLiteral("Picture and text") : QStringLiteral("Text");
    } else if (hasImage) {
        heading = QStringLiteral("Picture");
        detail = QStringLiteral("PNG image \u00b7 %1 \u00d7 %2")
                     .arg(m_request.image->width())
                     .arg(m_request.image->height());
    } else {
        heading = QStringLiteral("Nothing to share");
    }
    auto *headingLabel = label(heading, 15, QFont::DemiBold, colors.textPrimary, header);
    headingLabel->setObjectName(QStringLiteral("shareHeading"));
    // Measured with the label's own font, which is why the label is made with the full heading
    // first and shortened afterwards.
    const QFontMetrics metrics(headingLabel->font());
    headingLabel->setText(metrics.elidedText(heading, Qt::ElideRight, 260));
    texts->addWidget(headingLabel);
    if (!detail.isEmpty())
        texts->addWidget(label(detail, 13, QFont::Normal, colors.textSecondary, header));
    row->addLayout(texts, 1);
    return header;
}

void ShareSheetController::viewDidLoad()
{
    const auto &colors = ToolkitColors::current();
    // The cast holds because makeHeader creates a RoundedPanel; a header of another type would
    // break it.
    m_header = static_cast<RoundedPanel *>(makeHeader());

    m_actions = new RoundedPanel(colors.elevatedSurface, cornerRadius, this);
    m_actions->setObjectName(QStringLiteral("shareActions"));
    auto *column = new QVBoxLayout(m_actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    struct Row
    {
        QString type;
        QString title;
        ToolkitIcons::Glyph glyph;
    };
    const bool hasImage = m_request.image && !m_request.image->isNull();
    const QList<Row> rows {
        {copyToPasteboard, hasImage ? QStringLiteral("Copy") : QStringLiteral("Copy Text"),
            ToolkitIcons::Glyph::Copy},
        {saveToFile, QStringLiteral("Save to File\u2026"), ToolkitIcons::Glyph::SaveToFile},
        {openInDefaultApp, QStringLiteral("Open in Default App"), ToolkitIcons::Glyph::OpenExternally},
    };
    const QStringList offered = availableActivityTypes();
    int shown = 0;
    for (const Row &row : rows) {
        if (!offered.contains(row.type))
            continue;
        // The line goes above every row but the first, so an excluded action leaves no stray or
        // double line.
        if (shown > 0) {
            auto *line = new QWidget(m_actions);
            line->setAttribute(Qt::WA_StyledBackground);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; margin-left: 16px;")
                                    .arg(colors.separator.name(QColor::HexArgb)));
            column->addWidget(line);
        }
        auto *button = new QPushButton(m_actions);
        button->setObjectName(QStringLiteral("shareActivity"));
        button->setAccessibleName(row.title);
        button->setProperty("activityType", row.type);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(rowHeight);
        const bool first = shown == 0;
        // last() is never called on an empty list, since a row gets this far only if it is
        // offered. A single row is both first and last and has all four corners rounded.
        const bool last = row.type == offered.last();
        // The radius repeats cornerRadius so that the pressed colour stays inside the card's
        // rounded corners; change the two together.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; %1 %2 }"
                           "QPushButton:pressed { background: %3; }")
                .arg(first ? QStringLiteral("border-top-left-radius: 14px; border-top-right-radius: 14px;")
                           : QString(),
                    last
                        ? QStringLiteral("border-bottom-left-radius: 14px; border-bottom-right-radius: 14px;")
                        : QString(),
                    colors.pressedSurface.name(QColor::HexArgb)));
        auto *inside = new QHBoxLayout(button);
        inside->setContentsMargins(16, 0, 16, 0);
        auto *title = label(row.title, 17, QFont::Normal, colors.textPrimary, button);
        // The title and icon let the mouse through, so the whole row acts as one button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *icon = new QLabel(button);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setPixmap(ToolkitIcons::icon(row.glyph, colors.textPrimary).pixmap(22, 22));
        inside->addWidget(title, 1);
        inside->addWidget(icon);
        // The type is captured by value because the list of rows ends with this method.
        connect(button, &QPushButton::clicked, this, [this, type = row.type] { perform(type); });
        column->addWidget(button);
        m_rows.append({row.type, button});
        ++shown;
    }
    // With nothing offered the card is hidden, and layoutCards then leaves out both its height and
    // its gap.
    m_actions->setVisible(shown > 0);

    m_cancelCard = new RoundedPanel(colors.elevatedSurface, cornerRadius, this);
    auto *cancelColumn = new QVBoxLayout(m_cancelCard);
    cancelColumn->setContentsMargins(0, 0, 0, 0);
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), m_cancelCard);
    cancelButton->setObjectName(QStringLiteral("shareCancel"));
    cancelButton->setCursor(Qt::PointingHandCursor);
    cancelButton->setFocusPolicy(Qt::NoFocus);
    // layoutCards uses the same 57 for this card's height, so the two must change together.
    cancelButton->setFixedHeight(57);
    cancelButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 14px;"
                       " color: %1; font-size: 20px; font-weight: 600; }"
                       "QPushButton:pressed { background: %2; }")
            .arg(colors.accent.name(), colors.pressedSurface.name(QColor::HexArgb)));
    connect(cancelButton, &QPushButton::clicked, this, &ShareSheetController::cancel);
    cancelColumn->addWidget(cancelButton);
    m_cancelButton = cancelButton;
    layoutCards();
}

void ShareSheetController::viewWillAppear(bool animated)
{
    // The cards rise from the bottom edge while the dimming fades in.
    m_slide = 1.0;
    // Placed below the edge before the animation starts, so the cards don't flash at their final
    // position.
    layoutCards(m_slide);
    // Progress runs from 0 to 1 and the slide from 1 to 0; without animation the duration is 0.
    ViewAnimation::animate(this, animated ? ViewAnimation::defaultDuration : 0.0, [this](double p) {
        m_slide = 1.0 - p;
        layoutCards(m_slide);
    });
}

// slide is 0 at rest and 1 fully below the edge. In a sheet 800 high with actions of 158 and a
// header of 80, total is 65 + 166 + 88 = 319 and the offset at 1 is 327. The cards are stacked
// upwards from the bottom, which puts the header's top at 808, just out of view, and at 481 when
// at rest.
void ShareSheetController::layoutCards(double slide)
{
    // A resize can come before viewDidLoad has made the cards. This one is made last, so once it
    // exists the others do too.
    if (!m_cancelCard)
        return;
    const int cardWidth = std::max(0, width() - 2 * margin);
    int total = 57 + margin;
    // isHidden rather than isVisible: until the sheet itself is shown, its children are not
    // visible even if they are meant to be.
    const int actionsHeight = !m_actions->isHidden() ? m_actions->heightForWidth(cardWidth) : 0;
    const int headerHeight = m_header->heightForWidth(cardWidth);
    total += actionsHeight + (actionsHeight ? margin : 0) + headerHeight + margin;
    const int offset = static_cast<int>(slide * (total + margin));
    int bottom = height() - margin + offset;
    m_cancelCard->setGeometry(margin, bottom - 57, cardWidth, 57);
    bottom -= 57 + margin;
    if (actionsHeight) {
        m_actions->setGeometry(margin, bottom - actionsHeight, cardWidth, actionsHeight);
        bottom -= actionsHeight + margin;
    }
    m_header->setGeometry(margin, bottom - headerHeight, cardWidth, headerHeight);
}

void ShareSheetController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // The current slide is reused, so a resize during the animation doesn't make the cards jump.
    layoutCards(m_slide);
}

void ShareSheetController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToolkitColors::current().dimming);
}

void ShareSheetController::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from going on to a parent widget.
    event->accept();
    cancel();
}

void ShareSheetController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    ViewController::keyPressEvent(event);
}

QAbstractButton *ShareSheetController::buttonForActivity(const QString &activityType) const
{
    for (const auto &row : m_rows) {
        if (row.first == activityType)
            return row.second;
    }
    // Reached for an excluded or unknown type, and for any type before viewDidLoad has filled the
    // rows.
    return nullptr;
}

void ShareSheetController::cancel()
{
    // A second press, or Escape after a choice, must not call the completion handler again.
    if (m_chosen)
        return;
    m_chosen = true;
    // Copied so that the callback doesn't need the sheet, which may be gone when the dismissal
    // ends.
    const auto completion = m_completion;
    auto done = [completion] {
        // A cancelled sheet reports an empty type and false.
        if (completion)
            completion(QString(), false);
    };
    if (presentingViewController())
        dismiss(true, done);
    else
        done();
}

bool ShareSheetController::perform(const QString &activityType)
{
    // The exclusions are checked here as well, so a call from code can't start an action that has
    // no row. The true returned below means only that the action was accepted; whether it worked
    // is told to the completion handler.
    if (m_chosen || !availableActivityTypes().contains(activityType))
        return false;
    m_chosen = true;
    const ShareRequest request = m_request;
    const auto completion = m_completion;
    // Captures copies and not the sheet, so carryOut can run after the sheet has been dismissed.
    auto carry = [activityType, request, completion] { carryOut(activityType, request, completion); };
    if (presentingViewController())
        dismiss(true, carry);
    else
        carry();
    return true;
}

void ShareSheetController::carryOut(
    const QString &activityType, const ShareRequest &request, CompletionHandler completion)
{
    const auto finish = [completion, activityType](bool completed) {
        if (completion)
            completion(activityType, completed);
    };
    const bool hasImage = request.image && !request.image->isNull();
    // The application object serves as context because it outlives the sheet, while the answers to
    // the file and open requests may come later.
    QObject *context = QCoreApplication::instance();

    if (activityType == copyToPasteboard) {
        // A null picture is passed as no picture; the text goes along in either case, so a request
        // with both offers both to the pasteboard.
        UiServices::pasteboard().setItems(hasImage ? request.image : std::nullopt, request.text);
        finish(true);
        return;
    }
    if (activityType == saveToFile) {
        const QString filter = hasImage ? QStringLiteral("PNG image (*.png);;JPEG image (*.jpg *.jpeg)")
                                        : QStringLiteral("Text (*.txt)");
        UiServices::fileChooser().chooseFileToSave(Window::keyWindow(), QStringLiteral("Save"),
            ShareItemWriter::suggestedFileName(request, QDateTime::currentDateTime()), filter, context,
            [request, finish](const std::optional<QString> &path) {
                // No path means no file was chosen, so the action ends as not completed and no
                // alert appears.
                if (!path) {
                    finish(false);
                    return;
                }
                // write picks the format from the path's suffix, so the name that comes back
                // decides between PNG and JPEG.
                if (auto error = ShareItemWriter::write(request, *path)) {
                    showFailure(QStringLiteral("Could Not Save"), *error);
                    finish(false);
                    return;
                }
                finish(true);
            });
        return;
    }
    if (activityType == openInDefaultApp) {
        // The milliseconds keep two items opened within the same second from sharing a file.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        const QString path
            = QDir(ShareItemWriter::handOffFolder())
                  .filePath(QStringLiteral("Tolvane.Ai %1.%2")
                                .arg(stamp, hasImage ? QStringLiteral("png") : QStringLiteral("txt")));
        // Only the picture goes to the other application when there are both.
        ShareRequest handed = request;
        // Cleared in the copy so that write doesn't put a text file beside the picture.
        if (hasImage)
            handed.text.reset();
        if (auto error = ShareItemWriter::write(handed, path)) {
            showFailure(QStringLiteral("Could Not Open"), *error);
            finish(false);
            return;
        }
        // The file has been committed by now, so the other application finds it whole. Completion
        // is reported only once the opener has answered.
        UiServices::urlOpener().open(QUrl::fromLocalFile(path), context, [finish](bool opened) {
            if (!opened)
                showFailure(QStringLiteral("Could Not Open"),
                    QStringLiteral("No application is available to open this item."));
            finish(opened);
        });
    }
}
