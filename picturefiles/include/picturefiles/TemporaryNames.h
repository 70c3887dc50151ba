#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dotforge {

// Temporary files and folders are named prefix + process id + "-" + a random number + suffix, and
// their process holds a lock on them while it lives, so that a later run can tell a killed run's
// leftovers from the work of a run still going.
std::string TemporaryName(std::string_view prefix, std::string_view suffix);

// Takes the lock on an open temporary file or folder, for as long as fd stays open.
void HoldTemporary(int fd);

// Removes the temporaries of this kind in folder that no live process holds: their process has
// ended and no one has them locked. Each folder and kind is looked through once a run; any
// failure only leaves them where they are.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view prefix,
                            std::string_view suffix);

} // namespace dotforge
