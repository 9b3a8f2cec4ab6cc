#pragma once
#include <webkit2/webkit2.h>

#include <memory>

#include "framework/core/plugin.h"
#include "framework/gtk/gobject_ptr.h"

namespace talvane::gtk {

// One page call's answer. Holds the reply (and the script context the answer is made in)
// until it is sent, so it outlives a window closed meanwhile; sent at most once, and a
// call dropped unanswered is refused rather than left waiting.
class PendingAnswer {
 public:
  PendingAnswer(JSCContext* js, WebKitScriptMessageReply* reply);
  PendingAnswer(const PendingAnswer&) = delete;
  PendingAnswer& operator=(const PendingAnswer&) = delete;
  ~PendingAnswer();

  // Only the first answer counts.
  void send(const framework::Reply& result);

 private:
  struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* r) const { webkit_script_message_reply_unref(r); }
  };
  using ReplyPtr = std::unique_ptr<WebKitScriptMessageReply, ReplyUnref>;
  GObjectPtr<JSCContext> js_;
  ReplyPtr reply_;
};

}  // namespace talvane::gtk
