/*
 * Keeps one row per upload, holding either packed peaks or the reason there are none, and formats
 * a row as JSON. Both save functions open a transaction, check that the upload still exists and
 * write through the same upsert. Reading undoes the byte packing done on saving, so the two loops
 * must change together.
 */
#include "transcription/waveform_store.h"

#include <charconv>
#include <cmath>

#include "util/clock.h"

namespace talvane::transcription {

namespace {

// A row with deleted_at set counts as gone, so a soft-deleted upload gets no waveform.
bool upload_exists(db::Database& db, const std::string& upload_id) {
  auto query = db.prepare("SELECT 1 FROM uploads WHERE id = ? AND deleted_at IS NULL");
  query.bind_all(upload_id);
  return query.step();
}

// The upsert overwrites all result columns together: a success clears an earlier error, and a
// failure clears earlier peaks.
void put(db::Database& db, const std::string& upload_id, const std::optional<std::string>& peaks, double seconds,
         const db::Text& error) {
  auto statement = db.prepare(
      "INSERT INTO upload_waveforms (upload_id, peaks, seconds, error, created_at) VALUES (?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT (upload_id) DO UPDATE SET peaks = ?2, seconds = ?3, error = ?4, created_at = ?5");
  statement.bind(1, upload_id);
  if (peaks)
    statement.bind(2, db::Blob{*peaks});
  else
    statement.bind(2, std::nullopt);
  statement.bind(3, seconds);
  statement.bind(4, error).bind(5, now_iso()).run();
}

}  // namespace

bool save_waveform(db::Database& db, const std::string& upload_id, const std::vector<uint16_t>& peaks, double seconds) {
  std::string bytes;
  bytes.reserve(peaks.size() * 2);
  // Low byte first, whatever the machine's byte order: 0x1234 is stored as 34 12.
  for (const uint16_t peak : peaks) {
    bytes += static_cast<char>(peak & 0xFF);
    bytes += static_cast<char>(peak >> 8);
  }
  db::Transaction transaction(db);
  // The check and the write share one transaction; returning here skips the commit with nothing
  // written.
  if (!upload_exists(db, upload_id)) return false;
  put(db, upload_id, bytes, seconds, std::nullopt);
  transaction.commit();
  return true;
}

bool save_waveform_failure(db::Database& db, const std::string& upload_id, const std::string& reason) {
  db::Transaction transaction(db);
  if (!upload_exists(db, upload_id)) return false;
  put(db, upload_id, std::nullopt, 0, reason);
  transaction.commit();
  return true;
}

std::optional<StoredWaveform> find_waveform(db::Database& db, const std::string& upload_id) {
  auto query = db.prepare("SELECT peaks, seconds, error FROM upload_waveforms WHERE upload_id = ?");
  query.bind_all(upload_id);
  if (!query.step()) return std::nullopt;
  StoredWaveform waveform;
  const auto bytes = query.view(0);
  waveform.peaks.reserve(bytes.size() / 2);
  // The bound stops short of an odd last byte, and an empty blob gives no peaks.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    waveform.peaks.push_back(
        static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  waveform.seconds = query.real(1);
  waveform.error = query.optional_text(2);
  return waveform;
}

std::string waveform_json(const StoredWaveform& waveform) {
  std::string out;
  out.reserve(waveform.peaks.size() * 7 + 64);
  out += "{\"duration\":";
  char number[32];
  // Rounded to milliseconds, so 12.34567 becomes 12.346. to_chars ignores the locale, which keeps
  // the decimal point a point.
  const auto end = std::to_chars(number, number + sizeof number, std::round(waveform.seconds * 1000.0) / 1000.0).ptr;
  out.append(number, end);
  out += ",\"peaks\":[";
  for (size_t i = 0; i < waveform.peaks.size(); ++i) {
    if (i > 0) out += ',';
    // Ten-thousandths of full scale (32768), written as a decimal fraction.
    const auto parts = static_cast<int>(std::lround(waveform.peaks[i] * 10000.0 / 32768.0));
    // Rounding can reach 10000 below full scale: 32767 gives 9999.69, which is written as 1.
    if (parts >= 10000) {
      out += '1';
    } else if (parts == 0) {
      out += '0';
    } else {
      // Peak 33 gives 10 parts, digits "0010", trimmed to "001" and written as 0.001. The trimming
      // loop ends because zero was handled above.
      const char digits[4] = {static_cast<char>('0' + parts / 1000), static_cast<char>('0' + parts / 100 % 10),
                              static_cast<char>('0' + parts / 10 % 10), static_cast<char>('0' + parts % 10)};
      size_t length = 4;
      while (digits[length - 1] == '0') --length;
      out += "0.";
      out.append(digits, length);
    }
  }
  out += "]}";
  return out;
}

}  // namespace talvane::transcription
