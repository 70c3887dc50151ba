#pragma once

#include "engine/SettingLimits.h"
#include "engine/SettingRules.h"

#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QWidget;

namespace dotforge {

class TStereogram;

// The settings controls of the main window tied to the engine's settings, as the settings
// description (SettingRules) says each one is stored: which field a whole number or a distance
// goes to, how a choice's ordinal is written.
//
// A radio group stands for a choice (its items in the order of the choice's ordinals, or of the
// kind table's window items for the kind) or for a range of whole numbers from its low end; a
// track bar and an edit field for a whole number or a distance.
class TSettingsBinding {
  public:
    // Which ways a control and its setting meet.
    enum class TWay {
        Both,
        // Read, and never written back: the control keeps what the user typed where the engine
        // clamped it.
        ReadOnly,
        // Written back only: the control's own handler writes the setting.
        ShowOnly,
    };
    struct TBound {
        TSetting setting;
        QWidget* control;
        TWay way = TWay::Both;
    };

    // In the order they are read and shown: each control shown may run its handler at once,
    // which reads every control again.
    explicit TSettingsBinding(std::initializer_list<TBound> bound);

    // The values the controls hold, read in order. A field that is empty is left out; a field
    // that is not a number leaves out itself and the fields after it, without a word.
    TSettingValues Read() const;
    // Puts the engine's values into the controls, reading the engine again at each step.
    void Show(const TStereogram& engine) const;

    // Textured stereograms need oversampling to look smooth: the window suggests this factor
    // when the user comes to "Texturado", and starts with it.
    static constexpr std::int32_t kTexturedOversampling = 4;

    // The kind group's items, in the kind table's window order.
    static QStringList KindItems();
    // A range's whole numbers, low to high, for a radio group.
    static QStringList RangeItems(const limits::TWholeRange& range);

  private:
    std::vector<TBound> bound_;
};

} // namespace dotforge
