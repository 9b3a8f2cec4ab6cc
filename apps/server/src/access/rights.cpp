#include "access/rights.h"

namespace talvane::access {

namespace {

struct Grants {
  bool owner;
  bool author;
  bool viewer;
  bool note_taker;
};

// Owners do everything; authors record, rename and order notes, and change
// what they added; viewers and note-takers only look.
constexpr Grants session_table(SessionNeed need) {
  switch (need) {
    case SessionNeed::Read:
      return {true, true, true, true};
    case SessionNeed::Rename:
    case SessionNeed::OrderNotes:
    case SessionNeed::Add:
    case SessionNeed::ChangeOwn:
      return {true, true, false, false};
    case SessionNeed::ChangeAny:
    case SessionNeed::Manage:
      break;
  }
  return {true, false, false, false};
}

// Authors see who has access and manage the viewers of a shared folder; only
// owners manage the folder itself and its collaborators.
constexpr Grants folder_table(FolderNeed need) {
  switch (need) {
    case FolderNeed::View:
      return {true, true, true, false};
    case FolderNeed::FileInto:
    case FolderNeed::SeeAccess:
    case FolderNeed::ManageViewers:
      return {true, true, false, false};
    case FolderNeed::Manage:
      break;
  }
  return {true, false, false, false};
}

constexpr bool grants(const Grants& row, Role role) {
  switch (role) {
    case Role::Owner:
      return row.owner;
    case Role::Author:
      return row.author;
    case Role::Viewer:
      return row.viewer;
    case Role::NoteTaker:
      break;
  }
  return row.note_taker;
}

}  // namespace

bool allows(Role role, SessionNeed need) { return grants(session_table(need), role); }

bool allows(Role role, FolderNeed need) { return grants(folder_table(need), role); }

bool may_change_addition(Role role, bool added_by_caller) {
  return allows(role, SessionNeed::ChangeAny) || (added_by_caller && allows(role, SessionNeed::ChangeOwn));
}

}  // namespace talvane::access
