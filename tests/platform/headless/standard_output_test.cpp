// SPDX-License-Identifier: MIT
// The listing of a run without a terminal, as standard output gets it.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/printer/spooler.h"

namespace {

// Each write the listing makes, as one message of a packet socket keeps it.
std::vector<std::string> WritesOfListing(const std::vector<std::string>& lines) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    ADD_FAILURE() << "no socket pair";
    return {};
  }
  std::vector<std::string> writes;
  std::thread reader([&] {
    std::string message(1 << 20, '\0');
    for (ssize_t got; (got = recv(ends[1], message.data(), message.size(), 0)) > 0;) {
      writes.push_back(message.substr(0, static_cast<std::size_t>(got)));
    }
  });
  {
    platform::HeadlessHost host(ends[0]);
    const std::unique_ptr<platform::PrintJob> job = host.StartPrintJob();
    for (const std::string& line : lines) {
      job->Write(line);
      job->EndLine();
    }
    job->Finish();
  }
  shutdown(ends[0], SHUT_WR);
  reader.join();
  close(ends[0]);
  close(ends[1]);
  return writes;
}

// Writes of 32 KiB, half of a pipe as the system makes it: the pipe takes
// one while its reader still reads the one before, and the listing never
// waits for a reader that keeps up. Only the last write is shorter.
TEST(StandardOutput, TheListingGoesOutIn32KiBWrites) {
  std::vector<std::string> lines;
  std::string expected;
  for (int i = 0; i < 6'000; ++i) {
    lines.push_back(std::string(static_cast<std::size_t>(i % 97), 'a' + static_cast<char>(i % 26)));
    expected += lines.back() + "\n";
  }
  const std::vector<std::string> writes = WritesOfListing(lines);
  ASSERT_GT(writes.size(), 2u);
  std::string received;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (i + 1 < writes.size()) {
      EXPECT_EQ(writes[i].size(), 32u * 1024) << "write " << i;
    }
    received += writes[i];
  }
  EXPECT_EQ(received, expected);
}

}  // namespace
