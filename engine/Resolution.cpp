// From setting values and pictures to the settings in force, their geometry, and what stands in
// the way, as data: the one place that works out what the engine would do.

#include "engine/Resolution.h"

#include "engine/Errors.h"
#include "engine/Kinds.h"

#include "Geometry.h"
#include "RunChecks.h"
#include "SettingWriters.h"
#include "WriteOrder.h"

#include <utility>

namespace dotforge {
namespace {

std::optional<TArithmeticFault> FaultOf(const EStereogramError& error) {
    if (dynamic_cast<const EZeroDivide*>(&error)) return TArithmeticFault::ZeroDivide;
    if (dynamic_cast<const EInvalidOp*>(&error)) return TArithmeticFault::InvalidOp;
    if (dynamic_cast<const EOverflow*>(&error)) return TArithmeticFault::Overflow;
    if (dynamic_cast<const EDivByZero*>(&error)) return TArithmeticFault::DivByZero;
    return std::nullopt;
}

// The failure an engine error makes of a derivation that recorded its step (and level).
TResolveFailure Failed(TResolveFailure failure, const EStereogramError& error,
                       const TStereogramSettings& settings) {
    failure.fault = FaultOf(error);
    failure.message = error.what();
    failure.settings = settings;
    return failure;
}

// The geometry of settings, naming the step that failed.
std::optional<TResolveFailure> Derive(const TStereogramSettings& settings,
                                      TStereogramGeometry& geometry) {
    TResolveFailure failure;
    try {
        geometry::Compute(settings, geometry, &failure.step);
        return std::nullopt;
    } catch (const EStereogramError& error) {
        return Failed(std::move(failure), error, settings);
    }
}

std::optional<TResolveFailure> DeriveTable(const TStereogramSettings& settings,
                                           TStereogramGeometry& geometry) {
    TResolveFailure failure;
    try {
        geometry::BuildSeparationTable(geometry, &failure.step, &failure.level);
        return std::nullopt;
    } catch (const EStereogramError& error) {
        return Failed(std::move(failure), error, settings);
    }
}

struct TStopWrites {};

// The writes of WriteInOrder on a set of settings. A writer that the engine lets raise keeps
// the settings as they were and stops the writes, recording why.
class TResolver {
  public:
    TResolver(TStereogramSettings& settings, TStereogramGeometry& geometry,
              const TSettingValues& given)
        : s_(settings), g_(geometry), given_(given) {}

    std::optional<TResolveFailure> failure;

    void Write(const TSettingRule& rule, const TSettingValue& value) {
        switch (rule.refresh) {
        case TGeometryRefresh::None:
            rule.write(s_, value, nullptr);
            return;
        case TGeometryRefresh::Update:
            rule.write(s_, value, nullptr);
            Update();
            return;
        case TGeometryRefresh::Checked:
            Checked(rule.id, [&rule, &value](TStereogramSettings& s, TGeometryStep* step) {
                rule.write(s, value, step);
            });
            return;
        }
    }
    TSettingValue Read(const TSettingRule& rule) const { return rule.read(s_, g_); }

  private:
    // As the engine's writers that only record a failure.
    void Update() { Derive(s_, g_); }

    template <class Write>
    void Checked(TSetting setting, const Write& write) {
        TStereogramSettings candidate = s_;
        TStereogramGeometry geometry = g_;
        TGeometryStep step = TGeometryStep::None;
        try {
            write(candidate, &step);
            geometry::Compute(candidate, geometry, &step);
        } catch (const EStereogramError& error) {
            failure = WriterFailure(setting, step, error, candidate);
            throw TStopWrites{};
        }
        s_ = std::move(candidate);
        g_ = geometry;
    }

    TResolveFailure WriterFailure(TSetting setting, TGeometryStep step,
                                  const EStereogramError& error,
                                  const TStereogramSettings& candidate) const {
        TResolveFailure failure;
        failure.writer = setting;
        failure.fault = FaultOf(error);
        failure.message = error.what();
        failure.step = step;
        failure.settings = candidate;
        if (setting == TSetting::Separation) {
            failure.separation = *given_.Separation;
            try {
                failure.eyeSeparation = geometry::SeparationLimit(s_);
            } catch (const EStereogramError&) {
                failure.eyeSeparation = 0; // the DPI's own step names that failure
            }
            return failure;
        }
        // What was asked for fails as a whole more often than the one value that raised: the
        // distances and the DPI given are all written, and the step that fails then is named.
        const TStereogramSettings intended = Intended();
        TStereogramGeometry geometry = g_;
        if (std::optional<TResolveFailure> whole = Derive(intended, geometry)) {
            failure.step = whole->step;
            failure.settings = intended;
        }
        return failure;
    }

