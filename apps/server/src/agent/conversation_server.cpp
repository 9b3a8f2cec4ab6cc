#include "agent/conversation_server.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "agent/agent_routes.h"
#include "agent/agent_tokens.h"
#include "agent/answer_speech.h"
#include "agent/conversation_protocol.h"
#include "agent/session_knowledge.h"
#include "agent/speech_score.h"
#include "agent/study_agent.h"
#include "http/response.h"
#include "http/websocket.h"
#include "sessions/session_routes.h"
#include "util/crypto.h"
#include "util/log.h"
#include "voices/speech_synth.h"
#include "voices/voice_catalog.h"

namespace talvane::agent {

namespace {

using Clock = std::chrono::steady_clock;

// A pause this long ends a spoken question.
constexpr double kEndOfQuestionSeconds = 0.8;
// A client may run ahead of the recogniser, but not by much: it speaks as it goes.
constexpr double kMaxBacklogSeconds = 30;
constexpr size_t kMaxMessageBytes = 64 * 1024;
// Questions waiting behind the one being answered; more are refused.
constexpr size_t kMaxWaitingJobs = 8;
// Of the conversations allowed at once, no more than this many are one user's.
constexpr size_t kMaxConversationsPerUser = 2;
// An answer's speech (40 to 60 KB a second of it) goes out as fast as it is
// made, some ten seconds of speech a second: a client that reads keeps far
// below this, even one that stops for seconds; one that does not is dropped.
constexpr size_t kMaxUnsentBytes = 4 * 1024 * 1024;
// With the test controls on, the agent of a session with this title cannot start, this
// question cannot be answered, and this one is answered only once a question behind it has
// been refused for the full queue (or after ten seconds): the failures a test has to bring about.
constexpr std::string_view kTestCannotStartTitle = "Test: the agent cannot start";
constexpr std::string_view kTestCannotAnswerQuestion = "Test: the agent cannot answer";
constexpr std::string_view kTestSlowQuestion = "Test: the agent is slow to answer";

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The session as the user may read it now; throws an HttpError when they may not.
sessions::SessionRow readable_session(AppContext& ctx, const std::string& user_id, const std::string& session_id) {
  http::Request asker;
  asker.caller = http::Caller{user_id, {}, {}};
  return sessions::session_for_caller(ctx, asker, session_id, sessions::SessionNeed::Read);
}

std::string query_value(SoupServerMessage* msg, const char* name) {
  GUri* uri = soup_server_message_get_uri(msg);
  const char* query = uri != nullptr ? g_uri_get_query(uri) : nullptr;
  if (query == nullptr) return {};
  const std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> params(
      g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr), g_hash_table_unref);
  if (!params) return {};
  const auto* value = static_cast<const char*>(g_hash_table_lookup(params.get(), name));
  return value != nullptr ? value : "";
}

}  // namespace

// How the start went: the voice's sample rate and the holder, or why it was refused.
struct ConversationServer::Opening {
  int sample_rate = 0;
  std::string user_id;
  std::string refusal_code;  // empty when the conversation may begin
  std::string refusal;
};

// What a conversation's jobs share with the main loop. The jobs run on the
// agent's threads one after another (`jobs`); what they make for the client
// goes through `outbox` to the main loop, in order.
struct ConversationServer::Core {
  using Job = std::function<void(const std::shared_ptr<Core>&)>;
  using Event = std::function<void(Conversation&)>;

  std::string token;
  const voices::ReadingVoice* voice = nullptr;
  GMainContext* context = nullptr;
  std::weak_ptr<Conversation> conversation;  // read on the main loop only
  http::WorkerPool* pool = nullptr;
  std::atomic<uint64_t> current_answer{0};  // jobs of other answers stop
  std::atomic<bool> ended{false};
  std::atomic<bool> recheck_waiting{false};  // one check of the rights at a time waits among the jobs
  std::atomic<bool> refused_busy{false};     // a question was refused for the full queue

  std::mutex mutex;
  std::deque<Job> jobs;
  bool running = false;
  std::deque<Event> outbox;
  bool flush_scheduled = false;

  // Touched by the jobs alone.
  std::string user_id;
  std::string session_id;
  std::optional<StudyAgent> agent;

  static void post(const std::shared_ptr<Core>& core, Job job);
  static void deliver(const std::shared_ptr<Core>& core, Event event);
  bool waiting_too_much() {
    std::lock_guard lock(mutex);
    return jobs.size() >= kMaxWaitingJobs;
  }
  bool answering(uint64_t answer_id) const { return !ended && current_answer == answer_id; }
};

