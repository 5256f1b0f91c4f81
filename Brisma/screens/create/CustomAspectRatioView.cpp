/*
 * Runs a modal sheet on which two sliders set a width and a height. present() creates it over a
 * screen and passes the opening size to the sliders, which from then on hold the chosen size:
 * labels, preview and reports are read back from them. The sheet's place follows from one number,
 * its distance from the lower edge, which the opening and closing animations change and
 * layoutSheet() applies. Sizes are reported while the sliders move, so closing only slides the
 * sheet away and deletes it.
 */
#include "screens/create/CustomAspectRatioView.h"

#include "platform/MainQueue.h"
#include "platform/ui/HapticFeedback.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/create/FrostedContainerView.h"
#include "screens/create/SliderTickMarks.h"
#include "screens/create/TrackSlider.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/NamedImage.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double tintFadeInSeconds = 0.1;
constexpr double slideInSeconds = 0.3;
// The slide waits this long, so the sheet comes to rest 0.05 + 0.3 = 0.35 seconds after slideIn()
// is called.
constexpr double slideInDelay = 0.05;
constexpr double tintFadeOutSeconds = 0.1;
constexpr double slideOutSeconds = 0.2;
constexpr double previewSeconds = 0.2;
constexpr double tickMarksDelay = 0.1;
// Shared by the card and the hole cut into the tint; with two different values the corners would
// not line up.
constexpr double sheetCornerRadius = 15.0;
constexpr int tickY = 14;
constexpr int sliderHeight = 32; // the track's centre sits on the tick marks' middle

// The dimmed screen behind the sheet. Once the sheet rests, the tint is cut around it so that the
// sheet's frost shows the screen itself rather than the dimmed one.
class TintView : public QWidget
{
public:
    explicit TintView(QWidget *parent)
        : QWidget(parent)
    {
    }

    void cutAround(const QRectF &hole, double radius)
    {
        m_hole = hole;
        m_radius = radius;
        update();
    }
    QRectF hole() const { return m_hole; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainterPath shape;
        // With odd-even filling, a point inside both the outer rectangle and the hole counts twice
        // and stays unpainted. An empty hole adds no second shape, so the whole view is dimmed.
        shape.setFillRule(Qt::OddEvenFill);
        shape.addRect(QRectF(rect()));
        if (!m_hole.isEmpty())
            shape.addRoundedRect(m_hole, m_radius, m_radius);
        QColor dim = AppColor::color(AppColor::appBackground, this);
        dim.setAlphaF(0.6f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, dim);
    }

private:
    QRectF m_hole;
    double m_radius = 0.0;
};

