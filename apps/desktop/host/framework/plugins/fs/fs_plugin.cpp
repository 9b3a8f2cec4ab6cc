/*
 * Writes files for pages, either in one call (write_file) or through a numbered handle that open
 * gives out, write uses and close drops. Both ways of opening pass through open_checked, which
 * resolves the path, tests it against the call's scopes or the save dialog's pick, and inspects
 * the opened descriptor. files_ owns the open descriptors, and an entry stays until close erases
 * it. Scopes are tested at opening only; a later write needs just the id.
 */
#include "framework/plugins/fs/fs_plugin.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "framework/core/app.h"
#include "framework/core/args.h"
#include "framework/core/io/write_all.h"
#include "framework/plugins/dialog/chosen_save_path.h"
#include "framework/plugins/fs/byte_data.h"
#include "framework/plugins/fs/path_scope.h"
#include "framework/plugins/fs/resolved_path.h"

namespace talvane::framework {
namespace {

// These defaults suit write_file, which never changes truncate; open sets all four from the page's
// options, each false when not given.
struct OpenFlags {
  bool append = false;
  bool truncate = true;
  bool create = true;
  bool create_new = false;
};

// A value that is not a boolean, such as 1 or "true", counts as absent.
bool flag(const nlohmann::json& options, const char* key, bool fallback) {
  if (!options.is_object() || !options.contains(key) || !options[key].is_boolean()) return fallback;
  return options[key].get<bool>();
}

// Opens the file inside the checked folder without following a link at its name, and only
// if it is (or becomes) a regular file with this one name: another hard link to it could
// be anywhere. It is truncated only once that is known. A file chosen in a save dialog is
// allowed once, and only a successful open spends that.
Result<UniqueFd> open_checked(App& app, const Invocation& call, const std::string& path, const OpenFlags& flags) {
  auto resolved = resolve_for_writing(path);
  if (!resolved) return Error{resolved.error()};
  auto* chosen = app.state().get<ChosenSavePath>();
  // Both sides are resolved paths, so a pick made through a linked folder still matches; an empty
  // record equals no path.
  bool picked = chosen && chosen->peek() == resolved->path();
  // A picked file skips the scopes altogether, deny values included.
  if (!picked && !path_in_scope(call.scope_allow, call.scope_deny, resolved->path()))
    return error("forbidden path: " + path);
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no reader; it is cleared again
  // before the descriptor is handed out.
  int mode = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  if (flags.append) mode |= O_APPEND;
  // createNew wins over create: O_EXCL makes the open fail when the name already exists.
  if (flags.create_new)
    mode |= O_CREAT | O_EXCL;
  else if (flags.create)
    mode |= O_CREAT;
  // Opened relative to the folder's descriptor, so renaming or replacing a folder on the path
  // after the check cannot lead elsewhere.
  UniqueFd fd(::openat(resolved->folder_fd(), resolved->name().c_str(), mode, 0666));
  if (!fd.valid()) {
    if (errno == ELOOP) return error("forbidden path: " + path + " is a symbolic link");
    return error("Failed to open " + path + ": " + std::strerror(errno));
  }
  struct stat info;
  // Asks the descriptor rather than the name, which could point to another file by now.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return error("Not a regular file: " + path);
  if (info.st_nlink > 1) return error("forbidden path: " + path + " has other names (hard links)");
  // O_TRUNC at the open would have emptied the file before these checks. Append wins over
  // truncate, so with both set the old contents stay.
  if (!flags.append && flags.truncate && ::ftruncate(fd.get(), 0) != 0)
    return error("Failed to empty " + path + ": " + std::strerror(errno));
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  if (picked) chosen->forget();
  return fd;
}

}  // namespace

std::optional<Reply> FsPlugin::invoke(App& app, const Invocation& call, const std::string& command) {
  if (command == "write_file") return write_file(app, call);
  if (command == "open") return open(app, call);
  if (command == "write") return write(call);
  return std::nullopt;
}

Reply FsPlugin::write_file(App& app, const Invocation& call) {
  auto path = string_arg(call, "path");
  if (!path) return Error{path.error()};
  auto data = required_arg(call, "data");
  if (!data) return Error{data.error()};
  // Decoded before the file is opened, so bad data neither empties an existing file nor uses up
  // the pick.
  auto bytes = bytes_from_json(*data);
  if (!bytes) return Error{invalid_args(call, "data", bytes.error())};
  nlohmann::json options = call.args.contains("options") ? call.args["options"] : nlohmann::json::object();
  OpenFlags flags;
  flags.append = flag(options, "append", false);
  flags.create = flag(options, "create", true);
  flags.create_new = flag(options, "createNew", false);
  auto fd = open_checked(app, call, *path, flags);
  if (!fd) return Error{fd.error()};
  if (auto written = write_all(fd->get(), *bytes); !written)
    return error("Failed to write the file: " + written.error());
  return nlohmann::ordered_json(nullptr);
}

Reply FsPlugin::open(App& app, const Invocation& call) {
  auto path = string_arg(call, "path");
  if (!path) return Error{path.error()};
  nlohmann::json options = call.args.contains("options") ? call.args["options"] : nlohmann::json::object();
  // Either option is enough: append alone also counts as opening for writing.
  if (!flag(options, "write", false) && !flag(options, "append", false))
    return error("Files can only be opened for writing");
  OpenFlags flags;
  flags.append = flag(options, "append", false);
  flags.truncate = flag(options, "truncate", false);
  flags.create = flag(options, "create", false);
  flags.create_new = flag(options, "createNew", false);
  auto fd = open_checked(app, call, *path, flags);
  if (!fd) return Error{fd.error()};
  // Ids count up and are not handed out again after a close, so an old id cannot reach a newer
  // file.
  long rid = next_rid_++;
  files_.emplace(rid, std::move(*fd));
  return nlohmann::ordered_json(rid);
}

Reply FsPlugin::write(const Invocation& call) {
  auto rid = required_arg(call, "rid");
  if (!rid) return Error{rid.error()};
  if (!rid->is_number_integer()) return error(invalid_args(call, "rid", "invalid type: expected an integer"));
  auto it = files_.find(rid->get<long>());
  if (it == files_.end()) return error("No file is open with the resource id " + rid->dump());
  auto data = required_arg(call, "data");
  if (!data) return Error{data.error()};
  auto bytes = bytes_from_json(*data);
  if (!bytes) return Error{invalid_args(call, "data", bytes.error())};
  // The descriptor keeps its position, so successive writes follow one another.
  if (auto written = write_all(it->second.get(), *bytes); !written)
    return error("Failed to write the file: " + written.error());
  // Counts decoded bytes, not the text sent: the Base64 text "QUJD" replies 3.
  return nlohmann::ordered_json(bytes->size());
}

bool FsPlugin::close(long rid) { return files_.erase(rid) > 0; }

}  // namespace talvane::framework
