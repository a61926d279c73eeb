// SPDX-License-Identifier: MIT
#include "View.h"

#include <algorithm>
#include <cstring>

#include <Bitmap.h>
#include <DrawingLog.h>
#include <Painter.h>
#include <Window.h>


// Keeps a tree of rectangles that share a window, and draws and hit-tests that tree. Moves,
// resizes and invalidations reach the window as update requests; the window later calls DrawTree
// on its root, which works out each view's origin and clip, aims the one painter at the view and
// calls Draw. Shape, text and bitmap calls go through DrawingCall, which logs them and paints only
// while the window draws. Colours, pen and font belong to the view and last from frame to frame.
// SetWindow carries attaching and detaching through a whole subtree.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BHandler(name),
	  fFrame(frame),
	  fResizingMode(resizingMode),
	  fFlags(flags)
{
}

BView::~BView()
{
	// DetachedFromWindow is not called on this path; DeleteChildren is the one that detaches
	// first.
	for (BView* child : fChildren) {
		child->fParent = nullptr;
		delete child;
	}
}

void BView::AttachedToWindow() {}
void BView::DetachedFromWindow() {}
void BView::Draw(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::KeyDown(const char*, int32) {}

void BView::MakeFocus(bool focus)
{
	// Giving up the focus without having it passes the current focus back in, which SetFocus takes
	// as no change.
	if (fWindow != nullptr)
		fWindow->SetFocus(focus ? this : (IsFocus() ? nullptr : fWindow->CurrentFocus()),
			kit::KitKey());
}

void BView::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = fFrame.Width();
	if (height != nullptr)
		*height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
	float width, height;
	// Virtual, so an override decides the size; the default reports the present one and the view
	// stays as it is.
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void BView::AddChild(BView* child)
{
	// The window test also turns away a window's root view, which has a window but no parent.
	if (child == nullptr || child->fParent != nullptr || child->fWindow != nullptr)
		return;
	child->fParent = this;
	fChildren.push_back(child);
	if (fWindow != nullptr)
		child->SetWindow(fWindow);
	Invalidate();
}

// Looks at direct children only. The removed child is not deleted: from here on it is the
// caller's.
bool BView::RemoveChild(BView* child)
{
	auto found = std::find(fChildren.begin(), fChildren.end(), child);
	if (found == fChildren.end())
		return false;
	Invalidate();
	// Done before the child is detached, so the window's focus and mouse view no longer point into
	// the subtree when its detach hooks run.
	if (fWindow != nullptr)
		fWindow->ForgetView(child, kit::KitKey());
	fChildren.erase(found);
	child->fParent = nullptr;
	child->SetWindow(nullptr);
	return true;
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return nullptr;
	return fChildren[index];
}

// Depth first: a child's name is tested, then its whole subtree, then the next sibling. The view
// itself is not tested, and a null name finds nothing.
BView* BView::FindView(const char* name) const
{
	for (BView* child : fChildren) {
		if (name != nullptr && std::strcmp(child->Name(), name) == 0)
			return child;
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

BRect BView::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BView::MoveTo(float x, float y)
{
	fFrame.OffsetTo(x, y);
	// Where it was needs drawing as much as where it is.
	if (fWindow != nullptr)
		fWindow->RequestUpdate(kit::KitKey());
}

void BView::ResizeTo(float width, float height)
{
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	// The whole window is asked for, since shrinking also uncovers what lies outside the new
	// frame.
	if (fWindow != nullptr)
		fWindow->RequestUpdate(kit::KitKey());
}

bool BView::IsFocus() const
{
	return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

BPoint BView::ConvertToWindow(BPoint point) const
{
	// Frames are relative to the parent, so the offsets add up: point (1, 1) in a view at (10, 20)
	// whose parent is at (5, 5) becomes (16, 26).
	for (const BView* view = this; view != nullptr; view = view->fParent)
		point = point + view->fFrame.LeftTop();
	return point;
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
	for (const BView* view = this; view != nullptr; view = view->fParent)
		point = point - view->fFrame.LeftTop();
	return point;
}

void BView::SetViewColor(rgb_color color)
{
	// Only stored: no redraw is asked for, so the colour shows when the view is next drawn.
	fViewColor = color;
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

void BView::Invalidate()
{
	Invalidate(Bounds());
}

// Only what the view covers is drawn again, by every view there.
void BView::Invalidate(BRect rect)
{
	if (fWindow == nullptr)
		return;
	const BRect bounds = Bounds();
	// With bounds (0, 0, 99, 49), a rect (-10, 40, 20, 80) is cut to (0, 40, 20, 49); for a view
	// at (30, 5) in the window, the request is then (30, 45, 50, 54).
	rect.left = std::max(rect.left, bounds.left);
	rect.top = std::max(rect.top, bounds.top);
	rect.right = std::min(rect.right, bounds.right);
	rect.bottom = std::min(rect.bottom, bounds.bottom);
	if (!rect.IsValid())
		return;
	const BPoint offset = ConvertToWindow(BPoint(0, 0));
	fWindow->RequestUpdate(rect.OffsetByCopy(offset.x, offset.y), kit::KitKey());
}

void BView::DeleteChildren()
{
	std::vector<BView*> children;
	// Emptied first, so a detach hook or destructor that looks at this view's children does not
	// meet ones already deleted.
	children.swap(fChildren);
	for (BView* child : children) {
		child->SetWindow(nullptr);
		delete child;
	}
}

void BView::SetWindow(BWindow* window)
{
	if (fWindow == window)
		return;
	// Called while fWindow still names the old window, and for a parent before its children.
	if (fWindow != nullptr)
		DetachedFromWindow();
	fWindow = window;
	fLooper = window;
	for (BView* child : fChildren)
		child->SetWindow(window);
	// Called after the children are attached, so a parent's hook finds its subtree already in the
	// window.
	if (fWindow != nullptr)
		AttachedToWindow();
}

void BView::DrawTree(kit::Painter& painter, const kit::PixelRect& parentClip, BPoint parentOrigin)
{
	fDrawOrigin = parentOrigin + fFrame.LeftTop();
	const kit::PixelRect clip = kit::PixelsOf(fDrawOrigin.x, fDrawOrigin.y,
		double(fDrawOrigin.x) + fFrame.Width(), double(fDrawOrigin.y) + fFrame.Height())
		.Intersect(parentClip);
	// Stored before the early return, so a view that shows nothing still has this pass's empty
	// clip. Four plain numbers, because the header only forward-declares PixelRect.
	fDrawClip[0] = clip.left;
	fDrawClip[1] = clip.top;
	fDrawClip[2] = clip.right;
	fDrawClip[3] = clip.bottom;
	// Children are clipped to this view, so with nothing of it showing the whole subtree can be
	// skipped.
	if (clip.IsEmpty())
		return;
	AimPainter(painter);
	// A transparent view keeps what its parent painted beneath it. The fill does not depend on
	// B_WILL_DRAW; only the Draw call does.
	if (!(fViewColor == B_TRANSPARENT_COLOR))
		painter.Fill(clip, fViewColor);
	if ((fFlags & B_WILL_DRAW) != 0) {
		if (kit::DrawingLog* log = kit::DrawingLog::Current())
			log->RecordDraw(Name());
		Draw(Bounds());
	}
	// Children paint over their parent and later ones over earlier ones, the order ViewAt searches
	// in reverse.
	for (BView* child : fChildren)
		child->DrawTree(painter, clip, fDrawOrigin);
}

void BView::AimPainter(kit::Painter& painter) const
{
	painter.SetOrigin(fDrawOrigin.x, fDrawOrigin.y);
	painter.SetClip(kit::PixelRect{fDrawClip[0], fDrawClip[1], fDrawClip[2], fDrawClip[3]});
	painter.SetOwner(this);
}

// The owner test re-aims the painter when calls switch from one view to another, and spares the
// work while the same view goes on drawing.
kit::Painter* BView::ActivePainter() const
{
	if (fWindow == nullptr)
		return nullptr;
	kit::Painter* painter = fWindow->DrawingPainter(kit::KitKey());
	// Another view's drawing may draw on this one.
	if (painter != nullptr && painter->Owner() != this)
		AimPainter(*painter);
	return painter;
}

// Every drawing call: recorded in the drawing log as made, then painted while the window draws.
template <typename Record, typename Paint>
void BView::DrawingCall(Record record, Paint paint)
{
	// The log gets the call even outside a frame, when paint does not run; state that must change
	// either way has to be set outside paint.
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		record(*log);
	if (kit::Painter* painter = ActivePainter())
		paint(*painter);
}

// The point is in this view's coordinates. The topmost child that contains it decides, and its
// siblings are not tried; with no such child the answer is this view, which BWindow reads as no
// view when it is the root.
BView* BView::ViewAt(BPoint point)
{
	for (auto child = fChildren.rbegin(); child != fChildren.rend(); ++child) {
		if ((*child)->fFrame.Contains(point))
			return (*child)->ViewAt(point - (*child)->fFrame.LeftTop());
	}
	return this;
}

void BView::CollectNavigable(std::vector<BView*>* views)
{
	// A parent comes before its children, and this order is the one Tab moves the focus in.
	if ((fFlags & B_NAVIGABLE) != 0)
		views->push_back(this);
	for (BView* child : fChildren)
		child->CollectNavigable(views);
}

// Drawing state and calls: each is recorded in the drawing log as made, then painted while
// the window draws.

void BView::SetHighColor(rgb_color color)
{
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		log->RecordNumbers("SetHighColor", Name(),
			{float(color.red), float(color.green), float(color.blue), float(color.alpha)});
	fHighColor = color;
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}

void BView::SetLowColor(rgb_color color)
{
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		log->RecordNumbers("SetLowColor", Name(),
			{float(color.red), float(color.green), float(color.blue), float(color.alpha)});
	fLowColor = color;
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}

void BView::SetPenSize(float size)
{
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		log->RecordNumbers("SetPenSize", Name(), {size});
	fPenSize = size;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		log->RecordFont(Name(), font->Family(), font->Style(), font->Size(), mask);
	// Only the parts named in mask are taken: with B_FONT_SIZE alone, the view keeps its own
	// family and style.
	if ((mask & B_FONT_FAMILY_AND_STYLE) != 0)
		fFont.SetFamilyAndStyle(font->Family(), font->Style());
	if ((mask & B_FONT_SIZE) != 0)
		fFont.SetSize(font->Size());
}

void BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fFont;
}

void BView::SetFontSize(float size)
{
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		log->RecordNumbers("SetFontSize", Name(), {size});
	fFont.SetSize(size);
}

void BView::MovePenTo(BPoint point)
{
	if (kit::DrawingLog* log = kit::DrawingLog::Current())
		log->RecordNumbers("MovePenTo", Name(), {point.x, point.y});
	fPenLocation = point;
}

void BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}

namespace {

auto ShapeRecord(const char* op, const char* view, const BRect& rect, const pattern& fill)
{
	// Captured by value, since the lambda outlives this function's reference parameters. The two
	// strings are kept as pointers and must last until the call is recorded.
	return [=](kit::DrawingLog& log) {
		log.RecordNumbers(op, view, {rect.left, rect.top, rect.right, rect.bottom}, &fill);
	};
}

}  // namespace

void BView::StrokeRect(BRect rect, pattern fill)
{
	DrawingCall(ShapeRecord("StrokeRect", Name(), rect, fill), [&](kit::Painter& painter) {
		painter.StrokeRect(rect.left, rect.top, rect.right, rect.bottom, fPenSize,
			kit::Paint{fHighColor, fLowColor, fill});
	});
}

void BView::FillRect(BRect rect, pattern fill)
{
	DrawingCall(ShapeRecord("FillRect", Name(), rect, fill), [&](kit::Painter& painter) {
		painter.FillRect(rect.left, rect.top, rect.right, rect.bottom,
			kit::Paint{fHighColor, fLowColor, fill});
	});
}

void BView::StrokeLine(BPoint start, BPoint end, pattern fill)
{
	// Set outside the paint step, so the pen ends at the line's end even when nothing is painted.
	fPenLocation = end;
	DrawingCall(
		[&](kit::DrawingLog& log) {
			log.RecordNumbers("StrokeLine", Name(), {start.x, start.y, end.x, end.y}, &fill);
		},
		[&](kit::Painter& painter) {
			painter.StrokeLine(start.x, start.y, end.x, end.y, fPenSize,
				kit::Paint{fHighColor, fLowColor, fill});
		});
}

void BView::StrokeEllipse(BRect rect, pattern fill)
{
	DrawingCall(ShapeRecord("StrokeEllipse", Name(), rect, fill), [&](kit::Painter& painter) {
		painter.StrokeEllipse(rect.left, rect.top, rect.right, rect.bottom, fPenSize,
			kit::Paint{fHighColor, fLowColor, fill});
	});
}

void BView::FillEllipse(BRect rect, pattern fill)
{
	DrawingCall(ShapeRecord("FillEllipse", Name(), rect, fill), [&](kit::Painter& painter) {
		painter.FillEllipse(rect.left, rect.top, rect.right, rect.bottom,
			kit::Paint{fHighColor, fLowColor, fill});
	});
}

void BView::DrawString(const char* text)
{
	if (text == nullptr)
		return;
	const kit::FontSpec font{fFont.Family(), fFont.Style(), fFont.Size()};
	double advance = 0;
	bool painted = false;
	DrawingCall([&](kit::DrawingLog& log) { log.RecordText("DrawString", Name(), text); },
		[&](kit::Painter& painter) {
			advance = painter.DrawString(text, fPenLocation.x, fPenLocation.y, font, fHighColor);
			painted = true;
		});
	// Measured when not painted: the pen moves on all the same.
	if (!painted)
		advance = kit::MeasureString(text, font);
	// Only x moves: a pen at (10, 30) and an advance of 32.5 give (42.5, 30).
	fPenLocation.x = static_cast<float>(fPenLocation.x + advance);
}

void BView::DrawString(const char* text, BPoint point)
{
	// Comes first, so null text still moves the pen, and the log shows a MovePenTo before the
	// DrawString.
	MovePenTo(point);
	DrawString(text);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	const BRect bounds = bitmap != nullptr ? bitmap->Bounds() : BRect();
	DrawingCall(
		[&](kit::DrawingLog& log) {
			// A BRect's width is right minus left, so bounds from 0 to 15 mean 16 pixels, hence
			// the added 1.
			log.RecordNumbers("DrawBitmap", Name(),
				{where.x, where.y, bounds.Width() + 1, bounds.Height() + 1});
		},
		[&](kit::Painter& painter) {
			// Tested only when painting, so a null or invalid bitmap still leaves its entry in the
			// log.
			if (bitmap == nullptr || !bitmap->IsValid())
				return;
			painter.DrawBitmap(bitmap->Rows(), int32(bounds.Width() + 1),
				int32(bounds.Height() + 1), where.x, where.y);
		});
}
