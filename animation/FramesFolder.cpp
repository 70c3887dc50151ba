// The frames go to a hidden folder beside them and move into place only when the whole animation
// is done, so that a failed run leaves the disk as it was. The frames of an earlier run move
// aside into that hidden folder as the new ones come in, so that the folder then holds this
// run's frames only, and come back when a writer finished after this one fails.

#include "FrameWriterKinds.h"
#include "WriterErrors.h"
#include "picturefiles/MadeFolders.h"
#include "picturefiles/PictureFiles.h"
#include "picturefiles/TemporaryNames.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingPrefix = ".dotforge-frames-";

std::string FrameName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%03d.png", index);
    return name;
}

// frame000.png, frame001.png, ..., frame1000.png: the names a run gives its frames.
bool IsFrameName(std::string_view name) {
    if (!name.starts_with("frame") || !name.ends_with(".png")) return false;
    const std::string_view number = name.substr(5, name.size() - 9);
    return number.size() >= 3 && number.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

class TFramesFolder : public IFrameWriter {
  public:
    explicit TFramesFolder(const fs::path& folder) : folder_(folder) {
        if (const std::error_code error = made_.Make(folder_)) Refuse(folder_, error.message());
        RemoveStaleTemporaries(folder_, kStagingPrefix, "");
        staging_ = folder_ / TemporaryName(kStagingPrefix, "");
        std::error_code error;
        if (!fs::create_directory(staging_, error) || error)
            Refuse(folder_, error ? error.message() : "cannot make a folder in it");
        stagingFd_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (stagingFd_ >= 0) HoldTemporary(stagingFd_);
    }

    ~TFramesFolder() override {
        if (stagingFd_ >= 0) ::close(stagingFd_);
        std::error_code ignored;
        // Earlier frames that could not be put back stay in it rather than be lost.
        if (!keepStaging_) fs::remove_all(staging_, ignored);
        if (!finished_) made_.RemoveEmpty();
    }

    void Add(const TBitmap& frame) override {
        const fs::path path = staging_ / FrameName(frames_);
        try {
            SavePngFile(frame, path);
        } catch (const EPictureFileError& error) {
            CannotWrite(folder_ / FrameName(frames_),
                        error.Reason().empty() ? error.what() : error.Reason());
        }
        ++frames_;
    }

    void Finish() override {
        const std::vector<std::string> earlier = EarlierFrames();
        std::error_code error;
        fs::create_directory(staging_ / "earlier", error);
        if (error) CannotWrite(folder_, error.message());
        for (const std::string& name : earlier) {
            fs::rename(folder_ / name, staging_ / "earlier" / name, error);
            if (error) Undo(folder_ / name, error.message());
            movedAside_.push_back(name);
        }
        for (int index = 0; index < frames_; ++index) {
            fs::rename(staging_ / FrameName(index), folder_ / FrameName(index), error);
            if (error) Undo(folder_ / FrameName(index), error.message());
            ++placed_;
        }
        finished_ = true;
    }

    void Revert() override {
        std::error_code error;
        for (; placed_ > 0; --placed_) {
            fs::rename(folder_ / FrameName(placed_ - 1), staging_ / FrameName(placed_ - 1), error);
            if (error) keepStaging_ = true;
        }
        for (; !movedAside_.empty(); movedAside_.pop_back()) {
            fs::rename(staging_ / "earlier" / movedAside_.back(), folder_ / movedAside_.back(),
                       error);
            if (error) keepStaging_ = true;
        }
        finished_ = false;
    }

  private:
    // The frames an earlier run left here, which go when this run's come in. A name of ours
    // taken by anything but a file is refused before anything moves: it is not ours to remove.
    std::vector<std::string> EarlierFrames() const {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(folder_, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (!IsFrameName(name)) continue;
            if (IsRegularFile(entry->path()))
                names.push_back(name);
            else
                CannotWrite(entry->path(), "it is there already and is not a file");
        }
        if (error) CannotWrite(folder_, error.message());
        return names;
    }

    [[noreturn]] void Undo(const fs::path& path, const std::string& reason) {
        Revert();
        CannotWrite(path, reason);
    }

    [[noreturn]] void Refuse(const fs::path& path, const std::string& reason) {
        made_.RemoveEmpty();
        CannotWrite(path, reason);
    }

    fs::path folder_;
    TMadeFolders made_;
    fs::path staging_;
    int stagingFd_ = -1;
    int frames_ = 0;
    int placed_ = 0;
    std::vector<std::string> movedAside_;
    bool finished_ = false;
    bool keepStaging_ = false;
};

} // namespace

std::unique_ptr<IFrameWriter> FramesFolder(const fs::path& folder) {
    return std::make_unique<TFramesFolder>(folder);
}

} // namespace dotforge::animation
