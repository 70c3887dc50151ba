// The settings' writers and their clamps.

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include "engine/Kinds.h"

#include "Geometry.h"
#include "SettingWriters.h"

namespace dotforge {

TStereogram::TStereogram() {
    UpdateGeometry(TGeometryFailure::Record);
}

TStereogram::TStereogram(const TStereogramSettings& settings) : settings_(settings) {
    UpdateGeometry(TGeometryFailure::Record);
}

TStereogram::~TStereogram() = default;

void TStereogram::ReplaceSettings(const TStereogramSettings& settings) {
    settings_ = settings;
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::UpdateGeometry(TGeometryFailure failure) {
    geometryError_ = nullptr;
    try {
        geometry::Compute(settings_, geometry_);
    } catch (const EStereogramError&) {
        geometryError_ = std::current_exception();
        if (failure == TGeometryFailure::Raise) throw;
        return;
    }
    UpdateSeparationTable();
}

void TStereogram::UpdateSeparationTable() {
    // Most writes (a picture of the same size, a kind, the run's own check, the same settings
    // again) leave the table's inputs as they were: 512 extended divisions spared, a tenth of a
    // small picture's run in WebAssembly.
    const TSeparationInputs inputs = SeparationInputs(geometry_);
    if (tableInputs_ == inputs) return;
    tableInputs_.reset();
    try {
        geometry::BuildSeparationTable(geometry_);
        tableInputs_ = inputs;
    } catch (const EStereogramError&) {
        geometryError_ = std::current_exception();
    }
}

void TStereogram::WriteOrKeep(const std::function<void(TStereogramSettings&)>& write) {
    // Worked out on copies (the pictures are shared, not copied), so that a value the geometry
    // cannot be derived from never reaches the settings: the next writer then starts from
    // settings that work, whatever order a caller writes them in.
    TStereogramSettings settings = settings_;
    write(settings);
    TStereogramGeometry geometry = geometry_;
    geometry::Compute(settings, geometry);
    settings_ = std::move(settings);
    geometry_ = geometry;
    geometryError_ = nullptr;
    UpdateSeparationTable();
}

const TStereogramGeometry& TStereogram::CheckedGeometry() const {
    if (geometryError_) std::rethrow_exception(geometryError_);
    return geometry_;
}

void TStereogram::SetSizeLimit(TSizeLimit value) {
    settings_.SizeLimit = value;
}

void TStereogram::SetCrossEyed(bool value) {
    settings_.CrossEyed = value;
}

void TStereogram::SetThreads(std::int32_t count) {
    writers::Threads(settings_, count);
}

void TStereogram::SetWidth(std::int32_t value) {
    StoreWidth(value);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetHeight(std::int32_t value) {
    StoreHeight(value);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::StoreWidth(std::int32_t value) {
    writers::Width(settings_, value);
}

void TStereogram::StoreHeight(std::int32_t value) {
    writers::Height(settings_, value);
}

void TStereogram::SetDepthMap(const TPicture& picture) {
    writers::DepthMap(settings_, picture);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetMaskMap(const TPicture& picture) {
    settings_.MaskMap.Assign(picture);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetStereoType(TStereoGramType value) {
    writers::StereoType(settings_, value);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetOversampling(std::int32_t value) {
    writers::Oversampling(settings_, value);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetBlur(TBlurType value) {
    settings_.Blur = value;
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetRandomDotColor(TRandomDotColorType value) {
    settings_.RandomDotColor = value;
}

void TStereogram::SetFixedSeed(std::optional<std::uint32_t> seed) {
    settings_.FixedSeed = seed;
}

void TStereogram::SetDPI(std::int32_t value) {
    WriteOrKeep([value](TStereogramSettings& s) { writers::DPI(s, value); });
}

void TStereogram::SetDotIntensity(std::int32_t value) {
    writers::DotIntensity(settings_, value);
}

void TStereogram::SetObservDistance(double value) {
    WriteOrKeep([value](TStereogramSettings& s) { s.ObservDistance = value; });
}

void TStereogram::SetMax3Ddepth(double value) {
    WriteOrKeep([value](TStereogramSettings& s) { s.Max3Ddepth = value; });
}

void TStereogram::SetMin3Ddepth(double value) {
    WriteOrKeep([value](TStereogramSettings& s) { s.Min3Ddepth = value; });
}

void TStereogram::SetSeparation(std::int32_t value) {
    WriteOrKeep([value](TStereogramSettings& s) { writers::Separation(s, value); });
}

TResolution TStereogram::Resolved() const {
    return ResolveAsIs(settings_, geometry_);
}

std::optional<TStereoGramType> StereoGramTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= static_cast<int>(KindRules().size())) return std::nullopt;
    return static_cast<TStereoGramType>(ordinal);
}

std::optional<TBlurType> BlurTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal > Ordinal(TBlurType::blurHeavy)) return std::nullopt;
    return static_cast<TBlurType>(ordinal);
}

std::optional<TRandomDotColorType> RandomDotColorTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal > Ordinal(TRandomDotColorType::dctRGB)) return std::nullopt;
    return static_cast<TRandomDotColorType>(ordinal);
}

} // namespace dotforge
