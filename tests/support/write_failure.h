#pragma once
// Makes every write past a given file size fail (EFBIG) while the object
// lives: a real failure in the middle of writing a file, which also works
// for root (a read-only folder does not stop root).

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace vantrel::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing us
    getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_ {};
  void (*oldHandler_)(int) = nullptr;
};

// Lets file permissions hold for root too while the object lives: the
// calling thread's effective right to override them (CAP_DAC_OVERRIDE) is
// dropped and given back afterwards, so a read-only file or folder refuses
// root's writes as it refuses a user's. Without the right (a user) nothing
// changes.
class PermissionsHoldForRoot {
 public:
  PermissionsHoldForRoot() {
    if (::syscall(SYS_capget, &header_, old_) != 0) return;
    __user_cap_data_struct reduced[2] = {old_[0], old_[1]};
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionsHoldForRoot() {
    if (dropped_) ::syscall(SYS_capset, &header_, old_);
  }
  PermissionsHoldForRoot(const PermissionsHoldForRoot&) = delete;
  PermissionsHoldForRoot& operator=(const PermissionsHoldForRoot&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct old_[2] = {};
  bool dropped_ = false;
};

}  // namespace vantrel::testing
