#include "framework/plugins/fs/byte_data.h"

#include <glib.h>

namespace talvane::framework {
namespace {

bool is_base64(const std::string& text) {
  size_t padding = 0;
  for (char c : text) {
    if (c == '=') {
      ++padding;
      continue;
    }
    bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!alphabet || padding) return false;
  }
  return text.size() % 4 == 0 && padding <= 2;
}

}  // namespace

Result<std::string> bytes_from_json(const nlohmann::json& data) {
  if (data.is_array()) {
    std::string bytes;
    bytes.reserve(data.size());
    for (const auto& b : data) {
      if (!b.is_number_integer() || b.get<long long>() < 0 || b.get<long long>() > 255)
        return error("The data must be bytes (0 to 255)");
      bytes.push_back(static_cast<char>(b.get<long long>()));
    }
    return bytes;
  }
  if (data.is_string()) {
    auto text = data.get<std::string>();
    if (!is_base64(text)) return error("The data is not valid Base64");
    gsize length = 0;
    guchar* decoded = g_base64_decode(text.c_str(), &length);
    std::string bytes(reinterpret_cast<char*>(decoded), length);
    g_free(decoded);
    return bytes;
  }
  return error("The data must be a list of bytes or Base64 text");
}

}  // namespace talvane::framework
