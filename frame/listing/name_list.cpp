/*
 * Packs names and flags into blocks and addresses each name by a 32-bit entry, the block number in
 * the upper 16 bits and the offset within the block in the lower 16. Adding appends to the last
 * block and opens another when the name doesn't fit. In sorted order a block is sorted when the
 * next one is opened, and finish() sorts the last. Sorting moves names about inside their block,
 * so entries taken before it may afterwards point at another name or into the middle of one.
 */
#include "name_list.h"

#include <algorithm>
#include <cstring>

// Each name is stored as a header and its bytes. The header holds the length and the flag as
// (length << 1 | flag): one byte below 128, otherwise two, the first with its top bit set.
NameList::Header NameList::readHeader(const char* at) {
  const auto first = static_cast<unsigned char>(at[0]);
  if (first < 0x80) return {1, std::size_t{first} >> 1, (first & 1) != 0};
  const std::size_t value = (first & 0x7Fu) | std::size_t{static_cast<unsigned char>(at[1])} << 7;
  return {2, value >> 1, (value & 1) != 0};
}

void NameList::add(std::string_view name, bool flag) {
  const std::size_t value = name.size() << 1 | (flag ? 1 : 0);
  // The flag takes one bit, so names of up to 63 bytes have a one-byte header.
  const std::size_t headerSize = value < 0x80 ? 1 : 2;
  const std::size_t size = headerSize + name.size();
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < size) {
    // A full block is sorted into a new one, and its old bytes hold the next names: sorting
    // costs no memory beyond the names.
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kBlockSize);
    if (order_ == Order::byteOrderInEachBlock && !blocks_.empty()) {
      bytes = sortBlock(blocks_.back(), std::move(bytes));
    }
    blocks_.push_back({std::move(bytes), kBlockSize, 0, 0});
  }
  Block& block = blocks_.back();
  char* at = block.bytes.get() + block.used;
  if (headerSize == 1) {
    at[0] = static_cast<char>(value);
  } else {
    // The low seven bits go first: a 100-byte name with its flag set has the value 201, stored as
    // 0xC9 0x01 and read back as 73 + 128.
    at[0] = static_cast<char>(0x80 | (value & 0x7F));
    at[1] = static_cast<char>(value >> 7);
  }
  std::memcpy(at + headerSize, name.data(), name.size());
  block.used += size;
  ++block.names;
  ++count_;
}

std::unique_ptr<char[]> NameList::sortBlock(Block& block, std::unique_ptr<char[]> into) {
  std::vector<std::uint16_t> order;
  order.reserve(block.names);
  for (std::size_t offset = 0; offset < block.used;) {
    // Offsets stay below the 64 KiB block size, so 16 bits hold them.
    order.push_back(static_cast<std::uint16_t>(offset));
    const Header header = readHeader(block.bytes.get() + offset);
    offset += header.size + header.nameLength;
  }
  const char* bytes = block.bytes.get();
  auto nameAt = [bytes](std::uint16_t offset) {
    const Header header = readHeader(bytes + offset);
    return std::string_view(bytes + offset + header.size, header.nameLength);
  };
  // Compares the name bytes alone, as unsigned values; length and flag in the header don't affect
  // the order.
  std::sort(order.begin(), order.end(),
            [&nameAt](std::uint16_t a, std::uint16_t b) { return nameAt(a) < nameAt(b); });
  std::size_t used = 0;
  for (const std::uint16_t offset : order) {
    const Header header = readHeader(bytes + offset);
    std::memcpy(into.get() + used, bytes + offset, header.size + header.nameLength);
    used += header.size + header.nameLength;
  }
  std::swap(block.bytes, into);
  return into;
}

void NameList::finish() {
  if (order_ != Order::byteOrderInEachBlock || blocks_.empty()) return;
  Block& last = blocks_.back();
  sortBlock(last, std::make_unique_for_overwrite<char[]>(last.used));
  // The new buffer holds just the used bytes, so the capacity must shrink with it; the next add()
  // then opens a block instead of writing past the end.
  last.capacity = last.used;
}

const char* NameList::at(Entry entry) const {
  return blocks_[entry >> kBlockBits].bytes.get() + (entry & (kBlockSize - 1));
}

NameList::Entry NameList::nextInBlock(Entry entry) const {
  const Block& block = blocks_[entry >> kBlockBits];
  const Header header = readHeader(at(entry));
  const std::size_t offset = (entry & (kBlockSize - 1)) + header.size + header.nameLength;
  // From entry 0x20005, a one-byte header and a three-byte name lead to 0x20009, still in block 2.
  return offset < block.used ? static_cast<Entry>((entry & ~(kBlockSize - 1)) | offset) : kEnd;
}

NameList::Entry NameList::next(Entry entry) const {
  const Entry inBlock = nextInBlock(entry);
  if (inBlock != kEnd) return inBlock;
  const std::size_t block = (entry >> kBlockBits) + 1;
  // A block is opened only to take a name at once, so its start is a valid entry.
  return block < blocks_.size() ? blockStart(block) : kEnd;
}

std::string_view NameList::name(Entry entry) const {
  const char* place = at(entry);
  const Header header = readHeader(place);
  return {place + header.size, header.nameLength};
}

bool NameList::flag(Entry entry) const {
  return readHeader(at(entry)).flag;
}
