/*
 * Translates English texts through a table read from a JSON file and keyed by the English itself.
 * Parse checks a whole file before it replaces anything. Translate looks for the exact text, then
 * for its pattern with the numbers taken out, and caches the answer, even on a const catalogue.
 * One catalogue is active for the whole process; Activate replaces it only after a successful
 * load.
 */
#include "engine/ui/MessageCatalogue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/DataValue.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace bl {
namespace {

MessageCatalogue& ActiveRef() {
  static MessageCatalogue active;
  return active;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A catalogue never needs more than this; a bigger file is a mistake, not a language.
constexpr uint64_t kMaxCatalogueBytes = 4u << 20;

}  // namespace

// Bytes from 0x80 up belong to non-ASCII UTF-8 characters and count as letters. A text such as
// "12:30" has none and needs no translation. The unsigned char matters: isalpha is undefined for
// negative values.
bool MessageCatalogue::HasLetters(std::string_view text) {
  for (unsigned char c : text) {
    if (std::isalpha(c) || c >= 0x80) return true;
  }
  return false;
}

// "Wave 12 of 30" becomes "Wave {n} of {n}" with the numbers "12" and "30". They stay strings, so
// "05" keeps its zero; "1.5" counts as two numbers. Pass null when only the key is wanted.
std::string MessageCatalogue::Pattern(std::string_view text, std::vector<std::string>* numbers) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (IsDigit(text[i])) {
      size_t j = i;
      while (j < text.size() && IsDigit(text[j])) ++j;
      if (numbers) numbers->emplace_back(text.substr(i, j - i));
      out += "{n}";
      i = j;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool MessageCatalogue::Parse(std::string_view json, const std::string& file, std::string& error) {
  DataValue root;
  if (!ParseData(json, root, error)) {
    error = file + ": " + error;
    return false;
  }
  const DataValue* language = root.find("language");
  const DataValue* name = root.find("name");
  const DataValue* messages = root.find("messages");
  if (root.kind != DataValue::Kind::Object || !language || language->kind != DataValue::Kind::String ||
      !name || name->kind != DataValue::Kind::String || !messages || messages->kind != DataValue::Kind::Object) {
    error = file + ": needs \"language\" (a code), \"name\" and \"messages\" (an object)";
    return false;
  }
  // Filled apart from messages_, so a bad entry halfway leaves the catalogue as it was.
  std::map<std::string, std::string> read;
  for (const auto& [english, text] : messages->fields) {
    if (text.kind != DataValue::Kind::String) {
      error = file + ": messages." + english + " is not a string";
      return false;
    }
    // A translation must take the numbers its English takes, or they would be lost.
    if (std::count(english.begin(), english.end(), '{') !=
            std::count(text.s.begin(), text.s.end(), '{') ||
        (english.find("{n}") == std::string::npos) != (text.s.find("{n}") == std::string::npos)) {
      error = file + ": messages." + english + " must keep the {n} of its English";
      return false;
    }
    read[english] = text.s;
  }
  language_ = {language->s, name->s};
  messages_ = std::move(read);
  identity_ = false;
  // Cached answers and the missing list belong to the old messages.
  cache_.clear();
  missing_.clear();
  return true;
}

bool MessageCatalogue::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!SceneLoader::ReadText(path, text, error, kMaxCatalogueBytes)) return false;
  return Parse(text, path, error);
}

// Looks up in the same order as Translate, but records nothing as missing.
bool MessageCatalogue::Knows(std::string_view english) const {
  if (!HasLetters(english)) return true;
  const std::string key(english);
  if (messages_.count(key)) return true;
  return messages_.count(Pattern(english)) > 0;
}

// The result refers either to the argument itself or to a cache entry. A later call may empty the
// cache, so copy the text if it must be kept.
const std::string& MessageCatalogue::Translate(const std::string& english) const {
  if (identity_ || !HasLetters(english)) return english;
  if (auto it = cache_.find(english); it != cache_.end()) return it->second;
  std::string shown = english;
  if (auto it = messages_.find(english); it != messages_.end()) {
    // The exact text wins over the pattern, so "1 coin" can have its own wording beside "{n}
    // coins".
    shown = it->second;
  } else {
    std::vector<std::string> numbers;
    if (auto p = messages_.find(Pattern(english, &numbers)); p != messages_.end()) {
      shown.clear();
      size_t next = 0;
      const std::string& t = p->second;
      for (size_t i = 0; i < t.size();) {
        // Numbers go in from left to right in their English order, so a translation cannot swap
        // them.
        if (t.compare(i, 3, "{n}") == 0 && next < numbers.size()) {
          shown += numbers[next++];
          i += 3;
        } else {
          shown += t[i++];
        }
      }
    } else {
      // The English is shown and cached as well, so a repeated text is not looked up again while
      // its entry lasts.
      missing_.insert(english);
    }
  }
  // Labels that count (a timer, a coin total) would fill the cache with every number.
  if (cache_.size() > 4096) cache_.clear();
  return cache_.emplace(english, std::move(shown)).first->second;
}

const MessageCatalogue& MessageCatalogue::Active() { return ActiveRef(); }

void MessageCatalogue::SetActive(MessageCatalogue catalogue) { ActiveRef() = std::move(catalogue); }

bool MessageCatalogue::Activate(const std::string& contentDir, const std::string& code) {
  // An identity catalogue with the same code does not count as loaded; its file is still tried.
  if (ActiveRef().code() == code && !ActiveRef().identity_) return true;
  MessageCatalogue c;
  std::string error;
  if (!c.Load(contentDir + "/lang/" + code + ".json", error)) {
    Log::Format("language '{}' cannot be used: {}", code, error);
    // The old catalogue stays active. This is true only if it is an identity catalogue with the
    // requested code, as a loaded one returned above.
    return ActiveRef().code() == code;
  }
  SetActive(std::move(c));
  return true;
}

std::vector<MessageCatalogue::Language> MessageCatalogue::Available(const std::string& contentDir) {
  std::vector<Language> out;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(contentDir + "/lang", ec)) {
    if (entry.path().extension() != ".json" || !entry.is_regular_file(ec)) continue;
    MessageCatalogue c;
    std::string error;
    // A file that fails to load is left out. The code comes from inside the file, but Activate
    // builds the file name from it, so the two must agree.
    if (c.Load(entry.path().string(), error)) out.push_back(c.language_);
  }
  std::sort(out.begin(), out.end(), [](const Language& a, const Language& b) {
    // When just one of the two is English it goes first; otherwise the codes decide.
    if ((a.code == "en") != (b.code == "en")) return a.code == "en";
    return a.code < b.code;
  });
  // The caller always gets at least one language to offer.
  if (out.empty()) out.push_back({"en", "English"});
  return out;
}

}  // namespace bl
