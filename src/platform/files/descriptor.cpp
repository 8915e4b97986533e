// SPDX-License-Identifier: MIT
#include "platform/files/descriptor.h"

#include <cerrno>

#include "platform/files/system_calls.h"

namespace platform {

Descriptor::~Descriptor() {
  Close();
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int Descriptor::Close() {
  if (fd_ < 0) return 0;
  // Linux frees the descriptor even when a signal interrupts the close.
  if (TheSystemCalls().close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return -1;
  return 0;
}

}  // namespace platform
