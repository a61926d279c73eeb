// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace kit {

// While it lives, X11's own input method finds an empty Compose table. When SDL's X11 back end
// starts, that input method parses the locale's whole table (some 6,000 sequences, 10 to 25 ms
// before the window can open), and the program takes no composed text: its keys are Tab,
// Space, Return, Escape and letters with Alt or Ctrl. XCOMPOSEFILE is put back as it was when
// it goes, so programs started later (the settings programs) get the user's table.
class SdlNoComposeTable {
public:
	SdlNoComposeTable();
	~SdlNoComposeTable();
	SdlNoComposeTable(const SdlNoComposeTable&) = delete;
	SdlNoComposeTable& operator=(const SdlNoComposeTable&) = delete;

private:
	std::optional<std::string> fBefore;
};

}  // namespace kit
