/*
 * Decodes the data argument of FsPlugin's write_file and write into raw bytes, choosing the
 * decoder by JSON type.
 */
#include "framework/plugins/fs/byte_data.h"

#include "framework/core/base64.h"

namespace talvane::framework {

Result<std::string> bytes_from_json(const nlohmann::json& data) {
  if (data.is_array()) {
    std::string bytes;
    bytes.reserve(data.size());
    for (const auto& b : data) {
      // Checked before the cast to char, where 256 would turn into 0 and be written without
      // notice.
      if (!b.is_number_integer() || b.get<long long>() < 0 || b.get<long long>() > 255)
        return error("The data must be bytes (0 to 255)");
      bytes.push_back(static_cast<char>(b.get<long long>()));
    }
    return bytes;
  }
  if (data.is_string()) {
    auto bytes = base64_decode(data.get_ref<const std::string&>());
    if (!bytes) return error("The data is not valid Base64");
    return std::move(*bytes);
  }
  return error("The data must be a list of bytes or Base64 text");
}

}  // namespace talvane::framework
