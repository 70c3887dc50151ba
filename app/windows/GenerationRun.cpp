#include "windows/GenerationRun.h"

#include <utility>

namespace dotforge {

bool TGenerationRun::Start(const TStereogramSettings& settings) {
    return StartJob(
        [settings](std::stop_token stop, const TReport& report) -> std::optional<TPicture> {
            TStereogram engine(settings);
            engine.SetThreads(0); // every core: the picture is the same for any count
            engine.OnGenerate = [&report](TStereogram& sender) { report(sender.Progress()); };
            if (!engine.Generate(std::move(stop))) return std::nullopt;
            return engine.ResultPicture();
        });
}

} // namespace dotforge
