// A program built with the same options as margineer and pagomet, with a call that fortify can
// check: a copy of a run-time length into an array of a size known where the copy is made.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char copy[8];
  const char* text = argc > 1 ? argv[1] : "";
  std::memcpy(copy, text, std::strlen(text) + 1);
  std::puts(copy);
  return 0;
}
