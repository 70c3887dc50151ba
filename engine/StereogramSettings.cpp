// The settings' writers and their clamps.

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include "Arithmetic.h"
#include "Geometry.h"

#include <algorithm>

namespace dotforge {

TStereogram::TStereogram() {
    UpdateGeometry(TGeometryFailure::Record);
}

TStereogram::TStereogram(const TStereogramSettings& settings) : settings_(settings) {
    UpdateGeometry(TGeometryFailure::Record);
}

TStereogram::~TStereogram() = default;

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
    try {
        geometry::BuildSeparationTable(geometry_);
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

namespace {

// The large limit also bounds the area: a side is clamped to what the other side leaves.
std::int32_t ClampSide(const TStereogramSettings& s, std::int32_t value, bool width) {
    if (s.SizeLimit == TSizeLimit::slClassic)
        return (width ? limits::kWidth : limits::kHeight).Clamp(value);
    const std::int32_t side = (width ? limits::kLargeWidth : limits::kLargeHeight).Clamp(value);
    const std::int64_t other = std::max(width ? s.Height : s.Width, 1);
    return static_cast<std::int32_t>(std::min<std::int64_t>(side, limits::kLargePixels / other));
}

} // namespace

void TStereogram::SetSizeLimit(TSizeLimit value) {
    settings_.SizeLimit = value;
}

void TStereogram::SetCrossEyed(bool value) {
    settings_.CrossEyed = value;
}

void TStereogram::SetThreads(std::int32_t count) {
    settings_.Threads = count < 0 ? 0 : count;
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
    settings_.Width = ClampSide(settings_, value, true);
    if (settings_.StereoType == TStereoGramType::sgtColoredDot)
        settings_.Width = settings_.DepthMap.Width();
}

void TStereogram::StoreHeight(std::int32_t value) {
    settings_.Height = ClampSide(settings_, value, false);
    if (settings_.StereoType == TStereoGramType::sgtColoredDot)
        settings_.Height = settings_.DepthMap.Height();
}

void TStereogram::SetDepthMap(const TPicture& picture) {
    settings_.DepthMap.Assign(picture);
    // The output only grows to make room for the depth map, within the writers' clamps.
    if (Width() < picture.Width()) StoreWidth(picture.Width());
    if (Height() < picture.Height()) StoreHeight(picture.Height());
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetMaskMap(const TPicture& picture) {
    settings_.MaskMap.Assign(picture);
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetStereoType(TStereoGramType value) {
    if (value == TStereoGramType::sgtFastRandomDot) settings_.Oversampling = 1;
    if (value == TStereoGramType::sgtColoredDot) {
        // Still under the previous kind, so the clamps apply unless it was coloured-dot already.
        StoreWidth(settings_.DepthMap.Width());
        StoreHeight(settings_.DepthMap.Height());
    }
    settings_.StereoType = value;
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetOversampling(std::int32_t value) {
    settings_.Oversampling = limits::kOversampling.Clamp(value);
    if (settings_.StereoType == TStereoGramType::sgtFastRandomDot ||
        settings_.StereoType == TStereoGramType::sgtColoredDot)
        settings_.Oversampling = 1;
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
    WriteOrKeep([value](TStereogramSettings& s) {
        s.DPI = limits::kDpi.Clamp(value);
        if (s.Width < s.DPI) s.DPI = s.Width / 2;
        if (s.Height < s.DPI) s.DPI = s.Height / 2;
        // Halving for a picture 1 pixel wide or high would give 0, which no geometry survives;
        // every later DPI would then be halved from there.
        if (s.DPI < 1) s.DPI = 1;
    });
}

void TStereogram::SetDotIntensity(std::int32_t value) {
    settings_.DotIntensity = limits::kDotIntensity.Clamp(value);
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
    WriteOrKeep([value](TStereogramSettings& s) {
        const double cut = geometry::FarDepthForSeparation(s, value);
        s.Max3Ddepth = cut;
        if (s.Min3Ddepth > s.Max3Ddepth)
            s.Min3Ddepth = arith::StoreDouble(static_cast<arith::Extended>(cut) - 5);
    });
}

std::optional<TStereoGramType> StereoGramTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal > Ordinal(TStereoGramType::sgtTextured)) return std::nullopt;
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
