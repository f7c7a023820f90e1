// The results files of the shards of one ensemble joined into one, in set order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kova::ensemble {

// The text of the joined file; nothing, with the reason naming the file, when a file cannot
// be read, its header differs from the first file's, or two files hold the same set.
std::optional<std::string> mergeResults(const std::vector<std::string>& paths, std::string& message);

}  // namespace kova::ensemble