void ConversationServer::Core::post(const std::shared_ptr<Core>& core, Job job) {
  {
    std::lock_guard lock(core->mutex);
    core->jobs.push_back(std::move(job));
    if (core->running) return;
    core->running = true;
  }
  core->pool->push([core] {
    while (true) {
      Job next;
      {
        std::lock_guard lock(core->mutex);
        if (core->jobs.empty()) {
          core->running = false;
          return;
        }
        next = std::move(core->jobs.front());
        core->jobs.pop_front();
      }
      next(core);
    }
  });
}

void ConversationServer::Core::deliver(const std::shared_ptr<Core>& core, Event event) {
  {
    std::lock_guard lock(core->mutex);
    core->outbox.push_back(std::move(event));
    if (core->flush_scheduled) return;
    core->flush_scheduled = true;
  }
  g_main_context_invoke_full(
      core->context, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        const auto& core = *static_cast<std::shared_ptr<Core>*>(data);
        std::deque<Event> events;
        {
          std::lock_guard lock(core->mutex);
          events.swap(core->outbox);
          core->flush_scheduled = false;
        }
        // A conversation that has gone needs nothing more.
        const auto conversation = core->conversation.lock();
        if (!conversation) return G_SOURCE_REMOVE;
        for (auto& event : events) event(*conversation);
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Core>(core), [](gpointer data) { delete static_cast<std::shared_ptr<Core>*>(data); });
}

struct ConversationServer::Conversation {
  ConversationServer* server = nullptr;
  SoupWebsocketConnection* connection = nullptr;  // a reference held
  gulong message_handler = 0;
  gulong closed_handler = 0;
  guint tick_timer = 0;
  guint mode_timer = 0;
  std::shared_ptr<Core> core;
  std::string id;
  std::string user_id;   // the token's holder, once the conversation has begun
  bool open = true;      // false once a close is under way: nothing more is sent
  bool started = false;  // conversation_started went out
  Clock::time_point began = Clock::now();
  Clock::time_point last_activity = Clock::now();
  double audio_seconds = 0;
  SpeechScore score;
  std::unique_ptr<speech::StreamWorker> listener;
  uint64_t answers = 0;  // answers asked for so far
  uint64_t answer = 0;   // the one being given or heard, 0 for none
  bool speaking = false;
  Clock::time_point speaking_until = Clock::now();

