#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace talvane::framework {

// Secrets kept in the host's memory for this run, where every window of the app finds the
// newest one; nothing here ever reaches the disk. A secret marked lasting is also in the
// system's secret store (the plugin keeps that copy). Values are wiped from memory when
// replaced or forgotten.
class RunSecrets {
 public:
  struct Kept {
    std::string value;
    bool lasting = false;
  };

  RunSecrets() = default;
  RunSecrets(const RunSecrets&) = delete;
  RunSecrets& operator=(const RunSecrets&) = delete;
  ~RunSecrets();

  // The secret as kept, not a copy of its value that nothing would wipe, or null; valid until
  // the next change.
  const Kept* find(const std::string& name) const;
  void keep(const std::string& name, std::string value, bool lasting);
  // A new value for a secret already kept, marked as it was; false when none is kept.
  bool replace(const std::string& name, std::string value);
  void mark_lasting(const std::string& name, bool lasting);
  void forget(const std::string& name);

  // Goes up with every change, so that an answer of the secret store that was asked before
  // one can tell it is no longer the newest.
  std::uint64_t version() const { return version_; }

 private:
  std::map<std::string, Kept> kept_;
  std::uint64_t version_ = 0;
};

}  // namespace talvane::framework
