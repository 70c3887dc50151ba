// The kinds of stereogram and what each needs: the one table front ends and the engine read.

#include "engine/Kinds.h"

#include "RunContext.h"

#include <algorithm>
#include <stdexcept>

namespace dotforge {

// Built on the first call and never changed afterwards, so references and pointers into the table
// stay valid while the program runs. Entries must follow the ordinals of their types, not
// windowItem: KindRule uses the ordinal as an index, and an entry added or moved out of place
// makes it throw for the types affected.
const std::vector<TKindRule>& KindRules() {
    static const std::vector<TKindRule> rules{
        {
            .type = TStereoGramType::sgtFastRandomDot,
            .name = "fast-random-dot",
            .caption = "fast random dots",
            .windowName = "Puntos Aleatorios Rapido",
            .windowItem = 0,
            .picture = TKindPicture::None,
            .oversampling = false,
            .tilesPicture = false,
            .squarePattern = false,
            .sizesToDepth = false,
            .rows = TKindRows::FreeColumnDraws,
            .blur = true,
            .renderRow = RenderFastRandomDotRow,
        },
        {
            .type = TStereoGramType::sgtColoredDot,
            .name = "colored-dot",
            .caption = "coloured dots",
            .windowName = "Puntos Coloreados",
            .windowItem = 3,
            .picture = TKindPicture::ColourPicture,
            .oversampling = false,
            .tilesPicture = false,
            .squarePattern = false,
            .sizesToDepth = true,
            .rows = TKindRows::Sequential,
            .blur = true,
            .renderRow = RenderColoredDotRow,
        },
        {
            .type = TStereoGramType::sgtRandomDotTextured,
            .name = "random-dot-textured",
            .caption = "random dots, textured",
            .windowName = "Puntos Aleatorios Texurados",
            .windowItem = 1,
            .picture = TKindPicture::OwnTexture,
            .oversampling = true,
            .tilesPicture = true,
            .squarePattern = true,
            .sizesToDepth = false,
            .rows = TKindRows::BlurDraws,
            .blur = true,
            .renderRow = RenderTexturedRow,
        },
        {
            .type = TStereoGramType::sgtTextured,
            .name = "textured",
            .caption = "textured",
            .windowName = "Texturado",
            .windowItem = 2,
            .picture = TKindPicture::Texture,
            .oversampling = true,
            .tilesPicture = true,
            .squarePattern = false,
            .sizesToDepth = false,
            .rows = TKindRows::BlurDraws,
            .blur = true,
            .renderRow = RenderTexturedRow,
        },
    };
    return rules;
}

// Indexes the table directly instead of searching it, then checks that the entry found really
// carries the type asked for. A missing or misplaced entry thus raises logic_error and can't hand
// back another kind's rule.
const TKindRule& KindRule(TStereoGramType type) {
    const auto& rules = KindRules();
    const auto ordinal = static_cast<std::size_t>(Ordinal(type));
    // The table is in ordinal order; a type is always one of its entries.
    if (ordinal >= rules.size() || rules[ordinal].type != type)
        throw std::logic_error("a kind missing from the kind table");
    return rules[ordinal];
}

// The pointers lead into the static table, so callers may keep them but must not delete them. With
// the present windowItem values the order is fast-random-dot, random-dot-textured, textured,
// colored-dot.
std::vector<const TKindRule*> KindsInWindowOrder() {
    std::vector<const TKindRule*> kinds;
    for (const TKindRule& kind : KindRules())
        kinds.push_back(&kind);
    // std::sort promises no order among equals, so windowItem has to stay distinct for the
    // listings to be stable.
    std::sort(kinds.begin(), kinds.end(),
              [](const TKindRule* a, const TKindRule* b) { return a->windowItem < b->windowItem; });
    return kinds;
}

namespace {

// What the kind takes besides the depth picture.
std::string PictureNeeds(const TKindRule& kind) {
    switch (kind.picture) {
    case TKindPicture::None:
        return "needs no texture (it makes its own dots)";
    case TKindPicture::OwnTexture:
        return "needs no texture (it makes its own random-dot texture)";
    case TKindPicture::Texture:
        return kind.tilesPicture ? "needs a texture, which it tiles" : "needs a texture";
    case TKindPicture::ColourPicture:
        return "needs a colour picture of the depth picture's size";
    }
    // Reached only if picture holds none of the values above.
    return {};
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes before an item, and only the last one gets " and ". With three items,
        // i = 1 adds ", " and i = 2 adds " and "; with two, i = 1 is already the last. No items
        // give an empty text.
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

} // namespace

std::string KindNeeds(const TKindRule& kind) {
    std::string needs = std::string(kind.name) + " " + PictureNeeds(kind);
    // "that size" leans on the ColourPicture wording of PictureNeeds, which has just named the
    // depth picture's size; change the two together.
    if (kind.sizesToDepth)
        needs += kind.picture == TKindPicture::ColourPicture
                     ? " and makes the output that size"
                     : " and makes the output the depth picture's size";
    return needs;
}

// Kinds are parted by semicolons because a single need may hold a comma, as in "needs a texture,
// which it tiles".
std::string KindNeedsHelp() {
    std::string help;
    for (const TKindRule* kind : KindsInWindowOrder())
        help += (help.empty() ? "" : "; ") + KindNeeds(*kind);
    return help;
}

std::string KindPicturesHelp() {
    std::string help;
    for (const TKindRule* kind : KindsInWindowOrder()) {
        // Null marks the kinds that take no picture from the user, which the list then leaves out.
        // The table as it stands gives "texture picture for textured, colour picture for
        // colored-dot".
        const char* picture = kind->picture == TKindPicture::Texture         ? "texture picture"
                              : kind->picture == TKindPicture::ColourPicture ? "colour picture"
                                                                             : nullptr;
        if (picture)
            help += (help.empty() ? "" : ", ") + std::string(picture) + " for " + kind->name;
    }
    return help;
}

// The names, in window order, of the kinds for which holds returns true; a test of oversampling
// gives "random-dot-textured and textured", and one that no kind passes gives an empty text. Being
// a plain function pointer, holds can't be a lambda with captures.
std::string KindNames(bool (*holds)(const TKindRule& kind)) {
    std::vector<std::string> names;
    for (const TKindRule* kind : KindsInWindowOrder())
        if (holds(*kind)) names.emplace_back(kind->name);
    return Listed(names);
}

} // namespace dotforge
