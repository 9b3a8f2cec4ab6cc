// Document names and the signing key's file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "documents/document_names.h"
#include "documents/document_tokens.h"
#include "documents/rights_withdrawn.h"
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

// The record of withdrawals stays within its bound however many there are, and
// what it folds away it still refuses: every token stamped before a withdrawal
// is at or below the fold's stamp or below its own kept line.
TEST(RightsWithdrawn, TheRecordStaysBoundedAndRefusesWhatItFolds) {
  char pattern[] = "/tmp/talvane-rights-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  const std::string user = "6f1c0a52-8a8e-4d47-9d5e-3f1f2b4c5d6e";
  const int64_t before = document_issue_stamp(dir);
  std::vector<std::string> targets;
  for (int i = 0; i < 3000; ++i) {
    targets.push_back(user + "-" + std::to_string(i));
    announce_rights_withdrawn(dir, targets.back());
  }
  const int64_t after = document_issue_stamp(dir);

  ASSERT_LE(std::filesystem::file_size(dir / kRightsWithdrawnFile), kRightsWithdrawnMaxBytes);
  std::ifstream in(dir / kRightsWithdrawnFile);
  std::vector<std::pair<int64_t, std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int64_t stamp = 0;
    std::string target;
    fields >> stamp >> target;
    lines.emplace_back(stamp, target);
  }
  ASSERT_GE(lines.size(), 2u);
  const auto [floor, every] = lines.front();
  EXPECT_EQ(every, "*");
  EXPECT_GE(floor, before);
  // The kept lines are the newest withdrawals, in order, each stamped after the fold.
  const size_t kept = lines.size() - 1;
  int64_t previous = floor;
  for (size_t i = 0; i < kept; ++i) {
    EXPECT_EQ(lines[i + 1].second, targets[targets.size() - kept + i]);
    EXPECT_GT(lines[i + 1].first, previous);
    previous = lines[i + 1].first;
  }
  EXPECT_GT(after, previous);
  std::filesystem::remove_all(dir);
}

// A server started afresh stamps its tokens after what the record holds, even
// when the clock has gone back behind it.
TEST(RightsWithdrawn, StampsFollowTheRecordAfterARestart) {
  char pattern[] = "/tmp/talvane-rights-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  const int64_t ahead = document_issue_stamp(dir) + 3'600'000;
  std::ofstream(dir / kRightsWithdrawnFile) << ahead << " some-user\n";
  char other_pattern[] = "/tmp/talvane-rights-XXXXXX";
  const std::filesystem::path other = ::mkdtemp(other_pattern);
  // Another data folder, then this one again: the record is read from the file anew.
  document_issue_stamp(other);
  EXPECT_GT(document_issue_stamp(dir), ahead);
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(other);
}
