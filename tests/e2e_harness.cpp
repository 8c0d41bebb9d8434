#include "e2e_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path freshDirectory() {
  std::string pattern = (fs::temp_directory_path() / "e2e_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

Result run(const std::string& program, const std::vector<std::string>& args,
           const std::vector<Fixture>& files) {
  const fs::path top = freshDirectory();
  const fs::path work = top / "work";
  fs::create_directory(work);
  for (const Fixture& file : files) {
    const fs::path path = work / file.path;
    if (!file.path.empty() && file.path.back() == '/') {
      fs::create_directories(path);
      continue;
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file.content;
  }
  const fs::path outPath = top / "stdout";
  const fs::path errPath = top / "stderr";

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv)
    pointers.push_back(a.data());
  pointers.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(work.c_str()) != 0) {
      _exit(126);
    }
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Result result{readWhole(outPath), readWhole(errPath),
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
  fs::remove_all(top);
  return result;
}

void expectCase(const std::string& program, const Case& c) {
  const Result result = run(program, c.args, c.files);
  EXPECT_EQ(result.output, c.expectedOutput);
  EXPECT_EQ(result.exitCode, c.expectedExitCode);
  EXPECT_EQ(result.errors, "");
}

std::string lines(std::initializer_list<std::string_view> text) {
  std::string out;
  for (std::string_view line : text)
    out.append(line).append("\r\n");
  return out;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out.append(s);
  return out;
}

std::string programPath(std::string_view name) {
  if (name == "margineer") return MARGINEER_PATH;
  return PAGOMET_PATH;
}

}  // namespace e2e
