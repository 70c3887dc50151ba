/*
 * Carries a model or a failure message through a pipe between two processes. A message is a tag
 * byte, a small header with its sizes, and then the raw data; the reader must take the fields in
 * the order the writer sends them. Values go as they lie in memory, so both ends need the same
 * type layouts and byte order. The reader also watches a deadline and a stop request while it
 * waits.
 */
#include "MeshWire.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace dotforge::scene {
namespace {

constexpr std::uint8_t kModelTag = 1;
constexpr std::uint8_t kFailureTag = 2;
// As the importer's own limits: a count past these is a broken stream.
constexpr std::uint64_t kMaxTriangles = std::uint64_t{1} << 26;
// Enough for triangles that share no vertex.
constexpr std::uint64_t kMaxVertices = 3 * kMaxTriangles;
constexpr std::uint64_t kMaxMessage = 1 << 16;

} // namespace

void TWireWriter::Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A pipe may take only part of the data, so the loop goes on from where the last write
        // ended.
        const ssize_t written = write(fd_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return; // the parent has gone; nobody is left to tell
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void TWireWriter::Model(const TModel& model) {
    const std::uint8_t header[2] = {kModelTag, static_cast<std::uint8_t>(model.up)};
    const std::uint64_t counts[2] = {model.mesh.vertices.size(), model.mesh.triangles.size()};
    Bytes(header, sizeof header);
    Bytes(counts, sizeof counts);
    Bytes(model.mesh.vertices.data(), model.mesh.vertices.size() * sizeof(TVec3f));
    Bytes(model.mesh.triangles.data(),
          model.mesh.triangles.size() * sizeof(model.mesh.triangles[0]));
}

void TWireWriter::Failure(const std::string& message, TModelFault fault) {
    const std::uint8_t header[2] = {kFailureTag, static_cast<std::uint8_t>(fault)};
    // Longer messages are cut to 65536 bytes, the most that Read accepts.
    const std::uint64_t size = std::min<std::uint64_t>(message.size(), kMaxMessage);
    Bytes(header, sizeof header);
    Bytes(&size, sizeof size);
    Bytes(message.data(), size);
}

// True only when all the bytes have arrived. The deadline covers the whole conversation, not each
// call, so a slow trickle of data cannot extend it.
bool TWireReader::Bytes(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        // Rounded down to whole milliseconds, so less than one left counts as time out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut_ = true;
            return false;
        }
        if (stop_.stop_requested()) {
            stopped_ = true;
            return false;
        }
        // Short waits, so that a stop is seen within a tenth of a second.
        pollfd wait{fd_, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready < 0 && errno != EINTR) return false;
        // Nothing yet, or a signal: go round to check the deadline and the stop again.
        if (ready <= 0) continue;
        const ssize_t got = read(fd_, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the writing end was closed before the message was complete.
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool TWireReader::ReadModel(TModel& model) {
    std::uint8_t up = 0;
    std::uint64_t counts[2] = {};
    if (!Bytes(&up, 1) || !Bytes(counts, sizeof counts)) return false;
    // Checked before the resizing below, so a broken count cannot ask for an enormous allocation.
    if (up > static_cast<std::uint8_t>(TUpAxis::Z) || counts[0] > kMaxVertices ||
        counts[1] > kMaxTriangles)
        return false;
    model.up = static_cast<TUpAxis>(up);
    model.mesh.vertices.resize(counts[0]);
    model.mesh.triangles.resize(counts[1]);
    if (!Bytes(model.mesh.vertices.data(), counts[0] * sizeof(TVec3f)) ||
        !Bytes(model.mesh.triangles.data(), counts[1] * sizeof(model.mesh.triangles[0])))
        return false;
    // Each index must name a received vertex, so code that looks up corners in this mesh stays
    // within the array.
    for (const auto& triangle : model.mesh.triangles)
        for (const std::uint32_t index : triangle)
            if (index >= counts[0]) return false;
    return true;
}

// The kind is set only once the whole message has been read and checked, so a message cut short is
// not reported as a model or a failure.
TWireResult TWireReader::Read() {
    TWireResult result;
    std::uint8_t tag = 0;
    if (Bytes(&tag, 1)) {
        if (tag == kModelTag && ReadModel(result.model)) {
            result.kind = TWireResult::Kind::Model;
        } else if (tag == kFailureTag) {
            std::uint8_t fault = 0;
            std::uint64_t size = 0;
            if (Bytes(&fault, 1) && fault <= static_cast<std::uint8_t>(TModelFault::ReaderFailed) &&
                Bytes(&size, sizeof size) && size <= kMaxMessage) {
                result.fault = static_cast<TModelFault>(fault);
                result.message.resize(size);
                if (Bytes(result.message.data(), size)) result.kind = TWireResult::Kind::Failure;
            }
        }
    }
    // Copied on every path, so the caller can tell a timeout or a stop from a stream that simply
    // broke off.
    result.timedOut = timedOut_;
    result.stopped = stopped_;
    return result;
}

} // namespace dotforge::scene
