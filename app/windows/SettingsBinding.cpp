#include "windows/SettingsBinding.h"

#include "kit/Controls.h"
#include "kit/NumberFormat.h"
#include "kit/RadioGroup.h"

#include "engine/Kinds.h"
#include "engine/Stereogram.h"

#include <stdexcept>
#include <variant>

namespace dotforge {

namespace {

const TSettingRule& RuleOf(TSetting setting) {
    if (const TSettingRule* rule = SettingRule(setting)) return *rule;
    throw std::logic_error("a window control bound to a setting the engine does not describe");
}

// Whole numbers a radio group offers: the oversampling factors.
const limits::TWholeRange& RadioRange(const TSettingRule& rule) {
    if (!rule.range)
        throw std::logic_error("a radio group bound to a whole number without a range");
    return *rule.range;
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
double EngineValue(const TStereogram& engine, const TSettingRule& rule) {
    if (rule.type == TSettingType::Flag)
        throw std::logic_error("a window control bound to a setting it cannot show");
    return std::visit([](auto value) { return static_cast<double>(value); }, engine.Read(rule));
}

void ReadControl(const TSettingsBinding::TBound& bound, TSettingValues& values) {
    const TSettingRule& rule = RuleOf(bound.setting);
    if (const auto* group = qobject_cast<const TRadioGroup*>(bound.control)) {
        const int item = group->ItemIndex();
        if (item < 0) return;
        if (rule.storeChoice)
            rule.storeChoice(values, OrdinalOfItem(bound.setting, item));
        else
            values.*rule.whole = RadioRange(rule).low + item;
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
    const double value = EngineValue(engine, rule);
    if (auto* group = qobject_cast<TRadioGroup*>(bound.control)) {
        const int whole = static_cast<int>(value);
        group->SetItemIndex(rule.storeChoice ? ItemOfOrdinal(bound.setting, whole)
                                             : whole - RadioRange(rule).low);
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
    QStringList items;
    for (const TKindRule* kind : KindsInWindowOrder())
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
