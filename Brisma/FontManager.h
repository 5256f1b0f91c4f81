#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The font catalogue: the application's own fonts, bundled as resources under ":/fonts/", each
// registered with the font database the first time a screen asks for it, and the system face
// the system-font cases resolve to.
class FontManager
{
public:
    // One bundled face: the name screens ask for, its resource and how the font database knows it.
    struct Face
    {
        QString name;
        QString resource;
        QString family;
        QFont::Weight weight = QFont::Normal;
        bool italic = false;
    };

    static FontManager &shared();

    // The faces named by the screens, and the faces of the system font.
    static const QList<Face> &applicationFaces();
    static const QList<Face> &systemFaces();

    // The application's own font of that name at the size; nothing when the package lacks it or
    // the font database refuses it.
    std::optional<QFont> font(const QString &name, double points);
    // The system face at the size, with a weight on the system scale (-1 to 1, 0 regular).
    QFont systemFont(double points, double weight = 0.0, bool italic = false);
    // The system face with digits of one width, so that changing numbers do not shift.
    QFont monospacedDigitFont(double points, double weight);
    QString systemFamily() const;

    // Names of the faces whose resource is not in the package; checked at start-up so a broken
    // package stops at once instead of at the first screen that needs the face.
    static QStringList missingFaces();

    static QString missingFontMessage(const QString &name);
    [[noreturn]] static void stopForMissingFont(const QString &name);

    // Screens measure text in points, which the phone-shaped window shows one to one as
    // device-independent pixels.
    static QFont withPoints(QFont font, double points);
    static double points(const QFont &font);
    // The system's weight scale (-1 to 1) on the font database's scale (100 to 900).
    static int fontWeight(double systemWeight);

private:
    FontManager() = default;
    bool ensureRegistered(const Face &face);

    QHash<QString, bool> m_registered; // by resource: whether the database took it
};
