// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <InputTarget.h>
#include <KitKey.h>
#include <Looper.h>
#include <Rect.h>

class BView;

namespace kit {
class Compositor;
class Painter;
class WindowRecord;
}

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

// Window flags.
enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00008000,
	B_NOT_V_RESIZABLE = 0x00010000,
	B_AVOID_FOCUS = 0x00002000,
};

enum : uint32 {
	B_CURRENT_WORKSPACE = 0,
	B_ALL_WORKSPACES = 0xffffffff,
};

// A window: a looper whose thread, started by Show, handles its messages and draws its views
// into the window's own frame buffer, which the compositor puts on the screen.
class BWindow : public BLooper, private kit::InputTarget {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspaces = B_CURRENT_WORKSPACE);
	// Deletes the views attached at this moment.
	~BWindow() override;

	virtual void Show();
	// On the window's thread: draws now what waits to be drawn.
	void UpdateIfNeeded();
	bool IsHidden() const { return !fShown; }

	BRect Frame() const;
	BRect Bounds() const;
	const char* Title() const;
	window_type Type() const { return fType; }
	uint32 Flags() const { return fFlags; }
	bool IsModal() const { return fType == B_MODAL_WINDOW; }

	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;

	virtual void Activate(bool active = true);
	bool IsActive() const { return fActive; }
	BView* CurrentFocus() const { return fFocus; }

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void Quit() override;

	// The kit's own: off the screen at once, ahead of the window's end (an alert's Go).
	void LeaveScreen(kit::KitKey);
	// The kit's own: what its views ask of the window, all of it or an area of it (in the
	// window's coordinates).
	void RequestUpdate(kit::KitKey);
	void RequestUpdate(BRect area, kit::KitKey);
	kit::Painter* DrawingPainter(kit::KitKey) const;
	void SetFocus(BView* view, kit::KitKey);
	void ForgetView(BView* view, kit::KitKey);

protected:
	void LoopEnded() override;

private:
	void TakeMouse(const kit::MouseInput& input) override;
	void TakeKey(const kit::KeyInput& input) override;
	void ScreenModeChanged() override;
	kit::Compositor* Compositor() const;
	void RequestUpdate();
	void SetFocus(BView* view);
	void ForgetView(BView* view);
	void DrawFrame();
	void DispatchMouseDown(BMessage* message);
	void DispatchMouseUp(BMessage* message);
	void DispatchKeyDown(BMessage* message);
	void NavigateFocus(bool backwards);
	BView* ViewAt(BPoint where) const;

	std::string fTitle;
	window_type fType;
	uint32 fFlags;
	BView* fFocus = nullptr;
	BView* fMouseView = nullptr;
	bool fShown = false;
	bool fActive = false;
	bool fDrawing = false;
	bool fQuitByApplication = false;
	std::atomic<bool> fUpdatePending{false};
	// How often the pending frame has let waiting messages go first.
	static constexpr int32 kMostUpdatesPutOff = 8;
	int32 fUpdatesPutOff = 0;
	// What the next frame draws again, in the window's coordinates; invalid for nothing.
	std::mutex fDirtyLock;
	BRect fDirty;  // guarded by fDirtyLock

	// What the compositor knows of this window, its frame buffer among it.
	std::unique_ptr<kit::WindowRecord> fRecord;
	// The view every view added to the window hangs from; its children report no parent.
	BView* fRoot;
};
