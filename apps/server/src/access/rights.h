#pragma once

namespace talvane::access {

// The one table of who may do what with a session and a folder. Every route
// that checks a right asks it, through session_for_caller, upload_for_caller
// and folder_for_caller.

// Who the caller is to a session or a folder. A session's maker is its owner,
// and so is the owner of the folder it lies in; others hold a grant on that
// folder (author or viewer), or are the note-taker of one of its orders.
enum class Role { Owner, Author, Viewer, NoteTaker };

// What a caller may want to do with a session and what belongs to it.
enum class SessionNeed {
  Read,        // open it: details, uploads and their files, transcripts, voices, bookmarks
  Rename,      // rename it
  OrderNotes,  // price and order professional notes of its recording
  Add,         // record or upload into it, add bookmarks
  ChangeOwn,   // change or delete the uploads and bookmarks one added oneself
  ChangeAny,   // change or delete anyone's uploads and bookmarks
  Manage,      // file it into or out of a folder, archive it
};

// What a caller may want to do with a folder.
enum class FolderNeed {
  View,           // open it and list its sessions
  FileInto,       // record into it, move one's own sessions into it
  SeeAccess,      // list who holds grants on it
  ManageViewers,  // grant and revoke viewers, once the folder is shared
  Manage,         // rename, share, stop sharing and archive it; manage its collaborators
};

bool allows(Role role, SessionNeed need);
bool allows(Role role, FolderNeed need);

// Whether the caller may change or delete an upload or a bookmark, which it
// added itself or not.
bool may_change_addition(Role role, bool added_by_caller);

}  // namespace talvane::access
