#pragma once

#include "scene/Mesh.h"
#include "scene/SceneErrors.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

namespace dotforge::scene {

// What the model reader's child process sends its parent: a tag byte, then either the model
// (up axis, counts, vertices, triangles) or a failure (its fault and message), in this machine's
// byte order.
class TWireWriter {
  public:
    explicit TWireWriter(int fd) : fd_(fd) {}
    void Model(const TModel& model);
    void Failure(const std::string& message, TModelFault fault);

  private:
    void Bytes(const void* data, std::size_t size);
    int fd_;
};

struct TWireResult {
    enum class Kind { Model, Failure, Broken };
    Kind kind = Kind::Broken;
    TModel model;
    std::string message;
    TModelFault fault = TModelFault::Other;
    bool timedOut = false; // Broken because the deadline passed
    bool stopped = false;  // Broken because a stop was requested
};

// Broken when the stream ends early, says something impossible, or the deadline passes.
class TWireReader {
  public:
    TWireReader(int fd, std::chrono::steady_clock::time_point deadline, std::stop_token stop = {})
        : fd_(fd), deadline_(deadline), stop_(std::move(stop)) {}
    TWireResult Read();

  private:
    bool Bytes(void* data, std::size_t size);
    bool ReadModel(TModel& model);
    int fd_;
    std::chrono::steady_clock::time_point deadline_;
    std::stop_token stop_;
    bool timedOut_ = false;
    bool stopped_ = false;
};

} // namespace dotforge::scene
