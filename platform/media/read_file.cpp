/*
 * Loads a regular file into a string in one read, checking its type and size before the buffer is
 * allocated.
 */
#include "platform/media/read_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace platform::media {

Result<std::string> readMediaFile(const std::string& linuxPath, std::size_t maxBytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(linuxPath.c_str(), "rb"), &std::fclose);
    if (!f)
        return fail("cannot open " + linuxPath);
    struct stat st {};
    // Asks the open handle, not the path, so the checks and the read concern the same file; a
    // directory stops here.
    if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return fail("not a file: " + linuxPath);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail("file too large: " + linuxPath);
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return fail("cannot read " + linuxPath);
    return bytes;
}

} // namespace platform::media