  void send(const std::string& frame) {
    if (!open) return;
    // A client that does not read what it is sent is dropped, not fed.
    if (http::websocket::backlog(connection) > kMaxUnsentBytes) {
      log_line("study agent conversation dropped: its client reads nothing of what it is sent");
      stop(SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Not reading");
      return;
    }
    http::websocket::send_text(connection, frame);
  }
  // Closes, with nothing more sent; the "closed" signal finishes the rest.
  void stop(gushort code, const char* reason) {
    if (!open) return;
    open = false;
    core->ended = true;
    core->current_answer = 0;
    if (listener) listener->stop();
    http::websocket::close(connection, code, reason);
  }
  // Sends the last frame and closes.
  void close_with(const std::string& frame, gushort code, const char* reason) {
    send(frame);
    stop(code, reason);
  }
  void fail(std::string_view code, const std::string& message, gushort close_code, const char* reason) {
    close_with(error_frame(code, message), close_code, reason);
  }
  void withdrawn() {
    if (!open) return;
    log_line("study agent conversation ended: its user may no longer read the session");
    fail("access_withdrawn", "You may no longer read this session.", SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION,
         "Rights withdrawn");
  }
  void touch() { last_activity = Clock::now(); }
};

ConversationServer::ConversationServer(AppContext& ctx, speech::RecogniserPool& recognisers)
    : ctx_(ctx),
      recognisers_(recognisers),
      pool_(std::make_unique<http::WorkerPool>(static_cast<size_t>(ctx.options.agent_conversations),
                                               static_cast<size_t>(ctx.options.agent_conversations) * 2)) {}

ConversationServer::~ConversationServer() {
  {
    std::lock_guard lock(recheck_mutex_);
    if (recheck_ != nullptr) {
      g_source_destroy(recheck_);
      g_source_unref(recheck_);
      recheck_ = nullptr;
    }
  }
  for (auto& [raw, conversation] : conversations_) {
    conversation->core->ended = true;
    conversation->core->current_answer = 0;
  }
  // Jobs under way end at their next step; what they still send is dropped.
  pool_.reset();
  for (auto& [raw, conversation] : conversations_) {
    if (conversation->listener) conversation->listener->stop();
    g_signal_handler_disconnect(conversation->connection, conversation->message_handler);
    g_signal_handler_disconnect(conversation->connection, conversation->closed_handler);
    if (conversation->tick_timer != 0) g_source_remove(conversation->tick_timer);
    if (conversation->mode_timer != 0) g_source_remove(conversation->mode_timer);
    conversation->close_with(ended_frame("server_stopping", "The server is stopping."), SOUP_WEBSOCKET_CLOSE_GOING_AWAY,
                             "Server shutting down");
    conversation->listener.reset();
    g_object_unref(conversation->connection);
  }
  conversations_.clear();
  retired_.clear();
  if (context_ != nullptr) g_main_context_unref(context_);
}

void ConversationServer::attach(SoupServer* server) {
  context_ = g_main_context_ref_thread_default();
  ctx_.rights_withdrawn.listen([this] { rights_withdrawn(); });
  // The token is checked once the socket is open: until then little of what the client sends is read.
  http::websocket::serve(server, kPath, {kMaxMessageBytes, true},
                         {ctx_.options.allowed_origins, "This origin may not talk to the study agent."}, nullptr,
                         open_socket, this);
}

void ConversationServer::open_socket(SoupServerMessage* msg, SoupWebsocketConnection* connection, gpointer data) {
  static_cast<ConversationServer*>(data)->start(msg, connection);
}

size_t ConversationServer::live_conversations() const {
  return static_cast<size_t>(std::count_if(conversations_.begin(), conversations_.end(),
                                           [](const auto& entry) { return entry.second->open; }));
}

void ConversationServer::start(SoupServerMessage* msg, SoupWebsocketConnection* connection) {
  reap_listeners();
  const bool full = live_conversations() >= static_cast<size_t>(ctx_.options.agent_conversations);
  auto conversation = std::make_shared<Conversation>();
  conversation->server = this;
  conversation->connection = static_cast<SoupWebsocketConnection*>(g_object_ref(connection));
  conversation->id = new_uuid();
  auto core = std::make_shared<Core>();
  core->token = query_value(msg, "token");
  const voices::ReadingVoice* voice = voices::find_reading_voice(query_value(msg, "voice_id"));
  core->voice = voice != nullptr ? voice : voices::find_reading_voice(kDefaultAgentVoiceId);
  core->context = context_;
  core->conversation = conversation;
  core->pool = pool_.get();
  conversation->core = core;
  Conversation* raw = conversation.get();
  conversations_.emplace(raw, conversation);

  raw->message_handler = g_signal_connect(
      connection, "message", G_CALLBACK(+[](SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
        auto& conversation = *static_cast<Conversation*>(data);
        if (!conversation.open) return;
        if (type != SOUP_WEBSOCKET_DATA_TEXT) {
          conversation.send(error_frame("bad_message", "Messages must be JSON text frames, not binary ones."));
          return;
        }
        gsize size = 0;
        const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
        conversation.server->take_frame(conversation, std::string_view(bytes != nullptr ? bytes : "", size));
      }),
      raw);
  raw->closed_handler = g_signal_connect(connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection*, gpointer data) {
                                           auto& conversation = *static_cast<Conversation*>(data);
                                           conversation.server->end(conversation);
                                         }),
                                         raw);

  if (full) {
    log_line(std::string("GET ") + kPath + " 101 (too many conversations)");
    raw->fail("too_many_conversations", "Too many conversations with the study agent are running; try again later.",
              SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Too many conversations");
    return;
  }
  Core::post(core, [this](const std::shared_ptr<Core>& core) { open(core); });
}

void ConversationServer::open(const std::shared_ptr<Core>& core) {
  Opening opening;
  try {
    const auto holder = core->token.empty() ? std::nullopt : consume_agent_token(ctx_.db, core->token);
    if (!holder) {
      opening.refusal_code = "bad_token";
      opening.refusal = "The conversation token is invalid, expired or already used.";
    } else {
      // Rights can be taken away after the token was given: they are checked again.
      const auto session = readable_session(ctx_, holder->user_id, holder->session_id);
      opening.user_id = core->user_id = holder->user_id;
      if (ctx_.options.test_controls && session.title == kTestCannotStartTitle)
        throw std::runtime_error("made to fail by the test controls");
      core->session_id = holder->session_id;
      core->agent.emplace(load_knowledge(ctx_.db, core->session_id));
      // A first word wakes the synthesiser and tells its sample rate.
      opening.sample_rate = voices::synthesise(*core->voice, "Hello.").sample_rate;
    }
  } catch (const http::HttpError&) {
    opening.refusal_code = "bad_token";
    opening.refusal = "The holder of this conversation token may not read its session.";
  } catch (const std::exception& error) {
    log_line(std::string("error: starting a study agent conversation: ") + error.what());
    opening.refusal_code = "server_error";
    opening.refusal = "The study agent could not start.";
  }
  Core::deliver(core, [opening](Conversation& conversation) { conversation.server->begin(conversation, opening); });
}

