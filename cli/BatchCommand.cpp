// dotforge-cli batch: many render jobs from a JSON Lines manifest, several at a time.

#include "BatchCommand.h"

#include "FileNames.h"

#include "ManifestRender.h"
#include "NumberText.h"
#include "Options.h"
#include "ProgressBar.h"
#include "picturefiles/MadeFolders.h"
#include "pixelbuffer/ThreadCount.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace dotforge::cli {
namespace {

struct TFailure {
    int line = 0;
    std::string message;
};

// A name with a NUL is no file's: the job runs, to fail with the reason.
bool OutputExists(const TManifestLine& line) {
    const std::optional<std::string> output = OutputOf(line);
    std::error_code error;
    return output && !output->empty() && output->find('\0') == std::string::npos &&
           std::filesystem::symlink_status(*output, error).type() !=
               std::filesystem::file_type::not_found;
}

std::string EachLinePrefixed(int lineNumber, const std::string& notes) {
    std::istringstream in(notes);
    std::string result;
    for (std::string line; std::getline(in, line);)
        result += "line " + std::to_string(lineNumber) + ": " + line + '\n';
    return result;
}

// What the workers report, one job at a time, to the one terminal they share.
class TBatchReport {
  public:
    TBatchReport(int total, bool quiet) : total_(total) {
        if (!quiet && TProgressBar::WantedOn(stderr)) bar_.emplace(stderr, "jobs");
        // Shown at zero at once, as the first job may take long to finish.
        if (bar_) bar_->Show(0, total_);
    }

    void Finished(int lineNumber, const std::string& notes, std::optional<std::string> failure) {
        // One lock covers the count, the failures and the terminal, so the notes of two jobs
        // cannot mix and the bar's count does not go back.
        const std::lock_guard lock(mutex_);
        ++done_;
        if (failure) failures_.push_back({lineNumber, std::move(*failure)});
        const std::string text = EachLinePrefixed(lineNumber, notes);
        if (bar_) {
            // A text that is not empty ends in a newline, and just that one is cut off.
            if (!text.empty()) bar_->Print(text.substr(0, text.size() - 1));
            bar_->Show(done_, total_);
        } else {
            std::cerr << text;
        }
    }

    // Takes no lock, so call it only when the workers have ended, as they have once RunJobs
    // returns. Failures were added in the order the jobs finished; sorting puts them back in the
    // manifest's order.
    std::vector<TFailure> Failures() {
        if (bar_) bar_->Finish();
        std::sort(failures_.begin(), failures_.end(),
                  [](const TFailure& a, const TFailure& b) { return a.line < b.line; });
        return failures_;
    }

  private:
    std::mutex mutex_;
    // Empty when quiet or when stderr does not want a bar; notes then go straight to stderr.
    std::optional<TCountBar> bar_;
    int total_;
    int done_ = 0;
    std::vector<TFailure> failures_;
};

// A manifest names its outputs' folders as it means them to be; those that stay empty because
// their jobs failed go again at the end. A folder that cannot be made fails its job as it runs.
void MakeOutputFolders(const std::vector<TManifestLine>& jobs, TMadeFolders& made) {
    for (const TManifestLine& line : jobs) {
        const std::optional<std::string> output = OutputOf(line);
        if (!output || output->find('\0') != std::string::npos) continue;
        // Empty for a bare name such as "a.png", which needs no folder made.
        const std::filesystem::path folder = std::filesystem::path(*output).parent_path();
        if (!folder.empty()) made.Make(folder);
    }
}

// Turns a job's exception into a reported failure, so the other jobs go on; one that left a
// worker's thread would end the whole program. Each job writes to its own notes, which are
// reported even if it fails.
void RunJob(const TManifestLine& line, TBatchReport& report) {
    std::ostringstream notes;
    std::optional<std::string> failure;
    try {
        RenderManifestLine(line, notes);
    } catch (const std::bad_alloc&) {
        failure = "Out of memory";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    report.Finished(line.number, notes.str(), std::move(failure));
}

void RunJobs(const std::vector<TManifestLine>& jobs, int workers, TBatchReport& report) {
    // Each worker takes the next index when it is free, so a long job holds up only its own
    // worker. The atomic step gives an index to one worker alone, and an index past the end stops
    // the worker that drew it.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            RunJob(jobs[i], report);
    };
    // Declared after the counter and the lambda, so it is destroyed first: its threads are joined
    // while what they refer to is still there. That join also means every job has finished when
    // this function returns.
    std::vector<std::jthread> threads;
    // Starts at 1 because the calling thread is a worker too: four workers are three new threads
    // and this one.
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
}

int WorkerCount(const TBatchOptions& options, std::size_t jobs) {
    // With 8 usable threads, 3 jobs get 3 workers and 100 jobs get 8. No jobs still give 1, whose
    // loop ends at once. The clamp needs an upper bound of at least 1.
    return static_cast<int>(
        std::clamp<std::size_t>(jobs, 1, static_cast<std::size_t>(UsableThreads(options.jobs))));
}

} // namespace

