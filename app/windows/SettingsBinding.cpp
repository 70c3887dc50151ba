#include "windows/SettingsBinding.h"

#include "kit/Controls.h"
#include "kit/NumberFormat.h"
#include "kit/RadioGroup.h"

#include "engine/Kinds.h"
#include "engine/Stereogram.h"

#include <algorithm>
#include <stdexcept>

namespace dotforge {

namespace {

const TSettingRule& RuleOf(TSetting setting) {
    for (const TSettingRule& rule : SettingRules())
        if (rule.id == setting) return rule;
    throw std::logic_error("a window control bound to a setting the engine does not describe");
}

// Whole numbers a radio group offers: the oversampling factors.
const limits::TWholeRange& RadioRange(TSetting setting) {
    if (setting != TSetting::Oversampling)
        throw std::logic_error("a radio group bound to a whole number without a range");
    return limits::kOversampling;
}

// The kind group follows the kind table's window order; the other choices their ordinals.
int OrdinalOfItem(TSetting setting, int item) {
    if (setting != TSetting::Kind) return item;
    for (const TKindRule& kind : KindRules())
        if (kind.windowItem == item) return Ordinal(kind.type);
    return 0;
}

int ItemOfOrdinal(TSetting setting, int ordinal) {
    if (setting != TSetting::Kind) return ordinal;
    return KindRule(static_cast<TStereoGramType>(ordinal)).windowItem;
}

// The engine's value of a setting the window shows: a choice's ordinal, a whole number or a
// distance.
double EngineValue(const TStereogram& engine, TSetting setting) {
    switch (setting) {
    case TSetting::Kind:
        return Ordinal(engine.StereoType());
    case TSetting::Blur:
        return Ordinal(engine.Blur());
    case TSetting::DotIntensity:
        return engine.DotIntensity();
    case TSetting::DotColor:
        return Ordinal(engine.RandomDotColor());
    case TSetting::Oversampling:
        return engine.Oversampling();
    case TSetting::ObservDistance:
        return engine.ObservDistance();
    case TSetting::MaxDepth:
        return engine.Max3Ddepth();
    case TSetting::MinDepth:
        return engine.Min3Ddepth();
    case TSetting::DPI:
        return engine.DPI();
    case TSetting::Height:
        return engine.Height();
    case TSetting::Width:
        return engine.Width();
    case TSetting::Separation:
        return engine.Separation();
    default:
        throw std::logic_error("a window control bound to a setting it cannot show");
    }
}

void ReadControl(const TSettingsBinding::TBound& bound, TSettingValues& values) {
    const TSettingRule& rule = RuleOf(bound.setting);
    if (const auto* group = qobject_cast<const TRadioGroup*>(bound.control)) {
        const int item = group->ItemIndex();
        if (item < 0) return;
        if (rule.storeChoice)
            rule.storeChoice(values, OrdinalOfItem(bound.setting, item));
        else
            values.*rule.whole = RadioRange(bound.setting).low + item;
    } else if (const auto* bar = qobject_cast<const TTrackBar*>(bound.control)) {
        values.*rule.whole = bar->Position();
    } else if (const auto* edit = qobject_cast<const TEdit*>(bound.control)) {
        if (edit->text().isEmpty()) return;
        if (rule.distance)
            values.*rule.distance = StrToFloat(edit->text());
        else
            values.*rule.whole = StrToInt(edit->text());
    }
}

// Only a changed text is written, so that a field the user is in keeps its cursor and selection
// when another field's change puts the same value back.
void ShowText(TEdit& edit, const QString& text) {
    if (edit.text() != text) edit.setText(text);
}

void ShowControl(const TSettingsBinding::TBound& bound, const TStereogram& engine) {
    const TSettingRule& rule = RuleOf(bound.setting);
    const double value = EngineValue(engine, bound.setting);
    if (auto* group = qobject_cast<TRadioGroup*>(bound.control)) {
        const int whole = static_cast<int>(value);
        group->SetItemIndex(rule.storeChoice ? ItemOfOrdinal(bound.setting, whole)
                                             : whole - RadioRange(bound.setting).low);
    } else if (auto* bar = qobject_cast<TTrackBar*>(bound.control)) {
        bar->SetPosition(static_cast<int>(value));
    } else if (auto* edit = qobject_cast<TEdit*>(bound.control)) {
        ShowText(*edit, rule.distance ? FloatToStr(value)
                                      : QString::number(static_cast<std::int32_t>(value)));
    }
}

} // namespace

TSettingsBinding::TSettingsBinding(std::initializer_list<TBound> bound) : bound_(bound) {
    for (const TBound& each : bound_)
        RuleOf(each.setting);
}

TSettingValues TSettingsBinding::Read() const {
    TSettingValues values;
    try {
        for (const TBound& bound : bound_)
            if (bound.way != TWay::ShowOnly) ReadControl(bound, values);
    } catch (const EConvertError&) {
        // A half-typed or mistyped number is no reason for a message: the fields before it take
        // effect, and Show puts the engine's values back into the fields it writes.
    }
    return values;
}

void TSettingsBinding::Show(const TStereogram& engine) const {
    for (const TBound& bound : bound_)
        if (bound.way != TWay::ReadOnly) ShowControl(bound, engine);
}

QStringList TSettingsBinding::KindItems() {
    std::vector<const TKindRule*> kinds;
    for (const TKindRule& kind : KindRules())
        kinds.push_back(&kind);
    std::ranges::sort(kinds, {}, &TKindRule::windowItem);
    QStringList items;
    for (const TKindRule* kind : kinds)
        items.append(QString::fromUtf8(kind->windowName));
    return items;
}

QStringList TSettingsBinding::RangeItems(const limits::TWholeRange& range) {
    QStringList items;
    for (std::int32_t value = range.low; value <= range.high; ++value)
        items.append(QString::number(value));
    return items;
}

} // namespace dotforge
