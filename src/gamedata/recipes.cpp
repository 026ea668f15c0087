/*
 * Turns one row into a recipe if its kind is one of three for cocktails or two for stills, and
 * rejects the rest. The first field is the result, the second the kind, and ingredients follow.
 */
#include "base/printed.h"
#include "gamedata/parsers.h"

namespace ostrel {

std::optional<Recipe> parse_concoction_line(const Fields& fields) {
    if (fields.size() < 2) return std::nullopt;
    const std::string_view kind = fields[1];

    if (kind == "ACOCK" || kind == "MIX" || kind == "SCOCK") {
        std::vector<std::pair<size_t, std::string_view>> ingredients;
        // Ingredients are numbered from 1: the fields X, MIX, a, b give (1, a) and (2, b).
        for (size_t i = 2; i < fields.size(); ++i) ingredients.emplace_back(i - 1, fields[i]);
        return Recipe(fields[0],
                      Pairs{{"type", "cocktailcrafting"}, {"ingredients", printed(ingredients)}});
    }
    // A still takes exactly one ingredient, so a row with more or fewer is rejected.
    if ((kind == "BSTILL" || kind == "MSTILL") && fields.size() == 3) {
        return Recipe(fields[0], Pairs{{"type", "still"}, {"ingredient", printed(fields[2])}});
    }
    return std::nullopt;
}

}  // namespace ostrel