    // The settings with every value given whose writer may raise written, in order; the
    // separation's is not, being worked out from the others.
    TStereogramSettings Intended() const {
        TStereogramSettings intended = s_;
        for (const TSettingRule& rule : SettingRules())
            if (rule.refresh == TGeometryRefresh::Checked && rule.id != TSetting::Separation)
                if (const std::optional<TSettingValue> value = rule.given(given_))
                    rule.write(intended, *value, nullptr);
        return intended;
    }

    TStereogramSettings& s_;
    TStereogramGeometry& g_;
    const TSettingValues& given_;
};

// The geometry and table of settings the writes are done with, what a run refuses, and the
// problems; geometry holds what the writes left.
TResolution Finish(TStereogramSettings settings, TStereogramGeometry geometry) {
    TResolution r;
    r.settings = std::move(settings);
    r.geometry = geometry;
    r.failure = Derive(r.settings, r.geometry);
    if (!r.failure) r.failure = DeriveTable(r.settings, r.geometry);
    r.refusal = InputRefusal(r.settings);
    if (!r.refusal && !(r.failure && r.failure->step != TGeometryStep::DepthOfLevel &&
                        r.failure->step != TGeometryStep::SeparationOfLevel))
        r.refusal = TexturedRefusal(r.settings, r.geometry);
    if (!r.failure) r.problems = ViewabilityProblems(r.settings, r.geometry);
    return r;
}

} // namespace

TResolution Resolve(const TSettingValues& values, const TResolveInputs& inputs) {
    TStereogramSettings settings;
    TStereogramGeometry geometry;
    Derive(settings, geometry);
    if (values.Paper || values.Large.value_or(false)) settings.SizeLimit = TSizeLimit::slLarge;
    if (inputs.depth.HasBitmap()) writers::DepthMap(settings, inputs.depth);
    if (inputs.texture.HasBitmap()) settings.MaskMap.Assign(inputs.texture);
    Derive(settings, geometry);
    TResolver resolver(settings, geometry, values);
    try {
        WriteInOrder(resolver, values);
    } catch (const TStopWrites&) {
        TResolution stopped;
        stopped.settings = settings;
        stopped.geometry = geometry;
        stopped.failure = resolver.failure;
        return stopped;
    }
    if (inputs.takeDepthSize && KindRule(settings.StereoType).sizesToDepth) {
        if (settings.Width != settings.DepthMap.Width())
            writers::Width(settings, settings.DepthMap.Width());
        if (settings.Height != settings.DepthMap.Height())
            writers::Height(settings, settings.DepthMap.Height());
    }
    return Finish(std::move(settings), geometry);
}

TResolution ResolveAsIs(const TStereogramSettings& settings, const TStereogramGeometry& kept) {
    return Finish(settings, kept);
}

TResolution WithPictures(const TResolution& resolution, const TPicture& depth,
                         const TPicture& texture) {
    TStereogramSettings settings = resolution.settings;
    if (depth.HasBitmap()) writers::DepthMap(settings, depth);
    if (texture.HasBitmap()) settings.MaskMap.Assign(texture);
    return Finish(std::move(settings), resolution.geometry);
}

const TResolveFailure* RunFailure(const TResolution& resolution) {
    const auto& refusal = resolution.refusal;
    const auto& failure = resolution.failure;
    if (failure && failure->writer) return &*failure;
    if (refusal && IsInputCheck(refusal->check)) return &*refusal;
    const bool tableFailed = failure && (failure->step == TGeometryStep::DepthOfLevel ||
                                         failure->step == TGeometryStep::SeparationOfLevel);
    if (failure && !tableFailed) return &*failure;
    if (refusal) return &*refusal;
    return failure ? &*failure : nullptr;
}

} // namespace dotforge
