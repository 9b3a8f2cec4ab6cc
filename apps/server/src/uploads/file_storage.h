#pragma once
#include <memory>
#include <string>
#include <vector>

#include "uploads/part_sink.h"

namespace talvane::uploads {

// The files behind uploads, under one folder of the data folder:
// parts/<uploadId>/<n> while an upload takes parts, files/<uploadId> once
// joined. Upload ids are UUIDs checked by the caller, so they are safe names.
class FileStorage {
 public:
  explicit FileStorage(std::string root);

  // Refuses (413) a part that grows past `limit` bytes.
  std::unique_ptr<PartSink> open_part(const std::string& upload_id, int part_number, int64_t limit) const;
  // Joins the parts, in the order given, into the stored file without
  // holding them in memory; returns the file's size. The parts stay.
  int64_t join(const std::string& upload_id, const std::vector<int>& part_numbers) const;

  std::string file_path(const std::string& upload_id) const;
  void remove_parts(const std::string& upload_id) const;
  void remove_file(const std::string& upload_id) const;
  // Only what a join cut off has written.
  void remove_half_joined(const std::string& upload_id) const;
  // The parts and the stored file, whichever exist.
  void remove_all(const std::string& upload_id) const;

  // The uploads that have parts, or a stored (or half-joined) file, on disk.
  std::vector<std::string> uploads_with_parts() const;
  std::vector<std::string> uploads_with_files() const;

 private:
  std::string parts_dir(const std::string& upload_id) const;
  std::string root_;
};

}  // namespace talvane::uploads
