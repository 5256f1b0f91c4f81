#include "FontManager.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Free faces standing in for the names the screens use: Liberation Sans is metric-compatible
// with Arial, Open Sans is a humanist face close to Myriad, Comfortaa Light a wide light display
// face, Nimbus Sans the URW cut of Helvetica. Their licences are bundled beside them.
QList<FontManager::Face> makeApplicationFaces()
{
    const auto face = [](const char *name, const char *file, const char *family, QFont::Weight weight) {
        return FontManager::Face {QLatin1String(name), QStringLiteral(":/fonts/") + QLatin1String(file),
            QLatin1String(family), weight, false};
    };
    return {
        face("Arial-BoldMT", "LiberationSans-Bold.ttf", "Liberation Sans", QFont::Bold),
        face("ArialMT", "LiberationSans-Regular.ttf", "Liberation Sans", QFont::Normal),
        face("MyriadPro-Regular", "OpenSans-Regular.ttf", "Open Sans", QFont::Normal),
        face("MyriadPro-Bold", "OpenSans-Bold.ttf", "Open Sans", QFont::Bold),
        face("MyriadPro-Semibold", "OpenSans-Semibold.ttf", "Open Sans", QFont::DemiBold),
        face("AvianoFlareLight", "Comfortaa-Light.ttf", "Comfortaa", QFont::Light),
        face("Padauk-Regular", "Padauk-Regular.ttf", "Padauk", QFont::Normal),
        face("Padauk-Bold", "Padauk-Bold.ttf", "Padauk", QFont::Bold),
        face("Helvetica Neue Bold", "NimbusSans-Bold.otf", "Nimbus Sans", QFont::Bold),
        face("Helvetica Neue", "NimbusSans-Regular.otf", "Nimbus Sans", QFont::Normal),
    };
}

// Inter serves as the system face: a screen face with the weights the system-font cases need.
QList<FontManager::Face> makeSystemFaces()
{
    const auto face = [](const char *file, QFont::Weight weight, bool italic) {
        return FontManager::Face {QLatin1String(file), QStringLiteral(":/fonts/") + QLatin1String(file),
            QStringLiteral("Inter"), weight, italic};
    };
    return {
        face("Inter-Light.otf", QFont::Light, false),
        face("Inter-Regular.otf", QFont::Normal, false),
        face("Inter-Medium.otf", QFont::Medium, false),
        face("Inter-SemiBold.otf", QFont::DemiBold, false),
        face("Inter-Bold.otf", QFont::Bold, false),
        face("Inter-Italic.otf", QFont::Normal, true),
    };
}

// Our faces cover Latin, Greek and Cyrillic only. Prompts are free text: emoji and Chinese,
// Japanese or Korean are drawn from the system's Noto faces (Debian's fonts-noto-color-emoji and
// fonts-noto-cjk) before the font database tries anything else.
const QStringList &fallbackFamilies()
{
    static const QStringList families {
        QStringLiteral("Noto Color Emoji"),
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans CJK KR"),
    };
    return families;
}

void addFallbacks(const QString &family)
{
    if (!QFont::substitutes(family).isEmpty())
        return;
    QFont::insertSubstitutions(family, fallbackFamilies());
}

double logicalDpi()
{
    if (qGuiApp) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    }
    return 96.0;
}

} // namespace

FontManager &FontManager::shared()
{
    static FontManager manager;
    return manager;
}

const QList<FontManager::Face> &FontManager::applicationFaces()
{
    static const QList<Face> faces = makeApplicationFaces();
    return faces;
}

const QList<FontManager::Face> &FontManager::systemFaces()
{
    static const QList<Face> faces = makeSystemFaces();
    return faces;
}

bool FontManager::ensureRegistered(const Face &face)
{
    const auto known = m_registered.constFind(face.resource);
    if (known != m_registered.cend())
        return *known;
    const bool registered = QFontDatabase::addApplicationFont(face.resource) != -1;
    m_registered.insert(face.resource, registered);
    if (registered)
        addFallbacks(face.family);
    return registered;
}

