#include "http/response.h"

#include <unistd.h>

namespace talvane::http {

FileBody::~FileBody() {
  if (fd >= 0) ::close(fd);
}

namespace {
Response json_response(int status, const nlohmann::json& body) {
  Response response;
  response.status = status;
  // Replace invalid UTF-8 rather than fail: stored text is returned as it came.
  response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return response;
}
}  // namespace

// The data is moved, not copied, into the envelope: lists can be large.
Response ok(nlohmann::json data, int status) {
  nlohmann::json body = nlohmann::json::object();
  body["status"] = "success";
  body["data"] = std::move(data);
  return json_response(status, body);
}

Response ok_paged(nlohmann::json data, nlohmann::json pagination) {
  nlohmann::json body = nlohmann::json::object();
  body["status"] = "success";
  body["data"] = std::move(data);
  body["meta"]["pagination"] = std::move(pagination);
  return json_response(200, body);
}

// Keys in the order the json tree sorts them: data, meta, status.
Response ok_text(std::string data_json, int status) {
  Response response;
  response.status = status;
  response.body.reserve(data_json.size() + 32);
  response.body += "{\"data\":";
  response.body += data_json;
  response.body += ",\"status\":\"success\"}";
  return response;
}

Response ok_paged_text(std::string data_json, const nlohmann::json& pagination) {
  const std::string meta = pagination.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Response response;
  if (data_json.capacity() >= data_json.size() + meta.size() + 64) {
    // Reuse the data's buffer rather than copy 100s of KB.
    response.body = std::move(data_json);
    response.body.insert(0, "{\"data\":");
  } else {
    response.body.reserve(data_json.size() + meta.size() + 64);
    response.body += "{\"data\":";
    response.body += data_json;
  }
  response.body += ",\"meta\":{\"pagination\":";
  response.body += meta;
  response.body += "},\"status\":\"success\"}";
  return response;
}

Response bare_json(nlohmann::json body) { return json_response(200, body); }

Response no_content() {
  Response response;
  response.status = 204;
  response.content_type.clear();
  return response;
}

Response error_response(int status, const std::string& message, const std::string& code) {
  nlohmann::json body = {{"status", "error"}, {"message", message}};
  if (!code.empty()) body["code"] = code;
  return json_response(status, body);
}

}  // namespace talvane::http
