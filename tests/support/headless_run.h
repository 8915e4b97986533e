// SPDX-License-Identifier: MIT
#pragma once
// The command line's listings run in the test's process as the program runs
// them: a headless host, standard output written to a file.

#include <filesystem>
#include <string>
#include <vector>

#include "shell/scripted_listing.h"

namespace testing_support {

struct Listed {
  shell::ListingOutcome outcome;
  std::string output;  // what standard output got
};

// The listing of `request`, run in `directory`, standard output going to
// `output` there (a name under /dev for a device).
Listed RunListing(const std::filesystem::path& directory, const shell::ListingRequest& request,
                  const std::filesystem::path& output = "stdout");

// The whole command line as the program reads it, then its listing if it
// asks for one: the status, standard output and standard error.
Listed RunCommandLine(const std::filesystem::path& directory,
                      const std::vector<std::string>& arguments);

}  // namespace testing_support