std::optional<QFont> FontManager::font(const QString &name, double points)
{
    const auto &faces = applicationFaces();
    const auto face
        = std::find_if(faces.cbegin(), faces.cend(), [&](const Face &f) { return f.name == name; });
    if (face == faces.cend() || !ensureRegistered(*face))
        return std::nullopt;
    QFont font(face->family);
    font.setWeight(face->weight);
    font.setItalic(face->italic);
    return withPoints(font, points);
}

QFont FontManager::systemFont(double points, double weight, bool italic)
{
    // Registering costs a few milliseconds a face, so only the face nearest to what is asked for
    // is registered; the font database then matches it, and it is the nearest of all faces.
    const int wanted = fontWeight(weight);
    const Face *nearest = nullptr;
    for (const Face &face : systemFaces()) {
        const int distance = std::abs(int(face.weight) - wanted) + (face.italic == italic ? 0 : 10000);
        if (!nearest
            || distance < std::abs(int(nearest->weight) - wanted) + (nearest->italic == italic ? 0 : 10000))
            nearest = &face;
    }
    if (nearest)
        ensureRegistered(*nearest);
    QFont font(systemFamily());
    font.setWeight(static_cast<QFont::Weight>(wanted));
    font.setItalic(italic);
    return withPoints(font, points);
}

QFont FontManager::monospacedDigitFont(double points, double weight)
{
    // Qt cannot switch on a face's tabular-figure feature, and the system face's figures are
    // proportional, so numbers use the bundled Open Sans, whose figures are all one width.
    QString family;
    for (const Face &face : applicationFaces()) {
        if (face.family == QLatin1String("Open Sans") && ensureRegistered(face))
            family = face.family;
    }
    if (family.isEmpty())
        return systemFont(points, weight);
    QFont font(family);
    font.setWeight(static_cast<QFont::Weight>(fontWeight(weight)));
    return withPoints(font, points);
}

QString FontManager::systemFamily() const
{
    return systemFaces().constFirst().family;
}

QStringList FontManager::missingFaces()
{
    QStringList missing;
    for (const auto *faces : {&applicationFaces(), &systemFaces()}) {
        for (const Face &face : *faces) {
            if (!QFile::exists(face.resource))
                missing << face.name;
        }
    }
    return missing;
}

QString FontManager::missingFontMessage(const QString &name)
{
    return name
        + QStringLiteral(" font is not installed, make sure it added in Info.plist and logged with "
                         "Helper.logAllAvailableFonts()");
}

void FontManager::stopForMissingFont(const QString &name)
{
    qFatal("%s", qUtf8Printable(missingFontMessage(name)));
}

QFont FontManager::withPoints(QFont font, double points)
{
    font.setPointSizeF(points * 72.0 / logicalDpi());
    return font;
}

double FontManager::points(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

int FontManager::fontWeight(double systemWeight)
{
    // The system's named weights, from ultra-light to black, and their places on the 100-900 scale.
    constexpr std::array<std::pair<double, double>, 9> anchors {{
        {-0.8, 100.0},
        {-0.6, 200.0},
        {-0.4, 300.0},
        {0.0, 400.0},
        {0.23, 500.0},
        {0.3, 600.0},
        {0.4, 700.0},
        {0.56, 800.0},
        {0.62, 900.0},
    }};
    if (systemWeight <= anchors.front().first)
        return static_cast<int>(anchors.front().second);
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        const auto [x1, y1] = anchors[i];
        if (systemWeight <= x1) {
            const auto [x0, y0] = anchors[i - 1];
            return static_cast<int>(std::lround(y0 + (systemWeight - x0) / (x1 - x0) * (y1 - y0)));
        }
    }
    return static_cast<int>(anchors.back().second);
}
