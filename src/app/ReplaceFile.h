#pragma once

#include <string>
#include <string_view>

namespace app {

// Writes bytes to path through a temporary file beside it that is renamed over path once every
// byte is on the disk, so a failed write leaves the old file (or none) and never a cut-off one.
// A path that is not a regular file (a device, a pipe) is written directly. False with the
// reason in error.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace app
