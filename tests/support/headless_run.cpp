// SPDX-License-Identifier: MIT
#include "support/headless_run.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/headless/headless_host.h"
#include "platform/pc/pc.h"
#include "support/file_bytes.h"

namespace testing_support {

namespace fs = std::filesystem;

Listed RunListing(const fs::path& directory, const shell::ListingRequest& request,
                  const fs::path& output) {
  const fs::path before = fs::current_path();
  fs::current_path(directory);
  // An absolute `output` replaces `directory` in the join, so "/dev/full" stays "/dev/full" while
  // "stdout" lands in the directory.
  const fs::path outputPath = directory / output;
  const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Listed listed;
  {
    // The block destroys the host before its descriptor is closed; the outcome is declared outside
    // to outlive it.
    platform::HeadlessHost host(fd, request.seed);
    platform::Pc pc(host);
    platform::PcInUse inUse(pc);
    listed.outcome = shell::RunScriptedListing(request);
  }
  close(fd);
  // A device is not read back, as it may hold nothing or never end; `output` then stays empty.
  if (fs::is_regular_file(outputPath)) listed.output = ReadFileBytes(outputPath);
  fs::current_path(before);
  return listed;
}

Listed RunCommandLine(const fs::path& directory, const std::vector<std::string>& arguments) {
  const shell::CommandLineAnswer answer = shell::ReadCommandLine(arguments);
  if (answer.listing) return RunListing(directory, *answer.listing);
  return {{answer.status, answer.errors}, answer.output};
}

}  // namespace testing_support
