#pragma once

#include <QSizeF>
#include <optional>

namespace AIArtDataModel {

// The output proportions the user picked: three fixed sizes, or a custom size set in the
// custom-size sheet (kept as the floating-point size the sheet produced).
class AspectRatio
{
public:
    enum class Kind { custom, square, ratio2_3, ratio3_2 };

    static AspectRatio custom(const QSizeF &size) { return AspectRatio(Kind::custom, size); }
    static AspectRatio square() { return AspectRatio(Kind::square); }
    static AspectRatio ratio2_3() { return AspectRatio(Kind::ratio2_3); }
    static AspectRatio ratio3_2() { return AspectRatio(Kind::ratio3_2); }

    // The custom-size sheet offers 512 to 1024 pixels a side, in steps of 64.
    static constexpr int smallestCustomSide = 512;
    static constexpr int largestCustomSide = 1024;
    static constexpr int customSideStep = 64;
    static bool isCustomSide(int side);
    // The ratio that makes pictures of this size: a fixed one when it has the size, else a
    // custom one when the sheet offers both sides; nothing when no ratio makes it.
    static std::optional<AspectRatio> forSize(int width, int height);

    Kind kind() const { return m_kind; }
    // width × height: the carried size for custom, else 512 × 512, 512 × 768 or 768 × 512.
    QSizeF pixelSize() const;

    bool operator==(const AspectRatio &other) const
    {
        return m_kind == other.m_kind && (m_kind != Kind::custom || m_customSize == other.m_customSize);
    }

private:
    explicit AspectRatio(Kind kind, const QSizeF &customSize = {})
        : m_kind(kind)
        , m_customSize(customSize)
    {
    }

    Kind m_kind;
    QSizeF m_customSize;
};

} // namespace AIArtDataModel
