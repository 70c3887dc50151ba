// The settings' writers and their clamps.

#include "engine/Errors.h"
#include "engine/Stereogram.h"

#include "Arithmetic.h"
#include "Geometry.h"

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
    try {
        geometry::BuildSeparationTable(geometry_);
    } catch (const EStereogramError&) {
        geometryError_ = std::current_exception();
    }
}

const TStereogramGeometry& TStereogram::CheckedGeometry() const {
    if (geometryError_) std::rethrow_exception(geometryError_);
    return geometry_;
}

void TStereogram::SetWidth(std::int32_t value) {
    settings_.Width = limits::kWidth.Clamp(value);
    if (settings_.StereoType == TStereoGramType::sgtColoredDot)
        settings_.Width = settings_.DepthMap.Width();
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetHeight(std::int32_t value) {
    settings_.Height = limits::kHeight.Clamp(value);
    if (settings_.StereoType == TStereoGramType::sgtColoredDot)
        settings_.Height = settings_.DepthMap.Height();
    UpdateGeometry(TGeometryFailure::Record);
}

void TStereogram::SetDepthMap(const TPicture& picture) {
    settings_.DepthMap.Assign(picture);
    // The output only grows to make room for the depth map, within the writers' clamps.
    if (Width() < picture.Width()) SetWidth(picture.Width());
    if (Height() < picture.Height()) SetHeight(picture.Height());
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
        SetWidth(settings_.DepthMap.Width());
        SetHeight(settings_.DepthMap.Height());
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
    settings_.DPI = limits::kDpi.Clamp(value);
    if (settings_.Width < settings_.DPI) settings_.DPI = settings_.Width / 2;
    if (settings_.Height < settings_.DPI) settings_.DPI = settings_.Height / 2;
    UpdateGeometry(TGeometryFailure::Raise);
}

void TStereogram::SetDotIntensity(std::int32_t value) {
    settings_.DotIntensity = limits::kDotIntensity.Clamp(value);
}

void TStereogram::SetObservDistance(double value) {
    settings_.ObservDistance = value;
    UpdateGeometry(TGeometryFailure::Raise);
}

void TStereogram::SetMax3Ddepth(double value) {
    settings_.Max3Ddepth = value;
    UpdateGeometry(TGeometryFailure::Raise);
}

void TStereogram::SetMin3Ddepth(double value) {
    settings_.Min3Ddepth = value;
    UpdateGeometry(TGeometryFailure::Raise);
}

void TStereogram::SetSeparation(std::int32_t value) {
    // Computed in full before anything is stored, so a division error changes nothing.
    const double cut = geometry::FarDepthForSeparation(settings_, value);
    settings_.Max3Ddepth = cut;
    if (settings_.Min3Ddepth > settings_.Max3Ddepth)
        settings_.Min3Ddepth = arith::StoreDouble(static_cast<arith::Extended>(cut) - 5);
    UpdateGeometry(TGeometryFailure::Raise);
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
