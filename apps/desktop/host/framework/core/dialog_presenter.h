#pragma once
#include <optional>
#include <string>
#include <vector>

namespace talvane::framework {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct SaveDialogRequest {
  std::optional<std::string> default_path;  // a file name, or a path whose folder opens first
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
};

enum class MessageKind { Info, Warning, Error };
enum class MessageButtons { Ok, OkCancel, YesNo };

struct MessageRequest {
  std::string message;
  std::optional<std::string> title;
  MessageKind kind = MessageKind::Info;
  MessageButtons buttons = MessageButtons::Ok;
};

// Shows a dialog and waits for the person's answer. The GTK one is the real one;
// tests answer with a scripted one.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // The chosen path, or nothing when cancelled. Overwriting an existing file is confirmed first.
  virtual std::optional<std::string> save(const SaveDialogRequest& request) = 0;
  // True for OK or Yes.
  virtual bool message(const MessageRequest& request) = 0;
};

}  // namespace talvane::framework