// The proportion preview: a rounded outline filled with a hint of the accent colour.
class AspectPreview : public QWidget
{
public:
    explicit AspectPreview(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor blue = AppColor::color(AppColor::appBlueColor, this);
        QColor fill = blue;
        fill.setAlphaF(0.18f);
        painter.setPen(QPen(blue, 2.0));
        painter.setBrush(fill);
        // The pen is 2 wide and centred on the outline, so the outline is moved in by 1 to keep
        // the stroke inside the widget. At a width of 100 it runs from 1 to 99 and the stroke
        // covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

QLabel *makeLabel(
    const QString &objectName, const QString &text, int pixelSize, QFont::Weight weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

TrackSlider *makeSlider(const QString &objectName, QWidget *parent)
{
    auto *slider = new TrackSlider(parent);
    slider->setObjectName(objectName);
    // A slider's value is a step index, not pixels; pixels() and step() convert between the two.
    slider->setRange(0, CustomAspectRatioView::stepCount);
    slider->setFixedHeight(sliderHeight);
    return slider;
}

// Changes a copy of the label's own palette, so its other colour roles are kept. WindowText is the
// role a QLabel draws its text in.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// Gives the largest rectangle of the given proportions that fits the bounds, centred in them. For
// 1024 × 512 in 300 × 200 at the origin the width is the limit: the result is 300 × 150 at (0,
// 25). If either size is empty, the result is an empty rectangle at the centre.
QRectF CustomAspectRatioView::aspectFitRect(const QSizeF &aspect, const QRectF &bounds)
{
    // QSizeF() is the invalid size (-1 × -1): an empty preview must be 0 × 0, not a negative frame.
    if (aspect.isEmpty() || bounds.isEmpty())
        return QRectF(bounds.center(), QSizeF(0, 0));
    const QSizeF fitted = aspect.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(
        QPointF(bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2), fitted);
}

// Returns null without a screen. Otherwise the screen owns the sheet as its child, and the sheet
// deletes itself once it has slid out, so the returned pointer must not be used after closing.
CustomAspectRatioView *CustomAspectRatioView::present(
    QWidget *screen, CustomAspectRatioDelegate *delegate, const QSizeF &currentSize)
{
    if (!screen)
        return nullptr;
    auto *sheet = new CustomAspectRatioView(screen);
    sheet->delegate.reset(delegate);
    sheet->setGeometry(screen->rect());
    sheet->setLastAspectSize(currentSize);
    sheet->show();
    sheet->raise();
    // Without the focus, Escape and Return would not reach keyPressEvent().
    sheet->setFocus();
    sheet->slideIn();
    // The marks are computed from the sliders' track rectangles, so they wait until the sliders
    // have been laid out.
    MainQueue::shared().asyncAfter(tickMarksDelay, sheet, [sheet] { sheet->placeTickMarks(); });
    return sheet;
}

CustomAspectRatioView::CustomAspectRatioView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomAspectRatioView"));
    setFocusPolicy(Qt::StrongFocus);
    // Taps on the dimmed screen stay here: the screen below is not usable while the sheet is up.
    setAttribute(Qt::WA_NoMousePropagation);
    // Created before the sheet, so it lies below it among the siblings.
    tintBackgroundView = new TintView(this);
    tintBackgroundView->setObjectName(QStringLiteral("tintBackgroundView"));
    buildSheet();
    // The sheet is not in a layout of the screen; eventFilter() makes it follow the screen's size.
    if (parent)
        parent->installEventFilter(this);
    applyLook();
}

void CustomAspectRatioView::buildSheet()
{
    auto *sheet = new FrostedContainerView(this, sheetCornerRadius);
    blurBgContainerView = sheet;
    blurBgContainerView->setObjectName(QStringLiteral("blurBgContainerView"));
    auto *layout = new QVBoxLayout(blurBgContainerView);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(12);

    titleLabel = makeLabel(QStringLiteral("titleLabel"), QStringLiteral("Custom size"), 20, QFont::DemiBold,
        blurBgContainerView);
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);

    aspectSizeContainerView = new QWidget(blurBgContainerView);
    aspectSizeContainerView->setObjectName(QStringLiteral("aspectSizeContainerView"));
    aspectSizeContainerView->setMinimumHeight(200);
    aspectSizeContainerView->installEventFilter(this);
    // No layout manages the preview: placePreview() sets its frame by hand, which lets it be
    // animated. The size label is its child and moves along with it.
    aspectSizeView = new AspectPreview(aspectSizeContainerView);
    aspectSizeView->setObjectName(QStringLiteral("aspectSizeView"));
    aspectSizeLabel
        = makeLabel(QStringLiteral("aspectSizeLabel"), QString(), 17, QFont::DemiBold, aspectSizeView);
    aspectSizeLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(aspectSizeContainerView, 1);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    widthTitleLabel = makeLabel(
        QStringLiteral("widthTitleLabel"), QStringLiteral("Width"), 15, QFont::Medium, blurBgContainerView);
    widthValueLabel
        = makeLabel(QStringLiteral("widthValueLabel"), QString(), 15, QFont::DemiBold, blurBgContainerView);
    widthValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    widthValueSlider = makeSlider(QStringLiteral("widthValueSlider"), blurBgContainerView);
    heightTitleLabel = makeLabel(
        QStringLiteral("heightTitleLabel"), QStringLiteral("Height"), 15, QFont::Medium, blurBgContainerView);
    heightValueLabel
        = makeLabel(QStringLiteral("heightValueLabel"), QString(), 15, QFont::DemiBold, blurBgContainerView);
    heightValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heightValueSlider = makeSlider(QStringLiteral("heightValueSlider"), blurBgContainerView);
    grid->addWidget(widthTitleLabel, 0, 0);
    grid->addWidget(widthValueLabel, 0, 1);
    grid->addWidget(widthValueSlider, 1, 0, 1, 2);
    // An empty row that separates the width controls from the height controls.
    grid->setRowMinimumHeight(2, 10);
    grid->addWidget(heightTitleLabel, 3, 0);
    grid->addWidget(heightValueLabel, 3, 1);
    grid->addWidget(heightValueSlider, 4, 0, 1, 2);
    layout->addLayout(grid);
    layout->addSpacing(6);

    doneButton = new QPushButton(QStringLiteral("Done"), blurBgContainerView);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setFixedHeight(50);
    doneButton->setCursor(Qt::PointingHandCursor);
    doneButton->setDefault(true);
    layout->addWidget(doneButton);

    connect(widthValueSlider, &TrackSlider::valueChanged, this,
        [this](double value) { sliderValueChanged(widthValueSlider, value); });
    connect(heightValueSlider, &TrackSlider::valueChanged, this,
        [this](double value) { sliderValueChanged(heightValueSlider, value); });
    connect(doneButton, &QPushButton::clicked, this, [this] { doneButtonAction(); });
}

// Rounds through the step index, so the result is a size the sliders can stand for, even if the
// size passed in lay between two steps.
QSize CustomAspectRatioView::currentSize() const
{
    return QSize(pixels(SliderStepper::step(widthValueSlider->value())),
        pixels(SliderStepper::step(heightValueSlider->value())));
}

// The sliders are set first because the labels and the preview read the size back from them. The
// size as given stays in lastAspectSize.
void CustomAspectRatioView::setLastAspectSize(const QSizeF &size)
{
    lastAspectSize = size;
    widthValueSlider->setValue(step(size.width()));
    heightValueSlider->setValue(step(size.height()));
    showLabels();
    placePreview(false);
}

void CustomAspectRatioView::showLabels()
{
    const QSize size = currentSize();
    widthValueLabel->setText(QString::number(size.width()));
    heightValueLabel->setText(QString::number(size.height()));
    aspectSizeLabel->setText(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

// Moves the preview to the frame that fits the current size. An animated move starts from the
// frame on screen, so a new step during a running animation carries on from where the preview is.
void CustomAspectRatioView::placePreview(bool animated)
{
    // Two animations running at once would both set the frame and make the preview jump between
    // them.
    if (m_previewAnimation)
        m_previewAnimation->stop();
    const QRectF target = aspectFitRect(QSizeF(currentSize()), QRectF(aspectSizeContainerView->rect()));
    const QRectF start = QRectF(aspectSizeView->geometry());
    // The label takes the preview's rect(), which starts at (0, 0), because it is placed in the
    // preview's own coordinates.
    auto apply = [this](const QRectF &frame) {
        aspectSizeView->setGeometry(frame.toRect());
        aspectSizeLabel->setGeometry(aspectSizeView->rect());
    };
    // An empty preview has no frame to grow from, so it goes straight to its target.
    if (!animated || start.isEmpty()) {
        apply(target);
        return;
    }
    // Position and size are blended by the same progress: a left edge going from 0 to 50 is at 25
    // when progress is 0.5. The frames are captured by value because the animation outlives this
    // call.
    m_previewAnimation
        = ViewAnimation::animate(this, previewSeconds, [apply, start, target](double progress) {
              apply(QRectF(start.topLeft() + (target.topLeft() - start.topLeft()) * progress,
                  start.size() + (target.size() - start.size()) * progress));
          });
}

// Called for each movement of a slider, but the haptic tap, the redraw and the report follow only
// when the stepper accepts a new step. Each slider has its own stepper, so moving one does not
// disturb what the other remembers.
void CustomAspectRatioView::sliderValueChanged(TrackSlider *slider, double value)
{
    SliderStepper &stepper = slider == widthValueSlider ? m_widthStepper : m_heightStepper;
    const int step = SliderStepper::step(value);
    // Puts the slider on the whole step before currentSize() is read further down.
    slider->setValue(step);
    if (!stepper.take(value))
        return;
    UiServices::haptics().impactOccurred(HapticFeedback::ImpactStyle::Light);
    const QSize size = currentSize();
    placePreview(true);
    showLabels();
    if (auto *receiver = delegate.get())
        receiver->didChangeCustomAspectSize(QSizeF(size));
}

void CustomAspectRatioView::placeTickMarks()
{
    const QImage selected = NamedImage::named(QStringLiteral("selectedSider"));
    const QImage unselected = NamedImage::named(QStringLiteral("unSelectSider"));
    for (TrackSlider *slider : {widthValueSlider, heightValueSlider}) {
        slider->setMinimumTrackImage(selected);
        slider->setMaximumTrackImage(unselected);
        const QRectF track = slider->trackRect();
        QList<QPointF> origins;
        // Starts at 1, so the left end gets no mark and the last one falls on the right end. With
        // 4 steps on a track 200 wide the centres are 50, 100, 150 and 200 from its left; half a
        // mark's side is then taken off to get the origin.
        for (int index = 1; index <= stepCount; ++index) {
            const double x = track.left() + track.width() * index / stepCount;
            origins.append(QPointF(x - SliderTickMarks::markSide / 2.0, tickY));
        }
        SliderTickMarks::place(slider, origins);
    }
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

QRect CustomAspectRatioView::sheetRect() const
{
    // A view narrower than its two margins gives a width of 0, not a negative one.
    const int width = std::max(0, this->width() - 2 * sheetMargin);
    // The constraint counts upwards from the view's lower edge: at a height of 800, a value of 20
    // puts the sheet's bottom at 780, and a negative value puts it below the edge.
    const int bottom = height() - int(std::lround(blurViewBottomConstraint));
    return QRect(sheetMargin, bottom - sheetHeight, width, sheetHeight);
}

void CustomAspectRatioView::layoutSheet()
{
    tintBackgroundView->setGeometry(rect());
    blurBgContainerView->setGeometry(sheetRect());
}

// Fades the tint in and raises the sheet. The slide is kept in m_sheetAnimation so that closing
// can stop it halfway.
void CustomAspectRatioView::slideIn()
{
    ViewAlpha::setAlpha(tintBackgroundView, 0.0);
    ViewAnimation::animate(tintBackgroundView, tintFadeInSeconds,
        [this](double progress) { ViewAlpha::setAlpha(tintBackgroundView, progress); });
    const double from = blurViewBottomConstraint;
    m_sheetAnimation = ViewAnimation::animate(
        this, slideInSeconds,
        [this, from](double progress) {
            blurViewBottomConstraint = from + (shownBottom - from) * progress;
            layoutSheet();
        },
        [this] {
            // The hole is cut only at the end because it stays where it is put: cut earlier, it
            // would not match the moving sheet.
            static_cast<TintView *>(tintBackgroundView)
                ->cutAround(QRectF(blurBgContainerView->geometry()), sheetCornerRadius);
        },
        QEasingCurve::OutCubic, slideInDelay);
}

void CustomAspectRatioView::doneButtonAction()
{
    // The button and the keys still work while the sheet slides out; a second call would start
    // another set of closing animations.
    if (m_closing)
        return;
    m_closing = true;
    // A slide-in still running would go on writing the same constraint as the slide-out below.
    if (m_sheetAnimation)
        m_sheetAnimation->stop();
    // The sheet is about to leave the hole, which would otherwise stay behind as an undimmed
    // patch.
    static_cast<TintView *>(tintBackgroundView)->cutAround(QRectF(), 0.0);
    ViewAnimation::animate(tintBackgroundView, tintFadeOutSeconds,
        [this](double progress) { ViewAlpha::setAlpha(tintBackgroundView, 1.0 - progress); });
    const double from = blurViewBottomConstraint;
    ViewAnimation::animate(
        this, slideOutSeconds,
        [this, from](double progress) {
            blurViewBottomConstraint = from + (hiddenBottom - from) * progress;
            layoutSheet();
        },
        [this] {
            // Hidden at once, but deleted later from the event loop, because this runs inside a
            // callback of an animation that belongs to the sheet.
            hide();
            deleteLater();
        },
        QEasingCurve::InCubic);
}

void CustomAspectRatioView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSheet();
    placePreview(false);
    auto *tint = static_cast<TintView *>(tintBackgroundView);
    // A hole exists only while the sheet is at rest, so a resize during either slide does not cut
    // one.
    if (!tint->hole().isEmpty())
        tint->cutAround(QRectF(blurBgContainerView->geometry()), sheetCornerRadius);
}

bool CustomAspectRatioView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The preview's area gets its size from the sheet's own layout, which can come after
    // resizeEvent(), so the preview is fitted again here.
    if (watched == aspectSizeContainerView && event->type() == QEvent::Resize)
        placePreview(false);
    return QWidget::eventFilter(watched, event);
}

// Escape closes just as Return does: the sizes have already been reported, and there is nothing to
// take back. Other keys go to the base class.
void CustomAspectRatioView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        doneButtonAction();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CustomAspectRatioView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // applyLook() recolours only child widgets, so it does not bring this event back to the sheet
    // itself.
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void CustomAspectRatioView::applyLook()
{
    // Nothing blurs what lies below, so the card is filled: the panel's rows must not show
    // through the sliders.
    static_cast<FrostedContainerView *>(blurBgContainerView)
        ->setBackgroundColor(AppColor::color(AppColor::bottomViewBgColor, this));
    setTextColour(titleLabel, AppColor::color(AppColor::appTextWhiteColor, this));
    for (QLabel *label : {widthTitleLabel, heightTitleLabel})
        setTextColour(label, AppColor::color(AppColor::appTextWhiteColor, this));
    for (QLabel *label : {widthValueLabel, heightValueLabel, aspectSizeLabel})
        setTextColour(label, AppColor::color(AppColor::appTextLightGray, this));
    // The button swaps the usual roles, with the text colour as its face and the background colour
    // as its text, so the two keep their contrast when the theme changes.
    const QColor face = AppColor::color(AppColor::appTextWhiteColor, this);
    const QColor text = AppColor::color(AppColor::appBackground, this);
    doneButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 25px;"
                       " font-size: 17px; font-weight: 600; }"
                       "QPushButton:pressed { background: %3; }")
            .arg(face.name(), text.name(), face.darker(120).name()));
}
