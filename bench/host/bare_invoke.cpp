// The floor for a page's call into the host: a bare WebKitGTK script-message
// round trip with a reply, timed in the page after a warm-up loop and printed in milliseconds.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  char* text = jsc_value_to_string(value);
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "null");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  g_free(text);
  return TRUE;
}

static void on_title(WebKitWebView* view, GParamSpec*, gpointer) {
  std::string title = webkit_web_view_get_title(view) ? webkit_web_view_get_title(view) : "";
  if (title.rfind("done:", 0) != 0) return;
  std::printf("%s\n", title.c_str() + 5);
  std::fflush(stdout);
  gtk_main_quit();
}

int main(int argc, char** argv) {
  int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
  gtk_init(&argc, &argv);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::bench", G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bench", nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "notify::title", G_CALLBACK(on_title), nullptr);
  // The same warm-up as the host gets: one whole loop untimed, then the timed one.
  std::string page =
      "<script>(async () => { const h = window.webkit.messageHandlers.bench; const n = " + std::to_string(calls) +
      "; const loop = async () => { for (let i = 0; i < n; i++) JSON.parse(await "
      "h.postMessage(JSON.stringify({command: 'noop', args: {}}))) }; await loop(); const t0 = performance.now(); "
      "await loop(); document.title = 'done:' + (performance.now() - t0) })()</script>";
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "app://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
