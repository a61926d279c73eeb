// SPDX-License-Identifier: MIT
#include "Window.h"

#include <algorithm>
#include <cstring>

#include <AppDefs.h>
#include <Application.h>
#include <Compositor.h>
#include <InterfaceDefs.h>
#include <KitMessages.h>
#include <Painter.h>
#include <View.h>
#include <WindowRecord.h>

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32)
	: BLooper(title),
	  fTitle(title != nullptr ? title : ""),
	  fType(type),
	  fFlags(flags),
	  fRecord(std::make_unique<kit::WindowRecord>(frame, title, type == B_MODAL_WINDOW,
		  static_cast<kit::InputTarget&>(*this))),
	  fRoot(new BView(Bounds(), "root", B_FOLLOW_ALL_SIDES, 0))
{
	// Not drawn itself: the window's black shows where no view covers it.
	fRoot->SetViewColor(B_TRANSPARENT_COLOR);
	fRoot->fIsRoot = true;
	fRoot->SetWindow(this);
	if (be_app != nullptr)
		be_app->AddWindow(this, kit::KitKey());
}

BWindow::~BWindow()
{
	LeaveScreen(kit::KitKey());
	JoinThread();
	if (be_app != nullptr)
		be_app->RemoveWindow(this, kit::KitKey());
	fRoot->DeleteChildren();
	delete fRoot;
}

void BWindow::Show()
{
	if (fShown)
		return;
	fShown = true;
	// Running before it is on the display: whoever waits for the window then also waits for
	// its first frame.
	RequestUpdate();
	Run();
	if (kit::Compositor* compositor = Compositor())
		compositor->AddWindow(fRecord.get());
}

BRect BWindow::Frame() const
{
	return fRecord->Frame();
}

BRect BWindow::Bounds() const
{
	const BRect frame = Frame();
	return BRect(0, 0, frame.Width(), frame.Height());
}

const char* BWindow::Title() const
{
	return fTitle.c_str();
}

void BWindow::AddChild(BView* view)
{
	fRoot->AddChild(view);
}

bool BWindow::RemoveChild(BView* view)
{
	return fRoot->RemoveChild(view);
}

int32 BWindow::CountChildren() const
{
	return fRoot->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fRoot->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
	return fRoot->FindView(name);
}

void BWindow::Activate(bool active)
{
	fActive = active;
	if (active) {
		if (kit::Compositor* compositor = Compositor())
			compositor->RaiseWindow(fRecord.get());
	}
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	switch (message->what) {
		case kit::kUpdateWindow:
			// Drawn already, by UpdateIfNeeded.
			if (!fUpdatePending)
				return;
			// What waits is handled first: a click's press and release, and what the click sets
			// off, are drawn in one frame. A few messages at most, so that a stream of them
			// never keeps a frame back for long.
			if (fUpdatesPutOff < kMostUpdatesPutOff && PostBehindWaiting(kit::kUpdateWindow)) {
				fUpdatesPutOff++;
				return;
			}
			fUpdatesPutOff = 0;
			DrawFrame();
			return;
		case kit::kAskToQuit: {
			void* answer = nullptr;
			message->FindPointer("answer", &answer);
			const bool agreed = QuitRequested();
			if (agreed) {
				fQuitByApplication = true;
				Quit();
			}
			if (answer != nullptr)
				static_cast<kit::QuitAnswer*>(answer)->Give(agreed);
			return;
		}
		case B_MOUSE_DOWN:
			DispatchMouseDown(message);
			return;
		case B_MOUSE_UP:
			DispatchMouseUp(message);
			return;
		case B_KEY_DOWN:
			DispatchKeyDown(message);
			return;
		default:
			BLooper::DispatchMessage(message, handler);
	}
}

void BWindow::MessageReceived(BMessage*)
{
}

bool BWindow::QuitRequested()
{
	return true;
}

void BWindow::Quit()
{
	BLooper::Quit();
}

void BWindow::LoopEnded()
{
	LeaveScreen(kit::KitKey());
	if (fQuitByApplication || be_app == nullptr)
		return;
	BMessage ended(kit::kWindowEnded);
	ended.AddPointer("window", this);
	be_app->PostMessage(&ended);
}

kit::Compositor* BWindow::Compositor() const
{
	return be_app != nullptr ? be_app->Compositor(kit::KitKey()) : nullptr;
}

void BWindow::LeaveScreen(kit::KitKey)
{
	if (kit::Compositor* compositor = Compositor())
		compositor->RemoveWindow(fRecord.get());
}

void BWindow::RequestUpdate(kit::KitKey)
{
	RequestUpdate();
}

void BWindow::RequestUpdate(BRect area, kit::KitKey)
{
	if (!area.IsValid())
		return;
	{
		std::lock_guard<std::mutex> lock(fDirtyLock);
		fDirty = fDirty.IsValid() ? fDirty | area : area;
	}
	if (!fUpdatePending.exchange(true))
		PostMessage(kit::kUpdateWindow);
}

void BWindow::SetFocus(BView* view, kit::KitKey)
{
	SetFocus(view);
}

void BWindow::ForgetView(BView* view, kit::KitKey)
{
	ForgetView(view);
}

void BWindow::RequestUpdate()
{
	RequestUpdate(Bounds(), kit::KitKey());
}

void BWindow::SetFocus(BView* view)
{
	if (view == fFocus)
		return;
	if (fFocus != nullptr)
		fFocus->Invalidate();
	fFocus = view;
	if (fFocus != nullptr)
		fFocus->Invalidate();
}

