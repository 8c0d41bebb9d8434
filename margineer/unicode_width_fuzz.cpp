// Fuzz target: the Unicode scan against the model that decodes the text first and then takes
// the byte scan's steps one character at a time, in every form of kDecodedForms (the input as
// it is, and after the form's byte order mark), with and without the byte set and dots,
// with every instruction set the processor runs, by blocks and by the exact loop alone.
// Text of ASCII alone measures as the byte scan measures it, and valid UTF-8 measures the same
// in every form. The input's size picks the dots' step, the form and whether its mark comes
// first, so that each input costs one reference scan and every one is tried over the inputs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "encoded_text.h"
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

// Valid UTF-8 text in `encoding`; a form without its case here fails to compile (-Wswitch).
std::string encodedIn(Encoding encoding, const std::string& utf8) {
  switch (encoding) {
    case Encoding::utf8:
      return utf8;
    case Encoding::utf16le:
      return utf16Of(utf8, false);
    case Encoding::utf16be:
      return utf16Of(utf8, true);
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t steps[] = {0, size / 3, 1 + size / 7};
  const std::size_t step = steps[size % 3];
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t formCount = sizeof(kDecodedForms) / sizeof(kDecodedForms[0]);
  const DecodedForm& form = kDecodedForms[size / 3 % formCount];
  if (size / (3 * formCount) % 2 == 0) {
    checkForm(form.form, data, size, step);
  } else {
    const ByteOrderMark& mark = byteOrderMarkOf(form.encoding);
    const std::string marked = std::string(mark.bytes, mark.bytes + mark.size) + text;
    const auto* m = reinterpret_cast<const std::uint8_t*>(marked.data());
    checkForm(form.form, m, marked.size(), step);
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
    const ScanResult asUtf8 = unicodeScanWith(TextForm::utf8, data, size, true, 0);
    for (const DecodedForm& form : kDecodedForms) {
      const std::string other = encodedIn(form.encoding, text);
      const auto* o = reinterpret_cast<const std::uint8_t*>(other.data());
      const ScanResult got = unicodeScanWith(form.form, o, other.size(), true, 0);
      if (got.longest != asUtf8.longest || !(got.seen == asUtf8.seen)) std::abort();
    }
  }
  return 0;
}
