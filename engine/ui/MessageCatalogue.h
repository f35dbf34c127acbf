#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bl {

// The game's player-facing texts in one language, read from content/lang/<code>.json
// (see content/lang/README.md). Texts are looked up by their English wording, so content
// and code keep writing English and every label shows the active language when drawn. A
// text with numbers in it ("LOT 3") is found as its pattern ("LOT {n}"), the numbers put
// back in order. A text without letters (a count, a score) is shown as it is. A text the
// catalogue lacks is shown in English and remembered in `missing()`.
class MessageCatalogue {
 public:
  struct Language {
    std::string code;  // "en"
    std::string name;  // as its speakers write it: "English", "Français"
  };

  // Reads a catalogue file; false with a message (file, key) when it cannot be used.
  bool Load(const std::string& path, std::string& error);
  // From text (tests).
  bool Parse(std::string_view json, const std::string& file, std::string& error);

  const std::string& code() const { return language_.code; }
  const std::string& name() const { return language_.name; }
  const std::map<std::string, std::string>& messages() const { return messages_; }

  // The text to show for `english`.
  const std::string& Translate(const std::string& english) const;
  // True when `english` (or its pattern) has an entry, or needs none (no letters).
  bool Knows(std::string_view english) const;
  const std::set<std::string>& missing() const { return missing_; }
  void ClearMissing() const { missing_.clear(); }

  // "LOT 3" -> "LOT {n}", the numbers into `numbers`.
  static std::string Pattern(std::string_view text, std::vector<std::string>* numbers = nullptr);
  static bool HasLetters(std::string_view text);

  // The catalogue labels are drawn with. English (every text as it is) until Activate.
  static const MessageCatalogue& Active();
  // Reads content/lang/<code>.json of `contentDir` and makes it active; on failure keeps
  // the active one and logs why. True when `code` is active afterwards.
  static bool Activate(const std::string& contentDir, const std::string& code);
  static void SetActive(MessageCatalogue catalogue);
  // The languages shipped in content/lang, English first.
  static std::vector<Language> Available(const std::string& contentDir);

 private:
  Language language_{"en", "English"};
  std::map<std::string, std::string> messages_;
  bool identity_ = true;  // no file read: English as written
  mutable std::unordered_map<std::string, std::string> cache_;
  mutable std::set<std::string> missing_;
};

}  // namespace bl
