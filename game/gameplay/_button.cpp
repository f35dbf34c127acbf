/*
 * Writes 1 under one progress key when the pause handler runs, and registers that handler by name.
 */
#include "game/gameplay/_button.h"

#include "engine/core/Reflector.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/ProgressKeys.h"

namespace bl {

void _button::_onclick_pause() { PlayerPrefs::SetInt(keys::PauseAdCallDB, 1); }

void _button::Reflect(Reflector& r) { r.op("_onclick_pause", this, &_button::_onclick_pause); }

}  // namespace bl
