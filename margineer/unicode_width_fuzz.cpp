// Fuzz target: the Unicode scan against the model that decodes the text first and then takes
// the byte scan's steps one character at a time, as UTF-8 and as UTF-16 in both byte orders
// (the input as it is, and after a byte order mark), with and without the byte set and dots,
// with every instruction set the processor runs, by blocks and by the exact loop alone.
// Text of ASCII alone measures as the byte scan measures it, and valid UTF-8 measures the same
// in UTF-16. The input's size picks the dots' step, the form and whether a mark comes first, so
// that each input costs one reference scan and every one is tried over the inputs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "unicode_width_testing.h"

namespace {

void checkForm(TextForm form, const std::uint8_t* b, std::size_t n, std::size_t step) {
  const ScanResult want = referenceUnicodeScan(form, b, n, step);
  for (const InstructionSet set : availableInstructionSets()) {
    for (const UnicodePaths paths : {UnicodePaths::blocks, UnicodePaths::exactLoopOnly}) {
      for (const bool collect : {true, false}) {
        const ScanResult got = unicodeScanWith(set, paths, form, b, n, collect, step);
        if (got.longest != want.longest || got.dots != want.dots) std::abort();
        if (collect && !(got.seen == want.seen)) std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t steps[] = {0, size / 3, 1 + size / 7};
  const std::size_t step = steps[size % 3];
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TextForm forms[] = {TextForm::utf8, TextForm::utf16le, TextForm::utf16be};
  const TextForm form = forms[size / 3 % 3];
  if (size / 9 % 2 == 0) {
    checkForm(form, data, size, step);
  } else {
    const std::string mark = form == TextForm::utf8      ? "\xEF\xBB\xBF"
                             : form == TextForm::utf16le ? "\xFF\xFE"
                                                         : "\xFE\xFF";
    const std::string marked = mark + text;
    checkForm(form, reinterpret_cast<const std::uint8_t*>(marked.data()), marked.size(), step);
  }

  std::string ascii = text;
  for (char& c : ascii)
    c = static_cast<char>(c & 0x7F);
  const auto* a = reinterpret_cast<const std::uint8_t*>(ascii.data());
  if (textFormOf(a, size) != TextForm::bytes) std::abort();
  if (!(unicodeScanWith(TextForm::utf8, a, size, true, step) ==
        referenceScan(a, size, step, LineFeedWidth::noColumn))) {
    std::abort();
  }

  bool valid = true;
  for (const ModelChar& c : modelUtf8(data, size))
    valid = valid && !c.damaged;
  if (valid) {
    for (const bool bigEndian : {false, true}) {
      const std::string wide = utf16Of(text, bigEndian);
      const auto* w = reinterpret_cast<const std::uint8_t*>(wide.data());
      const ScanResult asUtf8 = unicodeScanWith(TextForm::utf8, data, size, true, 0);
      const ScanResult asUtf16 = unicodeScanWith(bigEndian ? TextForm::utf16be : TextForm::utf16le,
                                                 w, wide.size(), true, 0);
      if (asUtf8.longest != asUtf16.longest || !(asUtf8.seen == asUtf16.seen)) std::abort();
    }
  }
  return 0;
}
