#pragma once
// A full disk for the tests, without a file system of its own: while one of
// these lives, no regular file of the process can grow beyond `bytes` (a write
// past it fails with EFBIG, SIGXFSZ ignored). Raising it again is the disk
// getting room back. Whole process; restore before anything else writes.

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        set(bytes);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void set(rlim_t bytes) {
        rlimit r = old_;
        r.rlim_cur = bytes < old_.rlim_max ? bytes : old_.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    void lift() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
    void (*old_signal_)(int) = SIG_DFL;
};
