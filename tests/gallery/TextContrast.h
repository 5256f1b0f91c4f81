#pragma once

#include <QAbstractButton>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

// How readable the text of a widget is where it stands: the window is grabbed with the widget's
// text and without it; the pixels that change are the text, and the same pixels without the text
// are what lies behind it. Works for any background (a flat fill, a gradient, a picture, a frost).
class TextContrast
{
public:
    struct Reading
    {
        QString widget; // class, object name and text, to find it again
        double ratio = 0; // text against what is behind it
        double needed = 0; // 4.5, or 3 for large text
        int pixels = 0; // how many pixels the text changed
    };

    // Relative luminance and contrast ratio of two colours, as the web's accessibility rules
    // define them.
    static double luminance(QRgb colour);
    static double ratio(QRgb a, QRgb b);

    // The contrast the text reaches: of all pixels the text changes, the value that a tenth of
    // them reach or beat (the cores of the strokes; the anti-aliased edges are ignored). Zero when
    // the text changes no pixel (covered, clipped away or empty).
    static double textContrast(const QImage &withText, const QImage &withoutText, int *pixels = nullptr);

    // Whether the font counts as large text: 18 pt, or 14 pt bold (24 px, or 18.7 px bold).
    static bool isLargeText(const QWidget *widget);

    // The labels, buttons and text fields of `root` showing text to the user right now.
    static QList<QWidget *> textWidgets(QWidget *root);

    // Reads one widget inside `window`: its text is taken away for a moment (the widget keeps its
    // size, so nothing around it moves) and put back.
    static Reading read(QWidget *window, QWidget *widget);
};

namespace textcontrast_detail {

inline double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toHtml();
    return {};
}

// What the reader sees, for the rich text fields too.
inline QString visibleTextOf(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    return textOf(widget);
}

// Text fields tell their screens about every change; the screens must not hear of this one.
inline void setTextOf(QWidget *widget, const QString &text)
{
    const QSignalBlocker quiet(widget);
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *field = qobject_cast<QLineEdit *>(widget))
        field->setText(text);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        edit->setPlainText(text);
    else if (auto *edit = qobject_cast<QTextEdit *>(widget))
        edit->setHtml(text);
}

inline QImage grab(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace textcontrast_detail

inline double TextContrast::luminance(QRgb colour)
{
    return 0.2126 * textcontrast_detail::channel(qRed(colour))
        + 0.7152 * textcontrast_detail::channel(qGreen(colour))
        + 0.0722 * textcontrast_detail::channel(qBlue(colour));
}

inline double TextContrast::ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline double TextContrast::textContrast(const QImage &withText, const QImage &withoutText, int *pixels)
{
    QList<double> ratios;
    if (withText.size() == withoutText.size()) {
        for (int y = 0; y < withText.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(withText.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(withoutText.constScanLine(y));
            for (int x = 0; x < withText.width(); ++x) {
                const int change = std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x]))
                    + std::abs(qBlue(a[x]) - qBlue(b[x]));
                if (change > 6)
                    ratios.append(ratio(a[x], b[x]));
            }
        }
    }
    if (pixels)
        *pixels = int(ratios.size());
    if (ratios.isEmpty())
        return 0;
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    return ratios.at(ratios.size() / 10);
}

inline bool TextContrast::isLargeText(const QWidget *widget)
{
    const QFontInfo info(widget->font());
    return info.pixelSize() >= 24 || (info.bold() && info.pixelSize() >= 19);
}

inline QList<QWidget *> TextContrast::textWidgets(QWidget *root)
{
    QList<QWidget *> found;
    QList<QWidget *> candidates = root->findChildren<QWidget *>();
    candidates.prepend(root);
    for (QWidget *widget : candidates) {
        if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget)
            && !qobject_cast<QLineEdit *>(widget) && !qobject_cast<QPlainTextEdit *>(widget)
            && !qobject_cast<QTextEdit *>(widget))
            continue;
        // Disabled controls are exempt from the contrast rule; they say they cannot be used.
        if (textcontrast_detail::visibleTextOf(widget).trimmed().isEmpty() || !widget->isVisible()
            || !widget->isEnabled() || widget->visibleRegion().isEmpty())
            continue;
        found.append(widget);
    }
    return found;
}

inline TextContrast::Reading TextContrast::read(QWidget *window, QWidget *widget)
{
    Reading reading;
    const QString text = textcontrast_detail::textOf(widget);
    reading.widget
        = QStringLiteral("%1 \"%2\" (%3)")
              .arg(QString::fromLatin1(widget->metaObject()->className()),
                  textcontrast_detail::visibleTextOf(widget).left(40).simplified(), widget->objectName());
    reading.needed = isLargeText(widget) ? 3.0 : 4.5;

    const QRect area = QRect(widget->mapTo(window, QPoint()), widget->size()).intersected(window->rect());
    const QImage withText = textcontrast_detail::grab(window).copy(area);
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    widget->setFixedSize(widget->size());
    textcontrast_detail::setTextOf(widget, QString());
    const QImage withoutText = textcontrast_detail::grab(window).copy(area);
    textcontrast_detail::setTextOf(widget, text);
    widget->setMinimumSize(minimum);
    widget->setMaximumSize(maximum);

    reading.ratio = textContrast(withText, withoutText, &reading.pixels);
    return reading;
}
