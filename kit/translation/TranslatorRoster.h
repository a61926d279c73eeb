// SPDX-License-Identifier: MIT
#pragma once

// The set of translators that turn files into kit objects. The kit has one, for PNG pictures,
// so every roster stands for the default one.
class BTranslatorRoster {
public:
	static BTranslatorRoster* Default()
	{
		static BTranslatorRoster roster;
		return &roster;
	}
};
