// Pure rules of storage, slides and orders: link signatures,
// document kinds, currency digits and prices.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "orders/pricing.h"
#include "slides/slide_formats.h"
#include "uploads/url_signer.h"
#include "util/crypto.h"

using namespace talvane;

TEST(UrlSigner, SignaturesBindTheSubjectAndTheExpiry) {
  init_crypto();
  // The new id in the name gives each run its own empty folder, so the signer below starts without
  // a key file and two runs cannot share one.
  const auto folder = std::filesystem::temp_directory_path() / ("talvane-signer-" + new_uuid());
  std::filesystem::create_directories(folder);
  const std::string key = (folder / "storage.key").string();
  using Check = uploads::UrlSigner::Check;
  {
    const uploads::UrlSigner signer(key);
    const std::string signature = signer.sign("part:a:1", 2000);
    EXPECT_EQ(signer.check("part:a:1", "2000", signature, 1999), Check::Valid);
    // The expiry is the first moment at which the link no longer works: with 2000, a check at 1999
    // passes and one at 2000 does not.
    EXPECT_EQ(signer.check("part:a:1", "2000", signature, 2000), Check::Expired);
    EXPECT_EQ(signer.check("part:a:2", "2000", signature, 1999), Check::Forged);
    // The expiry is part of what is signed. Moving it from 2000 to 2001 makes the link forged, so
    // a holder cannot prolong it.
    EXPECT_EQ(signer.check("part:a:1", "2001", signature, 1999), Check::Forged);
    EXPECT_EQ(signer.check("part:a:1", "20x0", signature, 1999), Check::Forged);
    EXPECT_EQ(signer.check("part:a:1", "2000", signature.substr(1), 1999), Check::Forged);
    EXPECT_EQ(signer.check("part:a:1", "2000", "", 1999), Check::Forged);
    // The same key comes back after a restart; another folder's key does not sign alike.
    EXPECT_EQ(uploads::UrlSigner(key).check("part:a:1", "2000", signature, 1999), Check::Valid);
    EXPECT_NE(uploads::UrlSigner((folder / "other.key").string()).sign("part:a:1", 2000), signature);
  }
  // The mask keeps the nine read, write and execute bits, which must be exactly 0600.
  EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Adds group read, making the mode 0640. The constructor has to look at the mode of an existing
  // file and throw before it uses the key.
  std::filesystem::permissions(key, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
  EXPECT_THROW(uploads::UrlSigner{key}, std::runtime_error);  // a key others can read is not used
  std::filesystem::remove_all(folder);
}

TEST(SlideFormats, NamesAndContents) {
  const std::pair<const char*, std::optional<std::string>> names[] = {
      {"Deck.PPTX", ".pptx"}, {"a.b.odp", ".odp"}, {"old.ppt", ".ppt"},   {"notes.docx", ".docx"},
      {"x.DOC", ".doc"},      {"y.odt", ".odt"},   {"notes.pdf", {}},     {"sheet.xlsx", {}},
      {".pptx", {}},          {"pptx", {}},        {"deck.pptx.exe", {}}, {"", {}},
  };
  // Case is ignored and the last dot decides, so "deck.pptx.exe" is no document. A name that is
  // only an extension, such as ".pptx", gives nothing.
  for (const auto& [name, extension] : names) EXPECT_EQ(slides::office_extension(name), extension) << name;

  // The newer formats are ZIP archives, which begin with PK 03 04. The name alone does not decide:
  // content has to fit the extension.
  const std::string zip("PK\x03\x04...", 7);
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1...", 11);
  EXPECT_TRUE(slides::looks_like(".pptx", zip));
  EXPECT_TRUE(slides::looks_like(".odt", zip));
  EXPECT_FALSE(slides::looks_like(".docx", ole2));
  EXPECT_TRUE(slides::looks_like(".ppt", ole2));
  EXPECT_FALSE(slides::looks_like(".ppt", zip));
  // Besides its binary form, .doc also accepts RTF text.
  EXPECT_TRUE(slides::looks_like(".doc", "{\\rtf1 hello}"));
  // Two bytes are too few for the ZIP signature, so short content is refused.
  EXPECT_FALSE(slides::looks_like(".pptx", "PK"));
}

TEST(Pricing, AmountsAreHundredthsWhateverTheCurrency) {
  const std::pair<const char*, int64_t> amounts[] = {
      {"30.00", 3000}, {"30", 3000}, {"30.5", 3050}, {"0.07", 7}, {"19.99", 1999},
  };
  for (const auto& [amount, hundredths] : amounts) EXPECT_EQ(orders::to_hundredths(amount), hundredths) << amount;
  // A third decimal is an error even when it is a zero, as in "1.250", so nothing is silently
  // rounded. A point needs digits on both sides.
  for (const char* amount : {"30.001", "1.250", "", "3,00", "30.", "-1", ".5"})
    EXPECT_THROW(orders::to_hundredths(amount), std::invalid_argument) << amount;
}

TEST(Pricing, TheTotalIsTheHoursShareRoundedUpAndAtLeastTheMinimum) {
  const auto hour = orders::pro_notes_price("usd", 48, 3600000);
  EXPECT_EQ(hour.unit_amount, 3000);
  EXPECT_EQ(hour.total_amount, 3000);
  EXPECT_EQ(orders::pro_notes_price("usd", 24, 3600000).unit_amount, 4500);
  // One millisecond over the hour costs 3000 * 3600001 / 3600000, just above 3000, and any
  // fraction is rounded up to 3001.
  EXPECT_EQ(orders::pro_notes_price("usd", 48, 3600001).total_amount, 3001);
  // One millisecond rounds up to a single hundredth and is then raised to the minimum. A length of
  // 0 ends at the same minimum.
  EXPECT_EQ(orders::pro_notes_price("usd", 48, 1).total_amount, orders::kMinimumOrder);
  EXPECT_EQ(orders::pro_notes_price("gbp", 48, 0).total_amount, orders::kMinimumOrder);
  EXPECT_EQ(orders::currency_for_location("CA"), "cad");
  EXPECT_EQ(orders::currency_for_location("OTHER"), "usd");
}
