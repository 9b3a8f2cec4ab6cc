// Document names and the signing key's file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "documents/document_names.h"
#include "documents/document_tokens.h"
#include "util/crypto.h"

using namespace talvane::documents;

TEST(DocumentNames, KindsAreReadFromTheName) {
  const std::string user = "6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";
  // "s-1" is a session; so, made before such ids were refused, is "s-1-{user}".
  const SessionExists exists = [&](const std::string& id) { return id == "s-1" || id == "s-1-" + user; };
  struct Case {
    std::string name;
    std::optional<NotesKind> kind;
    std::string session_id;
    std::string user_id;
  };
  const Case cases[] = {
      {"notes:s-1", NotesKind::Personal, "s-1", ""},
      // The user's personal notes, not the squatting session's own.
      {"notes:s-1-" + user, NotesKind::PersonalOfUser, "s-1", user},
      {"notes:s-1-ProNotes", NotesKind::Professional, "s-1", ""},
      {"notes:s-1.aiNotes", NotesKind::Ai, "s-1", ""},
      {"notes:" + user, NotesKind::Recording, user, ""},
      {"notes:other-ProNotes", std::nullopt, "", ""},
      {"notes:other.aiNotes", std::nullopt, "", ""},
      {"notes:other-" + user, std::nullopt, "", ""},
      {"notes:s-1-not-a-user", std::nullopt, "", ""},
      {"notes:", std::nullopt, "", ""},
      {"s-1", std::nullopt, "", ""},
      {"caption:s-1", std::nullopt, "", ""},
      {"NOTES:s-1", std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_notes_document(c.name, exists);
    ASSERT_EQ(parsed.has_value(), c.kind.has_value()) << c.name;
    if (!parsed) continue;
    EXPECT_EQ(parsed->kind, *c.kind) << c.name;
    EXPECT_EQ(parsed->session_id, c.session_id) << c.name;
    EXPECT_EQ(parsed->user_id, c.user_id) << c.name;
  }
}

TEST(DocumentKey, MadeOnceAndReadBack) {
  talvane::init_crypto();
  char pattern[] = "/tmp/talvane-key-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  const auto first = load_or_create_signing_key(dir);
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(load_or_create_signing_key(dir), first);
  struct stat info {};
  ASSERT_EQ(::stat((dir / kSigningKeyFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::ofstream(dir / kSigningKeyFile) << "not hex\n";
  EXPECT_THROW(load_or_create_signing_key(dir), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST(DocumentNames, CaptionRoomsAndChatsAreReadFromTheName) {
  const std::string guest = "6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";
  struct Case {
    std::string name;
    std::optional<RoomKind> kind;
    std::string session;
    std::string guest;
  };
  const Case cases[] = {
      {"caption:live-1", RoomKind::Caption, "live-1", ""},
      {"chat:live-1:" + guest, RoomKind::Chat, "live-1", guest},
      {"caption:", std::nullopt, "", ""},
      {"caption:a:b", std::nullopt, "", ""},
      {"caption:../x", std::nullopt, "", ""},
      {"chat:live-1", std::nullopt, "", ""},
      {"chat:live-1:", std::nullopt, "", ""},
      {"chat::" + guest, std::nullopt, "", ""},
      {"chat:live-1:not-a-guest", std::nullopt, "", ""},
      {"chat:live-1:" + guest + ":x", std::nullopt, "", ""},
      {"chat:live-1:6F1C0A52-8A8E-4D47-9D5E-3F1F2B4C5D6E", std::nullopt, "", ""},
      {"notes:live-1", std::nullopt, "", ""},
      {"live-1", std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto room = parse_room_document(c.name);
    ASSERT_EQ(room.has_value(), c.kind.has_value());
    if (!room) continue;
    EXPECT_EQ(room->kind, *c.kind);
    EXPECT_EQ(room->session_id, c.session);
    EXPECT_EQ(room->guest_id, c.guest);
  }
}

TEST(DocumentKey, TokensDifferByGrant) {
  const std::string key(32, 'k');
  DocumentGrant grant{"u", "notes:s", Right::Read, 1000, "Una", ""};
  const auto read = sign_document_token(key, grant);
  grant.right = Right::Write;
  EXPECT_NE(sign_document_token(key, grant), read);
  EXPECT_THROW(sign_document_token("short", grant), std::logic_error);
}
