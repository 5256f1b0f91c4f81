#pragma once

#include <QColor>
#include <optional>

// Where the things a prompt names stand, and on or in what: "a cup on a wooden table", "a cactus in
// a terracotta pot", "a train crossing a stone bridge".
struct Place
{
    // A near or indoor setting that replaces the open land.
    enum class Setting { Outdoors, Table, Counter, Shelf, Wall, Room, Corner, Stage };
    // How the first thing named stands to its setting or support.
    enum class Relation { None, On, In, Under, Over, Beside, Against, Crossing, InFront, Behind };
    // A thing named only to hold or frame the subject: drawn by the painter, never a subject.
    enum class Support { None, Pot, Vase, Plate, Bowl, Basket, Bridge, Branch, Iceberg, Fence, Pier, Sofa,
        Fireplace };

    Setting setting = Setting::Outdoors;
    Relation relation = Relation::None;
    Support support = Support::None;
    std::optional<QColor> settingColour; // "a yellow wall", "a wooden table"
    std::optional<QColor> supportColour; // "a terracotta pot", "a red sofa"
    bool glassSupport = false; // seen through: "a glass bowl"
    // The first thing carpets the ground rather than standing as one: "a field of tulips".
    int carpet = -1; // the subject's index, or -1

    bool indoors() const { return setting != Setting::Outdoors && setting != Setting::Wall; }
    // A container holds the thing's lower part; a surface holds it on top.
    bool container() const
    {
        return support == Support::Pot || support == Support::Vase || support == Support::Bowl
            || support == Support::Basket;
    }
};
