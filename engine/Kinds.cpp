// The kinds of stereogram and what each needs: the one table front ends and the engine read.

#include "engine/Kinds.h"

#include <stdexcept>

namespace dotforge {

const std::vector<TKindRule>& KindRules() {
    static const std::vector<TKindRule> rules{
        {TStereoGramType::sgtFastRandomDot, "fast-random-dot", "Puntos Aleatorios Rapido", 0,
         TKindPicture::None, false, false, false, false, TKindRows::FreeColumnDraws, true},
        {TStereoGramType::sgtColoredDot, "colored-dot", "Puntos Coloreados", 3,
         TKindPicture::ColourPicture, false, false, false, true, TKindRows::Sequential, true},
        {TStereoGramType::sgtRandomDotTextured, "random-dot-textured",
         "Puntos Aleatorios Texurados", 1, TKindPicture::OwnTexture, true, true, true, false,
         TKindRows::BlurDraws, true},
        {TStereoGramType::sgtTextured, "textured", "Texturado", 2, TKindPicture::Texture, true,
         true, false, false, TKindRows::BlurDraws, true},
    };
    return rules;
}

const TKindRule& KindRule(TStereoGramType type) {
    const auto& rules = KindRules();
    const auto ordinal = static_cast<std::size_t>(Ordinal(type));
    // The table is in ordinal order; a type is always one of its entries.
    if (ordinal >= rules.size() || rules[ordinal].type != type)
        throw std::logic_error("a kind missing from the kind table");
    return rules[ordinal];
}

} // namespace dotforge
