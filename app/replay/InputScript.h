#pragma once
// Scripted input for headless runs (--input FILE): what a player's hands would deliver, at
// given seconds of the run. One event a line, '#' starts a comment:
//   2.5 key Escape down|up        3 pad A down|up        3 stick X Y
//   4 touch down|move|up FINGER X Y   (FINGER: a number, or "mouse"; X Y in screen pixels)
//   5 text hello   6 pause on|off   7 screen W H   8 release
// An event at T seconds is delivered before the first frame that starts at or after T.
#include "platform/headless/HeadlessPlatform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app::replay {

// False with "FILE:LINE: what is wrong" in *error.
bool LoadInputScript(const std::filesystem::path& path, std::vector<platform::ScriptedInput>& out,
                     std::string* error);
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<platform::ScriptedInput>& out, std::string* error);

} // namespace app::replay
