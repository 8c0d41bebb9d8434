/*
 * Builds a hash table of list entries once, with collisions moved on to the next free slot, and
 * looks a name up by walking from its hash slot to the first empty one.
 */
#include "folded_index.h"

#include "name_match.h"

namespace {

// FNV-1a over the folded bytes.
std::size_t foldedHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(foldCase(c));
    hash *= 1099511628211ULL;
  }
  // Mixes the high half into the low bits, the only ones the slot mask keeps.
  return static_cast<std::size_t>(hash ^ hash >> 32);
}

bool sameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}

}  // namespace

FoldedIndex::FoldedIndex(const NameList& list) : list_(list) {
  std::size_t size = 16;
  // Doubling keeps the size a power of two, as the mask needs, and leaves empty slots to end every
  // probe: 9 names get 32 slots.
  while (size < 2 * list.size())
    size *= 2;
  slots_.assign(size, NameList::kEnd);
  for (NameList::Entry entry = list.first(); entry != NameList::kEnd; entry = list.next(entry)) {
    std::size_t slot = slotOf(list.name(entry));
    while (slots_[slot] != NameList::kEnd)
      slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = entry;
  }
}

std::size_t FoldedIndex::slotOf(std::string_view name) const {
  return foldedHash(name) & (slots_.size() - 1);
}

void FoldedIndex::find(std::string_view name, std::vector<NameList::Entry>& found) const {
  for (std::size_t slot = slotOf(name); slots_[slot] != NameList::kEnd;
       slot = (slot + 1) & (slots_.size() - 1)) {
    // A match doesn't end the walk, as other case variants share the hash and lie further along
    // the same run.
    if (sameFolded(list_.name(slots_[slot]), name)) found.push_back(slots_[slot]);
  }
}
