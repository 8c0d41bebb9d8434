#include "output.h"

#include <cstring>

#include "platform.h"

void Output::keepPaceWith(platform::OutputKind reader) {
  holdLimit_ = reader == platform::OutputKind::pipe ? kPipeHold : kCapacity;
  pushAtLineEnd_ = reader == platform::OutputKind::terminal;
}

Output& Output::write(std::string_view piece) {
  if (piece.empty()) return *this;
  lineOpen_ = true;
  while (!piece.empty()) {
    if (used_ >= holdLimit_) push();
    const std::size_t room = holdLimit_ - used_;
    const std::size_t take = piece.size() < room ? piece.size() : room;
    std::memcpy(buffer_ + used_, piece.data(), take);
    used_ += take;
    piece.remove_prefix(take);
  }
  return *this;
}

Output& Output::write(long long number) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* at = end;
  unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                            : static_cast<unsigned long long>(number);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--at = '-';
  return write(std::string_view(at, static_cast<std::size_t>(end - at)));
}

Output& Output::endLine() {
  write("\r\n");
  lineOpen_ = false;
  if (pushAtLineEnd_) push();
  return *this;
}

void Output::endOpenLine() {
  if (lineOpen_) endLine();
}

void Output::showPiece() {
  if (pushAtLineEnd_) push();
}

void Output::push() {
  // A user break that came is seen before the write, which would stop at it: the break's own
  // push then writes what is held here.
  platform::pollUserBreak();
  if (used_ == 0) return;
  // Taken before the sink runs, so that a push from inside it finds nothing to hand over.
  const std::size_t size = used_;
  used_ = 0;
  const platform::WriteStatus status = sink_(buffer_, size);
  if (status != platform::WriteStatus::done && failureAction_ != nullptr) {
    failureAction_(failureContext_, status);
  }
}

void Output::onFailure(FailureAction action, const void* context) {
  failureAction_ = action;
  failureContext_ = context;
}

Output& standardOutput() {
  static constinit Output output(platform::writeOutput);
  return output;
}
