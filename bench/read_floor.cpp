// The least a program that reads every byte of its files must do: for each file named, open,
// fstat, read to the end in blocks of 256 KiB, close; one thread, nothing else. bench/run.sh
// times the programs against it, so that a ratio says how far a scan is from the reading alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  std::vector<char> block(256 * 1024);
  unsigned long long total = 0;
  for (int i = 1; i < argc; ++i) {
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) return 1;
    struct stat info;
    if (fstat(fd, &info) != 0) return 1;
    for (;;) {
      const ssize_t got = read(fd, block.data(), block.size());
      if (got < 0) return 1;
      if (got == 0) break;
      total += static_cast<unsigned long long>(got);
    }
    close(fd);
  }
  // Printed, so that no compiler can take the reads for work without effect.
  std::printf("%llu\n", total);
  return 0;
}
