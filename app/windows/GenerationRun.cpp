#include "windows/GenerationRun.h"

#include "job/RenderJob.h"

#include <utility>

namespace dotforge {

bool TGenerationRun::Start(const TStereogramSettings& settings) {
    return StartJob(
        [settings](std::stop_token stop, const TReport& report) -> std::optional<TPicture> {
            job::TRenderRequest request;
            request.threads = 0; // every core: the picture is the same for any count
            request.seed = settings.FixedSeed;
            // The classic error boxes show the engine's own messages.
            request.spelling = nullptr;
            return job::Run(job::PrepareAsIs(settings), request, std::move(stop), report);
        });
}

} // namespace dotforge
