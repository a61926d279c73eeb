// SPDX-License-Identifier: MIT
// The physical floor of putting a full-screen frame on an X server: no toolkit, no window
// manager involvement, no copy. It maps one override-redirect window covering the screen, puts
// a prepared frame into it through MIT-SHM as soon as it is mapped, and on each mouse-down or
// key press puts the other prepared frame (two frames of different colours, so that each input
// changes the screen). Alt+Q quits. With PLAVORA_FRAME_TRACE=<file> it notes each frame and
// mouse-down as the kit does.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static FILE* trace;

static void note(const char* what)
{
	if (trace == NULL)
		return;
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	fprintf(trace, "%s %lld.%09ld\n", what, (long long)now.tv_sec, now.tv_nsec);
	fflush(trace);
}

struct frame {
	XImage* image;
	XShmSegmentInfo shm;
};

static int make_frame(Display* display, int screen, int width, int height, struct frame* frame)
{
	frame->image = XShmCreateImage(display, DefaultVisual(display, screen),
		DefaultDepth(display, screen), ZPixmap, NULL, &frame->shm, width, height);
	if (frame->image == NULL)
		return 0;
	frame->shm.shmid = shmget(IPC_PRIVATE, (size_t)frame->image->bytes_per_line * height,
		IPC_CREAT | 0600);
	if (frame->shm.shmid < 0)
		return 0;
	frame->shm.shmaddr = frame->image->data = shmat(frame->shm.shmid, NULL, 0);
	frame->shm.readOnly = True;
	if (!XShmAttach(display, &frame->shm))
		return 0;
	XSync(display, False);
	// Marked for removal now: the segment goes with the last detach, even if we are killed.
	shmctl(frame->shm.shmid, IPC_RMID, NULL);
	return 1;
}

static void fill_frame(struct frame* frame, int height, uint32_t pixel)
{
	const size_t count = (size_t)frame->image->bytes_per_line / 4 * height;
	uint32_t* pixels = (uint32_t*)frame->image->data;
	for (size_t i = 0; i < count; i++)
		pixels[i] = pixel;
}

int main(void)
{
	const char* path = getenv("PLAVORA_FRAME_TRACE");
	if (path != NULL && path[0] != '\0')
		trace = fopen(path, "a");
	Display* display = XOpenDisplay(NULL);
	if (display == NULL) {
		fprintf(stderr, "plavora_bare_xlib: cannot open the X display\n");
		return 1;
	}
	const int screen = DefaultScreen(display);
	const int width = DisplayWidth(display, screen);
	const int height = DisplayHeight(display, screen);
	if (!XShmQueryExtension(display) || DefaultDepth(display, screen) < 24) {
		fprintf(stderr, "plavora_bare_xlib: needs MIT-SHM and a 24- or 32-bit screen\n");
		return 1;
	}

	XSetWindowAttributes attributes;
	attributes.override_redirect = True;
	attributes.background_pixmap = None;
	attributes.event_mask = StructureNotifyMask | ButtonPressMask | KeyPressMask;
	Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
		CopyFromParent, InputOutput, CopyFromParent,
		CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
	GC gc = XCreateGC(display, window, 0, NULL);

	struct frame frames[2];
	if (!make_frame(display, screen, width, height, &frames[0])) {
		fprintf(stderr, "plavora_bare_xlib: no shared-memory image\n");
		return 1;
	}
	fill_frame(&frames[0], height, 0x00406080u);
	XMapRaised(display, window);
	XFlush(display);

	int shown = 0, prepared = 1;
	for (;;) {
		XEvent event;
		XNextEvent(display, &event);
		int put = 0;
		if (event.type == MapNotify) {
			XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
			put = 1;
		} else if (event.type == ButtonPress) {
			note("mouse-down");
			shown ^= 1;
			put = 1;
		} else if (event.type == KeyPress) {
			const KeySym key = XLookupKeysym(&event.xkey, 0);
			if (IsModifierKey(key))
				continue;
			if (key == XK_q && (event.xkey.state & Mod1Mask))
				break;
			shown ^= 1;
			put = 1;
		}
		if (!put)
			continue;
		XShmPutImage(display, window, gc, frames[shown].image, 0, 0, 0, 0, width, height, False);
		XFlush(display);
		note("frame");
		if (prepared == 1) {
			// The second frame is made once the first is up: start-up pays for one frame and
			// every input finds its frame ready.
			if (!make_frame(display, screen, width, height, &frames[1])) {
				fprintf(stderr, "plavora_bare_xlib: no shared-memory image\n");
				return 1;
			}
			fill_frame(&frames[1], height, 0x00c0a040u);
			prepared = 2;
		}
	}
	// What the operating system does at exit anyway (detaching, closing) is left to it.
	return 0;
}
