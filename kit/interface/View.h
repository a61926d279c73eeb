// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BWindow;

namespace kit {
class Painter;
struct PixelRect;
}

// A rectangle of a window that draws itself and takes the mouse and keys. A view draws in its
// own coordinates, with (0, 0) its left-top corner; the kit translates and clips to its frame.
class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Deletes the children.
	~BView() override;

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	void AddChild(BView* child);
	bool RemoveChild(BView* child);
	int32 CountChildren() const { return static_cast<int32>(fChildren.size()); }
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* Parent() const { return fParent != nullptr && !fParent->fIsRoot ? fParent : nullptr; }
	BWindow* Window() const { return fWindow; }

	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	void MoveTo(float x, float y);
	void ResizeTo(float width, float height);
	uint32 ResizingMode() const { return fResizingMode; }
	uint32 Flags() const { return fFlags; }
	bool IsFocus() const;

	BPoint ConvertToWindow(BPoint point) const;
	BPoint ConvertFromWindow(BPoint point) const;

	void SetViewColor(rgb_color color);
	void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ViewColor() const { return fViewColor; }

	// Asks for the window to be drawn again; several requests before it happens make one.
	void Invalidate();
	void Invalidate(BRect rect);

	void SetHighColor(rgb_color color);
	void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color);
	void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color LowColor() const { return fLowColor; }
	void SetPenSize(float size);
	float PenSize() const { return fPenSize; }
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void MovePenTo(BPoint point);
	void MovePenTo(float x, float y);
	BPoint PenLocation() const { return fPenLocation; }

	void StrokeRect(BRect rect, pattern fill = B_SOLID_HIGH);
	void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, pattern fill = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
	void FillEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
	// Draws from the pen, baseline at the pen's y, and moves the pen on by the text's width.
	void DrawString(const char* text);
	void DrawString(const char* text, BPoint point);
	// Draws the bitmap 1:1 with its left-top pixel at the point, blended by its alpha.
	void DrawBitmap(const BBitmap* bitmap, BPoint where);

private:
	friend class BWindow;

	void SetWindow(BWindow* window);
	// Detaches each child from the window and deletes it.
	void DeleteChildren();
	void DrawTree(kit::Painter& painter, const kit::PixelRect& parentClip, BPoint parentOrigin);
	// Sets the painter's origin and clip to this view's in the current drawing pass.
	void AimPainter(kit::Painter& painter) const;
	// The painter, aimed at this view, while the window draws; else null.
	kit::Painter* ActivePainter() const;
	template <typename Record, typename Paint>
	void DrawingCall(Record record, Paint paint);
	BView* ViewAt(BPoint point);
	void CollectNavigable(std::vector<BView*>* views);

	BRect fFrame;
	uint32 fResizingMode;
	uint32 fFlags;
	BView* fParent = nullptr;
	bool fIsRoot = false;  // a window's root view
	BWindow* fWindow = nullptr;
	std::vector<BView*> fChildren;

	rgb_color fViewColor = {255, 255, 255, 255};
	rgb_color fHighColor = {0, 0, 0, 255};
	rgb_color fLowColor = {255, 255, 255, 255};
	float fPenSize = 1;
	BFont fFont;
	BPoint fPenLocation;

	// Where this view lands in its window during the current drawing pass.
	BPoint fDrawOrigin;
	int32 fDrawClip[4] = {0, 0, -1, -1};
};
