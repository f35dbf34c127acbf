/*
 * Lists the replay library's files in the menu, one to a row, and turns a press on a row into a
 * replay request. Fill takes the file list when the screen opens, and WatchRow looks the pressed
 * row up in that same list, so the number a button passes has to match its place in rows.
 */
#include "game/replay/ReplaysPanel.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/MessageCatalogue.h"
#include "engine/ui/Text.h"
#include "game/replay/ReplayLibrary.h"
#include "game/replay/ReplayRequest.h"
#include "packages/tween/TweenAnimation.h"

namespace bl {

void ReplaysPanel::Open() {
  gameObject()->SetActive(true);
  if (menuPanel) menuPanel->SetActive(false);
  if (auto* t = gameObject()->GetComponent<TweenAnimation>()) t->Restart();
  Fill();
}

void ReplaysPanel::Close() {
  gameObject()->SetActive(false);
  if (menuPanel) menuPanel->SetActive(true);
}

std::string ReplaysPanel::Describe(const std::string& file) {
  // Made of words the catalogue holds one by one, in the player's language.
  auto tr = [](const char* english) { return MessageCatalogue::Active().Translate(english); };
  Replay r;
  std::string error;
  const std::string name = std::filesystem::path(file).stem().string();
  // The file's name is worked out first, so a replay that fails to read still gets a row that says
  // which one it is.
  if (!Replay::ReadFile(file, r, error)) return name + " · " + tr("cannot be read");
  // Told from the end of the file's name, not from its contents; any other ending counts as kept.
  const char* kind = name.ends_with("-best") ? "best" : name.ends_with("-last") ? "last" : "kept";
  const double s = r.seconds;
  // Levels are stored from 0 and shown from 1. For 65 seconds, 65 / 60 gives 1 and the remainder
  // is padded to four characters: "1:05.0".
  return fmt::format("{} {} · {} · {}:{:04.1f} · {}", tr(r.mode.c_str()), r.levelIndex + 1, tr(kind),
                     static_cast<int>(s) / 60, std::fmod(s, 60.0), tr(r.cleared ? "cleared" : "not cleared"));
}

void ReplaysPanel::Fill() {
  const ReplayLibrary* lib = ReplayLibrary::Installed();
  files_ = lib ? lib->List() : std::vector<std::string>{};
  // Files beyond the last row are not shown, and rows beyond the last file are hidden.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    const bool used = i < files_.size();
    rows[i]->SetActive(used);
    if (!used) continue;
    if (Text* t = rows[i]->GetComponentInChildren<Text>()) t->SetText(Describe(files_[i]));
  }
  if (emptyText) emptyText->gameObject()->SetActive(files_.empty());
}

void ReplaysPanel::WatchRow(int row) {
  if (row < 0 || static_cast<size_t>(row) >= files_.size()) return;
  ReplayRequest::WatchFile(files_[row]);
}

void ReplaysPanel::Reflect(Reflector& r) {
  r.field("menuPanel", menuPanel).field("rows", rows).field("emptyText", emptyText);
  r.op("Open", this, &ReplaysPanel::Open).op("Close", this, &ReplaysPanel::Close).op("WatchRow", this, &ReplaysPanel::WatchRow);
}

}  // namespace bl
