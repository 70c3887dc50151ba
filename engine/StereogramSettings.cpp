// The settings' writers and their clamps.

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include "engine/Kinds.h"

#include "Geometry.h"
#include "SettingWriters.h"

#include <stdexcept>

namespace dotforge {

// A failure to derive the geometry is recorded, not thrown, so an object can be constructed from
// settings that don't work yet; CheckedGeometry raises it later.
TStereogram::TStereogram() {
    UpdateGeometry(TGeometryFailure::Record);
}

TStereogram::TStereogram(const TStereogramSettings& settings) : settings_(settings) {
    UpdateGeometry(TGeometryFailure::Record);
}

TStereogram::~TStereogram() = default;

// Stores the settings as they come, without the writers' clamps. Unlike WriteOrKeep, it keeps them
// even when no geometry can be derived from them.
void TStereogram::ReplaceSettings(const TStereogramSettings& settings) {
    settings_ = settings;
    UpdateGeometry(TGeometryFailure::Record);
}

// The old error is dropped first, so geometryError_ describes the latest attempt. When Compute
// fails, the separation table is not brought up to date, and with Raise the error is both recorded
// and thrown.
void TStereogram::UpdateGeometry(TGeometryFailure failure) {
    geometryError_ = nullptr;
    try {
        geometry::Compute(settings_, geometry_);
    } catch (const EStereogramError&) {
        geometryError_ = std::current_exception();
        if (failure == TGeometryFailure::Raise) throw;
        return;
    }
    // A failure while building the table is recorded even under Raise; Generate then meets it in
    // CheckedGeometry, after its buffers are prepared.
    UpdateSeparationTable();
}

void TStereogram::UpdateSeparationTable() {
    // Most writes (a picture of the same size, a kind, the run's own check, the same settings
    // again) leave the table's inputs as they were: 512 extended divisions spared, a tenth of a
    // small picture's run in WebAssembly.
    const TSeparationInputs inputs = SeparationInputs(geometry_);
    if (tableInputs_ == inputs) return;
    // Forgotten before the build starts: if the build throws, the table no longer counts as
    // matching any inputs, and the next update tries again instead of returning early.
    tableInputs_.reset();
    try {
        geometry::BuildSeparationTable(geometry_);
        tableInputs_ = inputs;
    } catch (const EStereogramError&) {
        geometryError_ = std::current_exception();
    }
}

// If the write or Compute throws, the exception reaches the caller while settings_, geometry_ and
// geometryError_ are still untouched.
void TStereogram::WriteOrKeep(const std::function<void(TStereogramSettings&)>& write) {
    // Worked out on copies (the pictures are shared, not copied), so that a value the geometry
    // cannot be derived from never reaches the settings: the next writer then starts from
    // settings that work, whatever order a caller writes them in.
    TStereogramSettings settings = settings_;
    write(settings);
    // Starts from the current geometry, not an empty one, so that the separation table comes
    // along; UpdateSeparationTable skips the build when its inputs are unchanged and relies on the
    // old entries being there.
    TStereogramGeometry geometry = geometry_;
    geometry::Compute(settings, geometry);
    settings_ = std::move(settings);
    geometry_ = geometry;
    geometryError_ = nullptr;
    // Runs after the new settings are in place, so a table failure is recorded but does not undo
    // the write.
    UpdateSeparationTable();
}

// The stored exception stays, so each call throws it again until a later update clears it.
const TStereogramGeometry& TStereogram::CheckedGeometry() const {
    if (geometryError_) std::rethrow_exception(geometryError_);
    return geometry_;
}

namespace {

const TSettingRule& RuleOf(TSetting setting) {
    const TSettingRule* rule = SettingRule(setting);
    if (!rule) throw std::logic_error("a setting missing from the setting rules");
    return *rule;
}

} // namespace

// The rule decides what a failed geometry does: Update keeps the new value and records the error,
// Checked throws and keeps the old value. None leaves the geometry alone.
void TStereogram::Write(const TSettingRule& rule, const TSettingValue& value) {
    switch (rule.refresh) {
    case TGeometryRefresh::None:
        rule.write(settings_, value, nullptr);
        return;
    case TGeometryRefresh::Update:
        rule.write(settings_, value, nullptr);
        UpdateGeometry(TGeometryFailure::Record);
        return;
    case TGeometryRefresh::Checked:
        WriteOrKeep([&rule, &value](TStereogramSettings& s) { rule.write(s, value, nullptr); });
        return;
    }
}

TSettingValue TStereogram::Read(const TSettingRule& rule) const {
    return rule.read(settings_, geometry_);
}

void TStereogram::SetSizeLimit(TSizeLimit value) {
    Write(RuleOf(TSetting::Large), value == TSizeLimit::slLarge);
}

void TStereogram::SetCrossEyed(bool value) {
    Write(RuleOf(TSetting::CrossEyed), value);
}

void TStereogram::SetThreads(std::int32_t count) {
    writers::Threads(settings_, count);
}

void TStereogram::SetWidth(std::int32_t value) {
    Write(RuleOf(TSetting::Width), value);
}

void TStereogram::SetHeight(std::int32_t value) {
    Write(RuleOf(TSetting::Height), value);
}

// Goes round the setting rules but acts like an Update rule: the picture stays even if the
// geometry fails.
void TStereogram::SetDepthMap(const TPicture& picture) {
    writers::DepthMap(settings_, picture);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetMaskMap(const TPicture& picture) {
    settings_.MaskMap.Assign(picture);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetStereoType(TStereoGramType value) {
    Write(RuleOf(TSetting::Kind), std::int32_t{Ordinal(value)});
}

void TStereogram::SetOversampling(std::int32_t value) {
    Write(RuleOf(TSetting::Oversampling), value);
}

void TStereogram::SetBlur(TBlurType value) {
    Write(RuleOf(TSetting::Blur), std::int32_t{Ordinal(value)});
}

void TStereogram::SetRandomDotColor(TRandomDotColorType value) {
    Write(RuleOf(TSetting::DotColor), std::int32_t{Ordinal(value)});
}

// Without a seed, RenderRows takes one from the clock, so runs are not repeatable.
void TStereogram::SetFixedSeed(std::optional<std::uint32_t> seed) {
    settings_.FixedSeed = seed;
}

void TStereogram::SetDPI(std::int32_t value) {
    Write(RuleOf(TSetting::DPI), value);
}

void TStereogram::SetDotIntensity(std::int32_t value) {
    Write(RuleOf(TSetting::DotIntensity), value);
}

void TStereogram::SetObservDistance(double value) {
    Write(RuleOf(TSetting::ObservDistance), value);
}

void TStereogram::SetMax3Ddepth(double value) {
    Write(RuleOf(TSetting::MaxDepth), value);
}

void TStereogram::SetMin3Ddepth(double value) {
    Write(RuleOf(TSetting::MinDepth), value);
}

void TStereogram::SetSeparation(std::int32_t value) {
    Write(RuleOf(TSetting::Separation), value);
}

TResolution TStereogram::Resolved() const {
    return ResolveAsIs(settings_, geometry_);
}

// The cast relies on the kinds being numbered from 0 without gaps, one per entry of KindRules.
std::optional<TStereoGramType> StereoGramTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= static_cast<int>(KindRules().size())) return std::nullopt;
    return static_cast<TStereoGramType>(ordinal);
}

// blurHeavy has to stay the last enumerator: an ordinal above it is refused.
std::optional<TBlurType> BlurTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal > Ordinal(TBlurType::blurHeavy)) return std::nullopt;
    return static_cast<TBlurType>(ordinal);
}

std::optional<TRandomDotColorType> RandomDotColorTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal > Ordinal(TRandomDotColorType::dctRGB)) return std::nullopt;
    return static_cast<TRandomDotColorType>(ordinal);
}

} // namespace dotforge