void ConversationServer::rights_withdrawn() {
  std::lock_guard lock(recheck_mutex_);
  if (recheck_ != nullptr) return;  // one check of them all covers every withdrawal before it
  recheck_ = g_idle_source_new();
  g_source_set_priority(recheck_, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      recheck_,
      [](gpointer self) -> gboolean {
        static_cast<ConversationServer*>(self)->recheck_readers();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  g_source_attach(recheck_, context_);
}

void ConversationServer::recheck_readers() {
  {
    std::lock_guard lock(recheck_mutex_);
    g_source_unref(recheck_);
    recheck_ = nullptr;
  }
  // Among each conversation's jobs, so that one still opening is checked once it has.
  for (auto& [raw, conversation] : conversations_) {
    if (!conversation->open || conversation->core->recheck_waiting.exchange(true)) continue;
    Core::post(conversation->core, [this](const std::shared_ptr<Core>& core) { recheck_reader(core); });
  }
}

void ConversationServer::recheck_reader(const std::shared_ptr<Core>& core) const {
  core->recheck_waiting = false;
  if (core->ended || !core->agent) return;  // gone, or refused when it opened
  try {
    readable_session(ctx_, core->user_id, core->session_id);
  } catch (const http::HttpError&) {
    Core::deliver(core, [](Conversation& conversation) { conversation.withdrawn(); });
  } catch (const std::exception& error) {
    log_line(std::string("error: checking a study agent conversation's rights: ") + error.what());
  }
}

void ConversationServer::begin(Conversation& conversation, const Opening& opening) {
  if (!conversation.open) return;
  if (!opening.refusal_code.empty()) {
    log_line(std::string("GET ") + kPath + " 101 (" + opening.refusal_code + ")");
    conversation.fail(opening.refusal_code, opening.refusal, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION,
                      opening.refusal_code == "bad_token" ? "Authentication failed" : "Could not start");
    return;
  }
  const auto users =
      static_cast<size_t>(std::count_if(conversations_.begin(), conversations_.end(), [&](const auto& entry) {
        return entry.second->open && entry.second->started && entry.second->user_id == opening.user_id;
      }));
  if (users >= kMaxConversationsPerUser) {
    log_line(std::string("GET ") + kPath + " 101 (too many conversations of one user)");
    conversation.fail("too_many_conversations",
                      "You have too many conversations with the study agent open; end one first.",
                      SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Too many conversations");
    return;
  }
  conversation.started = true;
  conversation.user_id = opening.user_id;
  http::websocket::accept(conversation.connection);
  conversation.began = conversation.last_activity = Clock::now();
  const ConversationLimits limits{ctx_.options.agent_time_limit_seconds, ctx_.options.agent_idle_timeout_seconds};
  conversation.send(started_frame(conversation.id, conversation.core->voice->id, opening.sample_rate, limits));
  conversation.send(mode_frame("listening"));
  conversation.tick_timer = g_timeout_add_seconds(
      1,
      +[](gpointer data) -> gboolean {
        auto& conversation = *static_cast<Conversation*>(data);
        conversation.server->tick(conversation);
        return G_SOURCE_CONTINUE;
      },
      &conversation);
  log_line(std::string("GET ") + kPath + " 101 (conversation started)");
}

void ConversationServer::take_frame(Conversation& conversation, std::string_view text) {
  auto frame = read_client_frame(text);
  if (auto* bad = std::get_if<BadFrame>(&frame)) {
    conversation.send(error_frame(bad->code, bad->error));
    return;
  }
  if (auto* audio = std::get_if<UserAudio>(&frame)) {
    take_audio(conversation, std::move(audio->samples));
  } else if (std::holds_alternative<UserAudioEnd>(frame)) {
    // Silence as long as a pause ends what was being said, so it is heard to its end.
    if (conversation.listener && conversation.started)
      conversation.listener->push(
          std::vector<int16_t>(static_cast<size_t>((kEndOfQuestionSeconds + 0.1) * kUserSampleRate), 0));
  } else if (auto* message = std::get_if<UserMessage>(&frame)) {
    ask(conversation, std::move(message->text));
  } else {
    conversation.touch();
  }
}

void ConversationServer::take_audio(Conversation& conversation, std::vector<int16_t> samples) {
  // Nothing is heard from a peer whose token has not been checked yet.
  if (!conversation.started) return;
  conversation.audio_seconds += static_cast<double>(samples.size()) / kUserSampleRate;
  if (conversation.audio_seconds > static_cast<double>(ctx_.options.agent_time_limit_seconds)) {
    conversation.close_with(ended_frame("time_limit", "The conversation reached its time limit."),
                            SOUP_WEBSOCKET_CLOSE_NORMAL, "Time limit");
    return;
  }
  conversation.send(vad_frame(conversation.score.push(samples)));
  if (conversation.score.heard_speech()) conversation.touch();
  if (!conversation.listener) {
    std::weak_ptr<Core> weak = conversation.core;
    conversation.listener = std::make_unique<speech::StreamWorker>(
        recognisers_, kEndOfQuestionSeconds, [weak](speech::WorkerOutput output) {
          const auto core = weak.lock();
          if (!core) return;
          Core::deliver(core, [output = std::move(output)](Conversation& conversation) {
            if (!conversation.open) return;
            if (output.failure) {
              log_line("error: study agent recognition: " + *output.failure);
              conversation.fail("recognition_failed", "Speech recognition failed.", SOUP_WEBSOCKET_CLOSE_SERVER_ERROR,
                                "Recognition failed");
              return;
            }
            for (const auto& event : output.events) {
              if (event.kind != speech::LiveEvent::Kind::Committed || event.text.empty()) continue;
              conversation.send(user_transcript_frame(event.text));
              conversation.server->ask(conversation, event.text);
            }
          });
        });
  }
  if (conversation.listener->backlog_seconds() > kMaxBacklogSeconds) {
    conversation.fail("too_much_audio", "Audio is arriving faster than it can be recognised.",
                      SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "Too much audio");
    return;
  }
  conversation.listener->push(std::move(samples));
}

void ConversationServer::ask(Conversation& conversation, std::string text) {
  if (!conversation.open) return;
  conversation.touch();
  if (conversation.core->waiting_too_much()) {
    conversation.core->refused_busy = true;
    conversation.send(error_frame("busy", "Too many questions are waiting; ask again in a moment."));
    return;
  }
  // A new question cuts the answer still being given or heard short.
  if (conversation.answer != 0) {
    conversation.send(interruption_frame(conversation.answer));
    stop_speaking(conversation);
  }
  const uint64_t answer_id = ++conversation.answers;
  conversation.answer = answer_id;
  conversation.core->current_answer = answer_id;
  Core::post(conversation.core, [this, answer_id, text = std::move(text)](const std::shared_ptr<Core>& core) {
    answer(core, answer_id, text);
  });
}

void ConversationServer::answer(const std::shared_ptr<Core>& core, uint64_t answer_id, const std::string& text) {
  // The hold comes first: on a loaded machine the questions behind may have cut this one
  // short before its job began, and would otherwise go through with nothing held.
  if (ctx_.options.test_controls && text == kTestSlowQuestion) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!core->refused_busy && !core->ended && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!core->answering(answer_id) || !core->agent) return;
  try {
    readable_session(ctx_, core->user_id, core->session_id);
    if (ctx_.options.test_controls && text == kTestCannotAnswerQuestion)
      throw std::runtime_error("made to fail by the test controls");
    // A session still being transcribed may have more to answer from by now.
    if (core->agent->may_grow()) core->agent->refresh(load_knowledge(ctx_.db, core->session_id));
    bool voiced = true;
    for (const auto& part : core->agent->answer(text)) {
      if (!core->answering(answer_id)) return;
      Core::deliver(core, [answer_id, frame = agent_response_frame(answer_id, part.text)](Conversation& conversation) {
        if (conversation.answer == answer_id) conversation.send(frame);
      });
      if (!voiced) continue;
      try {
        speak(
            *core->voice, part.spoken,
            [&](int sample_rate, std::span<const int16_t> samples) {
              const double seconds = static_cast<double>(samples.size()) / sample_rate;
              Core::deliver(core, [answer_id, seconds,
                                   frame = audio_frame(answer_id, sample_rate, samples)](Conversation& conversation) {
                if (conversation.answer != answer_id) return;
                if (!conversation.speaking) {
                  conversation.speaking = true;
                  conversation.send(mode_frame("speaking"));
                }
                // The client plays the audio as it comes: it is heard until then.
                conversation.speaking_until =
                    std::max(conversation.speaking_until, Clock::now()) +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
                conversation.send(frame);
              });
            },
            [&] { return core->answering(answer_id); });
      } catch (const std::exception& error) {
        // The answer goes on as text.
        log_line(std::string("error: study agent speech: ") + error.what());
        voiced = false;
        Core::deliver(core, [](Conversation& conversation) {
          conversation.send(error_frame("synthesis_failed", "The answer could not be spoken; it follows as text."));
        });
      }
    }
  } catch (const http::HttpError&) {
    Core::deliver(core, [](Conversation& conversation) { conversation.withdrawn(); });
    return;
  } catch (const std::exception& error) {
    log_line(std::string("error: study agent answer: ") + error.what());
    Core::deliver(core, [](Conversation& conversation) {
      conversation.send(error_frame("server_error", "The study agent could not answer that."));
    });
  }
  Core::deliver(
      core, [answer_id](Conversation& conversation) { conversation.server->finish_answer(conversation, answer_id); });
}

void ConversationServer::finish_answer(Conversation& conversation, uint64_t answer_id) {
  if (conversation.answer != answer_id || !conversation.open) return;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(conversation.speaking_until - Clock::now());
  if (!conversation.speaking || left.count() <= 0) {
    stop_speaking(conversation);
    conversation.answer = 0;
    conversation.touch();
    return;
  }
  // Back to listening once the client has played the answer out.
  if (conversation.mode_timer != 0) g_source_remove(conversation.mode_timer);
  conversation.mode_timer = g_timeout_add(
      static_cast<guint>(left.count()),
      +[](gpointer data) -> gboolean {
        auto& conversation = *static_cast<Conversation*>(data);
        conversation.mode_timer = 0;
        conversation.server->stop_speaking(conversation);
        conversation.answer = 0;
        conversation.touch();
        return G_SOURCE_REMOVE;
      },
      &conversation);
}

void ConversationServer::stop_speaking(Conversation& conversation) {
  if (conversation.mode_timer != 0) g_source_remove(conversation.mode_timer);
  conversation.mode_timer = 0;
  conversation.speaking_until = Clock::now();
  if (!conversation.speaking) return;
  conversation.speaking = false;
  conversation.send(mode_frame("listening"));
}

void ConversationServer::tick(Conversation& conversation) {
  if (!conversation.open) return;
  const auto now = Clock::now();
  if (seconds_between(conversation.began, now) >= static_cast<double>(ctx_.options.agent_time_limit_seconds)) {
    conversation.close_with(ended_frame("time_limit", "The conversation reached its time limit."),
                            SOUP_WEBSOCKET_CLOSE_NORMAL, "Time limit");
    return;
  }
  // While an answer is given the user is listening, not idle.
  if (conversation.answer == 0 &&
      seconds_between(conversation.last_activity, now) >= static_cast<double>(ctx_.options.agent_idle_timeout_seconds))
    conversation.close_with(ended_frame("idle", "The conversation ended after a while without questions."),
                            SOUP_WEBSOCKET_CLOSE_NORMAL, "Idle");
}

void ConversationServer::end(Conversation& conversation) {
  conversation.open = false;
  conversation.core->ended = true;
  conversation.core->current_answer = 0;
  if (conversation.tick_timer != 0) g_source_remove(conversation.tick_timer);
  if (conversation.mode_timer != 0) g_source_remove(conversation.mode_timer);
  conversation.tick_timer = conversation.mode_timer = 0;
  g_signal_handler_disconnect(conversation.connection, conversation.message_handler);
  g_signal_handler_disconnect(conversation.connection, conversation.closed_handler);
  if (conversation.listener) {
    conversation.listener->stop();
    retired_.push_back(std::move(conversation.listener));
  }
  if (conversation.started)
    log_line("study agent conversation ended after " +
             std::to_string(static_cast<int>(seconds_between(conversation.began, Clock::now()))) + " s");
  g_object_unref(conversation.connection);
  conversations_.erase(&conversation);  // the conversation itself goes here
  reap_listeners();
}

void ConversationServer::reap_listeners() {
  std::erase_if(retired_, [](const std::unique_ptr<speech::StreamWorker>& worker) { return worker->finished(); });
}

}  // namespace talvane::agent
