/*
 * Turns grant rows into map entries, one key for each command of each row. A key joins the plugin
 * prefix, the namespace, a bar and the command. Its value is a list with one entry for each of the
 * row's window patterns, all carrying the row's scope id.
 */
#include "context/permissions/grant_table.h"

#include <stdexcept>
#include <string>

#include "context/permissions/word_list.h"
#include "framework/core/permissions/command_key.h"

namespace talvane {
namespace {

framework::WildcardPattern compile_or_throw(std::string_view text) {
  auto pattern = framework::WildcardPattern::compile(text);
  if (!pattern) throw std::runtime_error(pattern.error());
  return std::move(pattern).value();
}

// Repeated patterns are kept: kMainTwiceAndPanels gives three entries, two of them for main.
std::vector<framework::GrantEntry> expand_entries(const GrantRow& row) {
  std::vector<framework::GrantEntry> entries;
  entries.reserve(row.window_patterns.size());
  for (auto pattern_text : row.window_patterns) {
    framework::GrantEntry entry;
    entry.scope_id = row.scope_id;
    entry.window_patterns.push_back(compile_or_throw(pattern_text));
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

void add_grant_rows(framework::CommandGrants& into, std::span<const GrantRow> rows) {
  for (const auto& row : rows) {
    for (auto command : split_words(row.commands)) {
      std::string key =
          std::string(framework::kPluginCommandPrefix) + std::string(row.name_space) + "|" + std::string(command);
      auto [it, inserted] = into.try_emplace(std::move(key), expand_entries(row));
      // Commands filed before the clash stay in `into`.
      if (!inserted) throw std::runtime_error("command " + it->first + " is granted twice");
    }
  }
}

}  // namespace talvane