CLI::App* AddBatchCommand(CLI::App& app, TBatchOptions& options) {
    CLI::App* batch =
        app.add_subcommand("batch", "Render every job of a JSON Lines manifest, several at a time");
    batch
        ->add_option("manifest", options.manifest,
                     Wrapped("One JSON object per line whose keys are the render command's long "
                             "option names, for example {\"depth\": \"a.png\", \"output\": "
                             "\"a-out.png\", \"seed\": 7}; flags take true or false"))
        ->type_name("JOBS.jsonl")
        ->required()
        ->check(FileName(TFileKind::Manifest));
    batch
        ->add_option_function<std::string>(
            "--jobs",
            [&options](const std::string& text) {
                options.jobs = ParseWholeOption<int>("--jobs", text, 1, kMaxThreads);
            },
            "Jobs run at once (default: one per core)")
        ->type_name("N");
    batch
        ->add_option_function<std::string>(
            "--shard", [&options](const std::string& text) { options.shard = ParseShard(text); },
            Wrapped("Run only the lines whose number (from 1) modulo N is I, so that N machines "
                    "share one manifest"))
        ->type_name("I/N");
    batch->add_flag("--force", options.force, "Render jobs whose output exists too");
    batch->add_flag("-q,--quiet", options.quiet, "No progress bar");
    return batch;
}

int RunBatch(const TBatchOptions& options) {
    const std::vector<TManifestLine> lines = ReadManifest(options.manifest);
    // Given the whole manifest, before the shard and the existing outputs narrow it, so every
    // machine sharing it judges the same lines.
    RefuseSharedOutputs(lines);
    std::vector<TManifestLine> jobs;
    int skipped = 0;
    for (const TManifestLine& line : lines) {
        // Lines of other shards are not counted as skipped; they appear nowhere in the tally.
        if (!InShard(line, options.shard)) continue;
        if (!options.force && OutputExists(line))
            ++skipped;
        else
            jobs.push_back(line);
    }
    TMadeFolders made;
    // Before the workers start, so the folders are made by one thread and are there when the first
    // job writes.
    MakeOutputFolders(jobs, made);
    TBatchReport report(static_cast<int>(jobs.size()), options.quiet);
    RunJobs(jobs, WorkerCount(options, jobs.size()), report);
    // Only after all jobs have ended: earlier, a folder could be removed while a job was about to
    // write into it.
    made.RemoveEmpty();
    const std::vector<TFailure> failures = report.Failures();
    // With 10 lines in the shard, 2 outputs already there and 1 failure, this says 7 done, 2
    // skipped, 1 failed.
    std::cerr << "dotforge-cli: " << jobs.size() - failures.size() << " done, " << skipped
              << " skipped (output exists), " << failures.size() << " failed\n";
    for (const TFailure& failure : failures) {
        // A message may have several lines; each is printed with its job's line number.
        std::istringstream lines(failure.message);
        for (std::string text; std::getline(lines, text);)
            std::cerr << "  line " << failure.line << ": " << text << '\n';
    }
    // One failed job is enough for exit code 1. Skipped jobs do not count against the run.
    return failures.empty() ? 0 : 1;
}

} // namespace dotforge::cli
