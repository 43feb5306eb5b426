#pragma once
#include <string>
#include <string_view>

namespace engine::storage {

/// Writes all of `bytes` to `fd`, through short writes and interruptions; false on an error
/// (errno says which).
bool WriteAll(int fd, std::string_view bytes);

/// Syncs the folder `dir`, which makes renames and removals in it durable.
void SyncFolder(const std::string& dir);

}  // namespace engine::storage
