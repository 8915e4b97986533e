/*
 * Creates a uniquely named directory and deletes it with its owner; mkdtemp writes the final name
 * into `pattern`, so path_ is set afterwards.
 */
#include "temporary_directory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace bench {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tirvo-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  // Keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
