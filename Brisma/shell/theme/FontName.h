/*
 * Maps each of the application's font cases to the text name that FontType keeps and Font later
 * looks up.
 */
#pragma once

#include <QString>

// The application's own fonts, named as the screens ask for them.
enum class FontName {
    appBold,
    appRegular,
    myRiadRegular,
    myRiadBold,
    myRiadSemiBold,
    avianoFlareLight,
    PadaukRegular,
    PadaukBold,
    HelveticaBold,
    HelveticaRegular,
};

// The text is passed on unchanged, so its spelling matters: the Helvetica names contain spaces
// where others use hyphens. With no default case, compilers can warn about a new enumerator left
// without a name, which would otherwise yield an empty string.
inline QString fontNameText(FontName name)
{
    switch (name) {
    case FontName::appBold:
        return QStringLiteral("Arial-BoldMT");
    case FontName::appRegular:
        return QStringLiteral("ArialMT");
    case FontName::myRiadRegular:
        return QStringLiteral("MyriadPro-Regular");
    case FontName::myRiadBold:
        return QStringLiteral("MyriadPro-Bold");
    case FontName::myRiadSemiBold:
        return QStringLiteral("MyriadPro-Semibold");
    case FontName::avianoFlareLight:
        return QStringLiteral("AvianoFlareLight");
    case FontName::PadaukRegular:
        return QStringLiteral("Padauk-Regular");
    case FontName::PadaukBold:
        return QStringLiteral("Padauk-Bold");
    case FontName::HelveticaBold:
        return QStringLiteral("Helvetica Neue Bold");
    case FontName::HelveticaRegular:
        return QStringLiteral("Helvetica Neue");
    }
    return {};
}