void BWindow::ForgetView(BView* view)
{
	for (BView* seen = fFocus; seen != nullptr; seen = seen->Parent()) {
		if (seen == view) {
			fFocus = nullptr;
			break;
		}
	}
	for (BView* seen = fMouseView; seen != nullptr; seen = seen->Parent()) {
		if (seen == view) {
			fMouseView = nullptr;
			break;
		}
	}
}

kit::Painter* BWindow::DrawingPainter(kit::KitKey) const
{
	return fDrawing ? &fRecord->BufferPainter() : nullptr;
}

void BWindow::UpdateIfNeeded()
{
	if (IsOnLooperThread() && fUpdatePending)
		DrawFrame();
}

// Draws again what was asked for since the last frame: every view there, clipped to it.
void BWindow::DrawFrame()
{
	fUpdatePending = false;
	BRect dirty;
	{
		std::lock_guard<std::mutex> lock(fDirtyLock);
		std::swap(dirty, fDirty);
	}
	kit::PixelRect area;
	kit::Compositor* compositor = Compositor();
	{
		std::lock_guard<std::mutex> lock(fRecord->BufferLock());
		kit::Painter& painter = fRecord->BufferPainter();
		area = kit::PixelsOf(dirty.left, dirty.top, dirty.right, dirty.bottom)
			.Intersect(fRecord->Buffer().Bounds());
		const kit::PixelRect bounds = area;
		const std::vector<BView*>& views = fRoot->fChildren;
		const bool covered = std::any_of(views.begin(), views.end(), [&](BView* view) {
			const BRect frame = view->Frame();
			return kit::PixelsOf(frame.left, frame.top, frame.right, frame.bottom).Contains(bounds);
		});
		// No view's origin or clip is carried over from the last frame.
		painter.SetOrigin(0, 0);
		painter.SetClip(bounds);
		painter.SetOwner(nullptr);
		if (!covered)
			painter.Fill(bounds, rgb_color{0, 0, 0, 255});
		fDrawing = true;
		fRoot->DrawTree(painter, bounds, BPoint(0, 0));
		fDrawing = false;
		// Seen sooner where the window system draws it than where it waits for the pixels, which
		// then need not be written until they are read.
		const kit::PendingFills* held = painter.HeldFrame();
		if (held != nullptr && compositor != nullptr
			&& compositor->DrawAhead(fRecord.get(), *held, area))
			painter.FinishUnwritten();
		else
			painter.Finish();
	}
	if (compositor != nullptr)
		compositor->FrameReady(fRecord.get(), area);
}

// On the display's thread, under the compositor's lock: posted, handled on the window's own.
// The display's thread goes back to waiting once it has handed this over, so the window's
// thread is woken on its core, and the frame it draws wakes the display there too.
void BWindow::TakeMouse(const kit::MouseInput& input)
{
	FollowCallersCore();
	BMessage message(input.what);
	message.AddPoint("where", input.where);
	message.AddPoint("screen_where", input.screenWhere);
	message.AddInt32("buttons", input.buttons);
	message.AddInt32("clicks", input.clicks);
	PostMessage(&message);
}

void BWindow::TakeKey(const kit::KeyInput& input)
{
	FollowCallersCore();
	BMessage message(B_KEY_DOWN);
	message.AddString("bytes", input.bytes);
	message.AddInt32("modifiers", input.modifiers);
	PostMessage(&message);
}

void BWindow::ScreenModeChanged()
{
	RequestUpdate();
}

BView* BWindow::ViewAt(BPoint where) const
{
	BView* view = fRoot->ViewAt(where);
	return view != fRoot ? view : nullptr;
}

void BWindow::DispatchMouseDown(BMessage* message)
{
	BPoint where;
	message->FindPoint("where", &where);
	BView* view = ViewAt(where);
	fMouseView = view;
	if (view != nullptr)
		view->MouseDown(view->ConvertFromWindow(where));
}

void BWindow::DispatchMouseUp(BMessage* message)
{
	BPoint where;
	message->FindPoint("where", &where);
	BView* view = fMouseView;
	fMouseView = nullptr;
	if (view != nullptr && view->Window() == this)
		view->MouseUp(view->ConvertFromWindow(where));
}

void BWindow::DispatchKeyDown(BMessage* message)
{
	const char* bytes = "";
	message->FindString("bytes", &bytes);
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	const bool quitKey = bytes[0] == 'q' || bytes[0] == 'Q';
	if (quitKey && (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0) {
		// The way out that every window offers: the platform's Alt+Q and the desktop's Ctrl+Q.
		if (be_app != nullptr)
			be_app->PostMessage(B_QUIT_REQUESTED);
		return;
	}
	if (bytes[0] == B_TAB) {
		NavigateFocus((modifiers & B_SHIFT_KEY) != 0);
		return;
	}
	if (fFocus != nullptr)
		fFocus->KeyDown(bytes, static_cast<int32>(std::strlen(bytes)));
}

void BWindow::NavigateFocus(bool backwards)
{
	std::vector<BView*> navigable;
	fRoot->CollectNavigable(&navigable);
	if (navigable.empty())
		return;
	auto current = std::find(navigable.begin(), navigable.end(), fFocus);
	size_t next;
	if (current == navigable.end())
		next = backwards ? navigable.size() - 1 : 0;
	else if (backwards)
		next = (current - navigable.begin() + navigable.size() - 1) % navigable.size();
	else
		next = (current - navigable.begin() + 1) % navigable.size();
	SetFocus(navigable[next]);
}
