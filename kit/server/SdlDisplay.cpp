/*
 * Returns null with a reason in failure, which must not be null.
 */
#include "SdlDisplay.h"

namespace kit {

Display* SdlDisplay::Open(std::string* failure)
{
	*failure = "the SDL display is not built yet";
	return nullptr;
}

}  // namespace kit
