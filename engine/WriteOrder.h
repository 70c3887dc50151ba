#pragma once

// The one order the settings are written in, for the engine's writers and for the resolution
// alike. Only the engine includes this header.

#include "engine/SettingRules.h"

#include <variant>

namespace dotforge {

// The order of SettingRules(): the size limit before the sizes it clamps, the kind before the
// oversampling it may hold at 1, the DPI before the sizes (a sheet's sides before its DPI too),
// the separation last because it rewrites the far depth from everything before it. Target has
// Write(rule, value), which writes one setting and refreshes the geometry as its rule says, and
// Read(rule) for the value then in force.
template <class Target>
void WriteInOrder(Target& target, const TSettingValues& given) {
    // A sheet implies the large size limit, and takes the place of the DPI, height and width.
    TSettingValues v = given;
    if (v.Paper) v.Large = true;
    const TSettingRule* dpi = SettingRule(TSetting::DPI);
    for (const TSettingRule& rule : SettingRules()) {
        if (v.Paper && rule.sheetSide) continue;
        if (v.Paper && &rule == dpi) {
            // The DPI's writer holds the DPI to half the sides then in force: the sheet's sides
            // at the DPI asked for go first, or the initial 800 x 600 would cut a print's DPI to
            // 400.
            const TPaperSize& sheet = *v.Paper;
            const auto writeSides = [&](std::int32_t atDpi) {
                for (const TSettingRule& side : SettingRules())
                    if (side.sheetSide)
                        target.Write(side, PaperPixels(sheet.*side.sheetSide, atDpi));
            };
            if (v.DPI) {
                writeSides(*v.DPI);
                target.Write(*dpi, *v.DPI);
            }
            writeSides(std::get<std::int32_t>(target.Read(*dpi)));
            continue;
        }
        if (const std::optional<TSettingValue> value = rule.given(v)) target.Write(rule, *value);
    }
}

} // namespace dotforge
