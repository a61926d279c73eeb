#include "ColorView.h"

#include "AppWindow.h"
#include "Commands.h"
#include "TestScreenClick.h"

ColorView::ColorView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fScreen(B_MAIN_SCREEN_ID),
	  fScreenFrame()
{
	SetViewColor(0, 0, 0, 255);
	fScreenFrame = fScreen.Frame();
}

ColorView::~ColorView()
{
}

void ColorView::Draw(BRect)
{
	switch (fAppWindow->fPage) {
		case 1:
			SetHighColor(255, 255, 255, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			break;
		case 2:
			SetHighColor(255, 0, 0, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			break;
		case 3:
			SetHighColor(0, 255, 0, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			break;
		case 4:
			SetHighColor(0, 0, 255, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			break;
		case 5: {
			SetHighColor(0, 0, 0, 255);
			FillRect(fScreenFrame, B_SOLID_HIGH);
			SetHighColor(255, 255, 255, 255);
			// Centred on the current frame, which may differ from the one stored.
			const BRect current = fScreen.Frame();
			const BRect square(float(current.right * 0.5 - 33), float(current.bottom * 0.5 - 33),
				float(current.right * 0.5 + 33), float(current.bottom * 0.5 + 33));
			FillRect(square, B_SOLID_HIGH);
			break;
		}
		default:
			break;
	}
}

void ColorView::MouseDown(BPoint)
{
	PostTestScreenClick(this, kColorScreenID);
}
