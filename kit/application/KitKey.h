// SPDX-License-Identifier: MIT
#pragma once

class BAlert;
class BApplication;
class BScreen;
class BView;
class BWindow;

namespace kit {

// The kit's own calls on its public classes take one of these: only the kit's classes can make
// one, so a program cannot reach those calls.
class KitKey {
	KitKey() = default;

	friend class ::BAlert;
	friend class ::BApplication;
	friend class ::BScreen;
	friend class ::BView;
	friend class ::BWindow;
};

}  // namespace kit
