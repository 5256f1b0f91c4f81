/*
 * Builds the recipe of a picture and converts it to and from a JSON object. Two tables pair the
 * JSON keys with the recipe's members, and both directions walk them, so a new member needs only a
 * table row. The negative prompt and the other settings are in neither table and do not pass
 * through this form.
 */
#include "core/model/PictureRecipe.h"

#include "core/model/PromptStabilityData.h"
#include "core/model/ResultImage.h"

#include <QJsonValue>

namespace {

// The keys must stay spelled as they are, or recipes already written under them would no longer be
// read.
struct Field
{
    const char *key;
    std::optional<QString> PictureRecipe::*member;
};

// Numbers are written as JSON numbers, the texts as strings.
constexpr Field textFields[] = {
    {"propmt", &PictureRecipe::prompt},
    {"egine", &PictureRecipe::model},
    {"sampler", &PictureRecipe::sampler},
};
constexpr Field numberFields[] = {
    {"steps", &PictureRecipe::steps},
    {"cfgScale", &PictureRecipe::cfgScale},
    {"seed", &PictureRecipe::seed},
    {"width", &PictureRecipe::width},
    {"height", &PictureRecipe::height},
};

} // namespace

// The seed comes from the picture, since the pictures of one project differ in it; the negative
// prompt stays unset.
PictureRecipe PictureRecipe::of(const PromptStabilityData &project, const ResultImage &picture)
{
    PictureRecipe recipe;
    recipe.prompt = project.propmt;
    recipe.steps = QString::number(project.steps);
    recipe.sampler = project.sampler;
    recipe.cfgScale = QString::number(project.cfgScale);
    recipe.seed = QString::number(picture.seed);
    recipe.width = QString::number(project.width);
    recipe.height = QString::number(project.height);
    recipe.model = project.egine;
    return recipe;
}

QJsonObject PictureRecipe::toJson() const
{
    QJsonObject object;
    for (const Field &field : textFields) {
        if (const auto &value = this->*field.member)
            object.insert(QLatin1String(field.key), *value);
    }
    for (const Field &field : numberFields) {
        if (const auto &value = this->*field.member) {
            bool whole = false;
            // A text that is no whole 64-bit number, such as "7.5", is kept as a JSON string,
            // which fromJson() takes back unchanged.
            const qint64 number = value->toLongLong(&whole);
            object.insert(QLatin1String(field.key), whole ? QJsonValue(number) : QJsonValue(*value));
        }
    }
    return object;
}

std::optional<PictureRecipe> PictureRecipe::fromJson(const QJsonObject &object)
{
    PictureRecipe recipe;
    bool any = false;
    for (const Field &field : textFields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isString()) {
            recipe.*field.member = value.toString();
            any = true;
        }
    }
    for (const Field &field : numberFields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isDouble()) {
            // Whole numbers keep every digit; JSON numbers are doubles only past 2^53.
            const double number = value.toDouble();
            // toInteger() gives 0 for a number that is not whole, so the comparison below fails
            // and the double is written instead: 30 becomes "30", while 7.5 yields 0 and becomes
            // "7.5".
            const qint64 whole = value.toInteger();
            recipe.*field.member = double(whole) == number ? QString::number(whole) : QString::number(number);
            any = true;
        } else if (value.isString()) {
            recipe.*field.member = value.toString();
            any = true;
        }
    }
    // A member of another type counts as missing, so an object with nothing usable gives no recipe
    // rather than an empty one.
    if (!any)
        return std::nullopt;
    return recipe;
}
