/*
 * Shows a settings page with one switch for photo access, backed by two callbacks instead of a
 * status of its own. viewDidLoad() builds the widgets and then calls refresh(), which reads the
 * status and sets the switch and the explanation under it. When the user flips the switch, the new
 * status goes to the writer and refresh() reads it back, so the page shows what was really stored.
 */
#include "platform/ui/ApplicationSettingsController.h"

#include "platform/ui/RoundedPanel.h"
#include "platform/ui/ToolkitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

ApplicationSettingsController::ApplicationSettingsController(
    StatusReader read, StatusWriter write, QWidget *keeper)
    : ViewController(keeper)
    , m_read(std::move(read))
    , m_write(std::move(write))
{
    setObjectName(QStringLiteral("applicationSettings"));
    setTitle(QStringLiteral("Tolvane.Ai"));
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

void ApplicationSettingsController::viewDidLoad()
{
    const auto &colors = ToolkitColors::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);

    auto *bar = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Settings"), this);
    heading->setStyleSheet(
        QStringLiteral("color: %1; font-size: 17px; font-weight: 600;").arg(colors.textPrimary.name()));
    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("settingsDone"));
    done->setCursor(Qt::PointingHandCursor);
    done->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: 17px;"
                       " font-weight: 600; padding: 8px 0; }")
            .arg(colors.accent.name()));
    connect(done, &QPushButton::clicked, this, [this] { dismiss(true); });
    m_done = done;
    // Empty space on the left roughly offsets the Done button on the right, which keeps the
    // heading near the middle of the bar.
    bar->addSpacing(60);
    bar->addWidget(heading, 1, Qt::AlignCenter);
    bar->addWidget(done, 0, Qt::AlignRight);
    column->addLayout(bar);

    auto *caption = new QLabel(QStringLiteral("ALLOW TOLVANE.AI TO ACCESS"), this);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; padding-left: 16px;")
                               .arg(colors.textSecondary.name(QColor::HexArgb)));
    column->addWidget(caption);

    auto *card = new RoundedPanel(colors.elevatedSurface, 10, this);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 12, 10);
    auto *label = new QLabel(QStringLiteral("Photos"), card);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 17px;").arg(colors.textPrimary.name()));
    auto *toggle = new QPushButton(card);
    toggle->setObjectName(QStringLiteral("photoAccessSwitch"));
    toggle->setCheckable(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setFixedSize(51, 31);
    // A radius of 15 on a height of 31 makes the ends nearly half circles. The disabled rule
    // stands last, so it wins over the checked one when both apply.
    toggle->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 15px; background: %1; }"
                                         "QPushButton:checked { background: %2; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(colors.pressedSurface.name(), QColor(52, 199, 89).name(),
                                  colors.separator.name(QColor::HexArgb)));
    m_switch = toggle;
    row->addWidget(label, 1);
    row->addWidget(toggle);
    column->addWidget(card);

    // Left without text here; refresh() fills it according to the status.
    m_detail = new QLabel(this);
    m_detail->setWordWrap(true);
    m_detail->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; padding: 0 16px;")
                                .arg(colors.textSecondary.name(QColor::HexArgb)));
    column->addWidget(m_detail);
    column->addStretch(1);

    // The switch can write only Authorized or Denied. Turning it off while the status is Limited
    // stores Denied, and turning it on again stores Authorized, so the limited state is not
    // restored.
    connect(toggle, &QPushButton::toggled, this, [this](bool on) {
        if (m_write)
            m_write(on ? PhotoAuthorizationStatus::Authorized : PhotoAuthorizationStatus::Denied);
        // If the writer is absent or the change did not take, the status read back is still the
        // old one and the switch returns to its former position.
        refresh();
    });
    // Has to come last, since refresh() uses both m_switch and m_detail without checking them.
    refresh();
}

void ApplicationSettingsController::refresh()
{
    // Without a reader the status counts as undetermined: the switch is off but can be used.
    const PhotoAuthorizationStatus status = m_read ? m_read() : PhotoAuthorizationStatus::NotDetermined;
    const bool allowed
        = status == PhotoAuthorizationStatus::Authorized || status == PhotoAuthorizationStatus::Limited;
    // setChecked() would otherwise emit toggled, and the handler would write a status the user did
    // not choose and call refresh() again. Limited, for instance, turns the switch on and would be
    // overwritten with Authorized.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(allowed);
    // A restricted status cannot be changed from here, so the switch is locked; in the other
    // states it stays usable.
    m_switch->setEnabled(status != PhotoAuthorizationStatus::Restricted);
    switch (status) {
    case PhotoAuthorizationStatus::Restricted:
        m_detail->setText(
            QStringLiteral("Access to photos is restricted on this computer and cannot be changed here."));
        break;
    case PhotoAuthorizationStatus::NotDetermined:
        m_detail->setText(QStringLiteral("Tolvane.Ai will ask the first time it needs your photos."));
        break;
    // Authorized, Limited and Denied arrive here, and allowed separates the first two from the
    // last.
    default:
        m_detail->setText(allowed
                ? QStringLiteral("Pictures you save go to the Tolvane.Ai folder in your Pictures folder.")
                : QStringLiteral("Tolvane.Ai cannot save to or pick from your photos."));
        break;
    }
}

void ApplicationSettingsController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The shape reaches 12 pixels below the widget, as far as its corner radius, so the lower
    // rounding is clipped away. At a height of 400 the path ends at 412 and its bottom curves
    // begin at 400, which leaves only the top corners round.
    card.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 12), 12, 12);
    painter.fillPath(card, ToolkitColors::current().surface);
}
