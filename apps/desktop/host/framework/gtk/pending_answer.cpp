/*
 * Gives a page's call its one answer, as JSON text or as an error message. The reply pointer
 * doubles as the mark that an answer is still owed: send() empties it, and the destructor refuses
 * the call if it is still set.
 */
#include "framework/gtk/pending_answer.h"

#include "framework/core/json_text.h"

namespace talvane::gtk {

PendingAnswer::PendingAnswer(JSCContext* js, WebKitScriptMessageReply* reply)
    : js_(js ? JSC_CONTEXT(g_object_ref(js)) : nullptr), reply_(webkit_script_message_reply_ref(reply)) {}

PendingAnswer::~PendingAnswer() {
  if (!reply_) return;
  webkit_script_message_reply_return_error_message(reply_.get(), "The call was dropped unanswered");
}

void PendingAnswer::send(const framework::Reply& result) {
  if (!reply_) return;
  // Taken out before anything is sent, so a later send() and the destructor both find nothing left
  // to answer.
  ReplyPtr reply = std::move(reply_);
  if (!result.ok()) {
    webkit_script_message_reply_return_error_message(reply.get(), result.error().c_str());
    return;
  }
  GObjectPtr<JSCValue> text(js_ ? jsc_value_new_string(js_.get(), framework::json_text(*result).c_str()) : nullptr);
  if (text)
    webkit_script_message_reply_return_value(reply.get(), text.get());
  else
    webkit_script_message_reply_return_error_message(reply.get(), "The reply could not be delivered");
}

}  // namespace talvane::gtk
