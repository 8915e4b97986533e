// SPDX-License-Identifier: MIT
#include "support/single_byte_locale.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/temporary_directory.h"

// Compiles a locale with one byte a character by running localedef, and switches the process to it
// for a scope. SingleByteLocale runs the tool on its first call and hands out the directory and
// name; ScopedCharacterSet takes these, sets LOCPATH and LC_CTYPE, and puts both back at its end.
// Both settings belong to the whole process, so scopes must end in the reverse order of their
// start.
extern char** environ;

namespace testing_support {

namespace {

constexpr const char* kName = "en_US.ISO-8859-15";

// localedef's exit status, or -1 where it could not be run.
int RunLocaledef(const std::filesystem::path& into) {
  std::string output = (into / kName).string();
  std::vector<std::string> arguments = {"localedef", "-i", "en_US", "-f", "ISO-8859-15", output};
  std::vector<char*> argv;
  // The pointers borrow from `arguments`, which must stay unchanged until the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its warnings about the definitions are of no concern here.
  posix_spawn_file_actions_addopen(&actions, 1, (into / "localedef.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Standard error copies standard output after that was opened on the log; the other way round it
  // would keep its old target.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

std::optional<MadeLocale> SingleByteLocale(std::string& why) {
  // Declared before `status`, whose initialiser needs the path. A failed run is remembered too and
  // not tried again.
  static const std::unique_ptr<TemporaryDirectory> directory =
      std::make_unique<TemporaryDirectory>("tirvo-locale");
  static const int status = RunLocaledef(directory->Path());
  // localedef says 1 for warnings it wrote the locale despite.
  if (status < 0 || status > 1 || !std::filesystem::exists(directory->Path() / kName)) {
    why = "no en_US.ISO-8859-15 could be made with localedef (package locales)";
    return std::nullopt;
  }
  return MadeLocale{directory->Path(), kName};
}

ScopedCharacterSet::ScopedCharacterSet(const MadeLocale& locale)
    : saved_(std::setlocale(LC_CTYPE, nullptr)) {
  // Copied before setenv, which may invalidate the pointer getenv gave.
  if (const char* path = std::getenv("LOCPATH")) savedPath_ = path;
  setenv("LOCPATH", locale.directory.c_str(), 1);
  taken_ = std::setlocale(LC_CTYPE, locale.name.c_str()) != nullptr;
}

ScopedCharacterSet::~ScopedCharacterSet() {
  if (savedPath_) {
    setenv("LOCPATH", savedPath_->c_str(), 1);
  } else {
    unsetenv("LOCPATH");
  }
  // Comes after LOCPATH is back, so the saved locale is looked up where it was found before.
  std::setlocale(LC_CTYPE, saved_.c_str());
}

}  // namespace testing_support
