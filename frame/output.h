// The one output stream of both programs: buffered, every line ended by CR LF.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform.h"

/// Buffered standard output; pieces continue the current line until endLine(). Until
/// keepPaceWith() says otherwise, it hands its bytes over in blocks of 64 KiB.
class Output {
 public:
  using Sink = platform::WriteStatus (*)(const char* data, std::size_t size);
  using FailureAction = void (*)(const void* context, platform::WriteStatus status);

  /// An output that hands its bytes to sink when the buffer fills or is pushed out.
  explicit constexpr Output(Sink sink) : sink_(sink) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  /// Sets how much waits before it is handed over, after what reads it: to a terminal each line
  /// as it ends; to a pipe or socket at most 4 KiB, so its reader sees reports as they come and a
  /// reader that has gone is noticed soon; to a file or device blocks of 64 KiB.
  void keepPaceWith(platform::OutputKind reader);
  /// Appends a piece to the current line.
  Output& write(std::string_view piece);
  /// Appends a number in decimal, with a minus sign when negative.
  Output& write(long long number);
  /// Ends the current line with carriage return and line feed.
  Output& endLine();
  /// Ends the current line if anything stands on it.
  void endOpenLine();
  /// Hands the line so far over now to a terminal, where a person waits to see each piece of
  /// a progress line as it comes; other readers get it with the block it falls in.
  void showPiece();
  /// Hands everything buffered to the sink now; safe to call again from inside the sink (a
  /// push from there hands nothing over twice).
  void push();
  /// A hand-over that the sink does not complete calls action(context, status) (which may end
  /// the program); without an action the bytes are dropped.
  void onFailure(FailureAction action, const void* context);

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;
  static constexpr std::size_t kPipeHold = 4 * 1024;
  Sink sink_;
  std::size_t holdLimit_ = kCapacity;
  bool pushAtLineEnd_ = false;
  FailureAction failureAction_ = nullptr;
  const void* failureContext_ = nullptr;
  std::size_t used_ = 0;
  bool lineOpen_ = false;
  char buffer_[kCapacity] = {};
};

/// The process's standard output.
Output& standardOutput();
