// xmeasure: the ruler for what a user sees. It starts a program under X, times until its
// window is mapped and until the whole screen stops changing (the root polled through MIT-SHM
// and hashed), then sends input actions through XTest and times each screen change.
//
// usage: xmeasure [-s STABLE_MS] [-T TIMEOUT_MS] [-o SHOTPREFIX]
//                 [-a ACTION]... [-q ACTION] -- cmd args...
// ACTION: key:KEYSYM | key:alt+KEYSYM | click:BUTTON | click:BUTTON@X,Y
//         | mkey:KEYSYM | mclick:BUTTON | wait:MS
//   key/click are measured; mkey/mclick/wait are sent without measuring; -q is the quit
//   action, timed until the process is gone. Prints one line per measurement.
// build: cc -O2 -o xmeasure xmeasure.c -lX11 -lXext -lXtst
// Run it on an Xvfb started with -noreset (without a window manager Xvfb otherwise resets
// whenever its last client leaves). Its resolution is one poll: a few ms at 1600x1200, about
// 20 ms at 3840x2160 on a loaded machine, so compare programs in the same run, interleaved.
// At the end it also prints the child's own resource use (wait4): its peak resident set and
// its user and system CPU seconds, from start to exit.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

static Display *dpy;
static Window root;
static XImage *img;
static XShmSegmentInfo shm;
static int W, H;
static double t0;
static double first_map = -1;
static int nsamples;

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void drain_events(void) {
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == MapNotify && first_map < 0)
      first_map = now_ms() - t0;
  }
}

static uint64_t grab_hash(void) {
  XShmGetImage(dpy, root, img, 0, 0, AllPlanes);
  nsamples++;
  const uint64_t *p = (const uint64_t *)img->data;
  size_t n = (size_t)img->bytes_per_line * H / 8;
  uint64_t h1 = 1469598103934665603ULL, h2 = 0x9E3779B97F4A7C15ULL;
  for (size_t i = 0; i < n; i += 2) {
    h1 = (h1 ^ p[i]) * 0x100000001B3ULL;
    h2 = (h2 ^ p[i + 1]) * 0xC2B2AE3D27D4EB4FULL;
  }
  drain_events();
  return h1 ^ (h2 << 1);
}

static void save_ppm(const char *path) {
  FILE *f = fopen(path, "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", W, H);
  unsigned char *row = malloc(W * 3);
  for (int y = 0; y < H; y++) {
    for (int x = 0; x < W; x++) {
      unsigned long px = XGetPixel(img, x, y);
      row[3 * x] = (px >> 16) & 255;
      row[3 * x + 1] = (px >> 8) & 255;
      row[3 * x + 2] = px & 255;
    }
    fwrite(row, 1, W * 3, f);
  }
  free(row);
  fclose(f);
}

// Wait until the screen differs from `from`, then until it is unchanged for
// stable_ms. Returns first-change and settle times relative to `start`.
static int wait_change(uint64_t from, double start, int stable_ms,
                       int timeout_ms, double *first, double *settle,
                       uint64_t *final_hash) {
  double tfirst = -1, tlast_change = -1;
  uint64_t cur = from;
  for (;;) {
    double t = now_ms();
    uint64_t h = grab_hash();
    if (h != cur) {
      if (tfirst < 0) tfirst = t;
      tlast_change = t;
      cur = h;
    }
    if (tfirst >= 0 && t - tlast_change >= stable_ms) break;
    if (t - start > timeout_ms) break;
  }
  *first = tfirst < 0 ? -1 : tfirst - start;
  *settle = tlast_change < 0 ? -1 : tlast_change - start;
  *final_hash = cur;
  return tfirst >= 0;
}

static void send_action(const char *a) {
  const char *arg = strchr(a, ':') + 1;
  if (strstr(a, "key:") == a || strstr(a, "mkey:") == a) {
    int ctrl = 0, alt = 0;
    if (!strncmp(arg, "ctrl+", 5)) { ctrl = XKeysymToKeycode(dpy, XK_Control_L); arg += 5; }
    if (!strncmp(arg, "alt+", 4)) { alt = XKeysymToKeycode(dpy, XK_Alt_L); arg += 4; }
    KeySym ks = XStringToKeysym(arg);
    KeyCode kc = XKeysymToKeycode(dpy, ks);
    if (!kc) { fprintf(stderr, "no keycode for %s\n", arg); return; }
    int shift = 0;
    if (XkbKeycodeToKeysym(dpy, kc, 0, 0) != ks &&
        XkbKeycodeToKeysym(dpy, kc, 0, 1) == ks)
      shift = XKeysymToKeycode(dpy, XK_Shift_L);
    if (ctrl) XTestFakeKeyEvent(dpy, ctrl, True, 0);
    if (alt) XTestFakeKeyEvent(dpy, alt, True, 0);
    if (shift) XTestFakeKeyEvent(dpy, shift, True, 0);
    XTestFakeKeyEvent(dpy, kc, True, 0);
    XTestFakeKeyEvent(dpy, kc, False, 0);
    if (shift) XTestFakeKeyEvent(dpy, shift, False, 0);
    if (alt) XTestFakeKeyEvent(dpy, alt, False, 0);
    if (ctrl) XTestFakeKeyEvent(dpy, ctrl, False, 0);
  } else if (strstr(a, "click:") == a || strstr(a, "mclick:") == a) {
    int b = atoi(arg), x = W / 2, y = H / 2;
    const char *at = strchr(arg, '@');  /* click:B@X,Y clicks at X,Y */
    if (at) sscanf(at + 1, "%d,%d", &x, &y);
    XTestFakeMotionEvent(dpy, 0, x, y, 0);
    XTestFakeButtonEvent(dpy, b, True, 0);
    XTestFakeButtonEvent(dpy, b, False, 0);
  } else if (strstr(a, "move:") == a) {
    int x, y;
    if (sscanf(arg, "%d,%d", &x, &y) == 2) XTestFakeMotionEvent(dpy, 0, x, y, 0);
  }
  XFlush(dpy);
}

int main(int argc, char **argv) {
  int stable_ms = 800, timeout_ms = 15000;
  const char *shot = NULL;
  const char *actions[512];
  int nact = 0;
  const char *quit = NULL;
  int i = 1;
  for (; i < argc; i++) {
    if (!strcmp(argv[i], "--")) { i++; break; }
    if (!strcmp(argv[i], "-s")) stable_ms = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-T")) timeout_ms = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-o")) shot = argv[++i];
    else if (!strcmp(argv[i], "-a") && nact < 512) actions[nact++] = argv[++i];
    else if (!strcmp(argv[i], "-q")) quit = argv[++i];
  }
  if (i >= argc) { fprintf(stderr, "no command\n"); return 2; }
  setvbuf(stdout, NULL, _IOLBF, 0);
  dpy = XOpenDisplay(NULL);
  if (!dpy) { fprintf(stderr, "no display\n"); return 2; }
  root = DefaultRootWindow(dpy);
  W = DisplayWidth(dpy, 0);
  H = DisplayHeight(dpy, 0);
  img = XShmCreateImage(dpy, DefaultVisual(dpy, 0), DefaultDepth(dpy, 0),
                        ZPixmap, NULL, &shm, W, H);
  shm.shmid = shmget(IPC_PRIVATE, img->bytes_per_line * H, IPC_CREAT | 0600);
  shm.shmaddr = img->data = shmat(shm.shmid, 0, 0);
  shm.readOnly = False;
  XShmAttach(dpy, &shm);
  shmctl(shm.shmid, IPC_RMID, 0);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);
  uint64_t base = grab_hash();

  t0 = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execvp(argv[i], argv + i);
    _exit(127);
  }
  double first, settle;
  uint64_t h;
  int ok = wait_change(base, t0, stable_ms, timeout_ms, &first, &settle, &h);
  printf("startup map_ms=%.1f first_change_ms=%.1f drawn_ms=%.1f ok=%d samples=%d\n",
         first_map, first, settle, ok, nsamples);
  char path[512];
  if (shot) { snprintf(path, sizeof path, "%s_0.ppm", shot); save_ppm(path); }
  for (int a = 0; a < nact; a++) {
    if (strstr(actions[a], "wait:") == actions[a]) {
      usleep(atoi(actions[a] + 5) * 1000);
      h = grab_hash();
      continue;
    }
    int measured = actions[a][0] == 'k' || actions[a][0] == 'c';
    double ts = now_ms();
    send_action(actions[a]);
    if (!measured) { usleep(150000); h = grab_hash(); continue; }
    int before = nsamples;
    ok = wait_change(h, ts, stable_ms, 5000, &first, &settle, &h);
    printf("action %s first_change_ms=%.1f settled_ms=%.1f ok=%d samples=%d\n",
           actions[a], first, settle, ok, nsamples - before);
    if (shot) { snprintf(path, sizeof path, "%s_%d.ppm", shot, a + 1); save_ppm(path); }
  }
  int status = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof usage);
  if (quit) send_action(quit);
  double tq = now_ms();
  for (;;) {
    pid_t r = wait4(pid, &status, WNOHANG, &usage);
    if (r == pid) break;
    if (now_ms() - tq > 5000) {
      printf("quit: child did not exit, sending SIGTERM to %d\n", pid);
      kill(-pid, SIGTERM);
      wait4(pid, &status, 0, &usage);
      break;
    }
    usleep(1000);
  }
  printf("exit status=%d quit_ms=%.1f\n", WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), now_ms() - tq);
  printf("rusage maxrss_kib=%ld user_s=%.3f sys_s=%.3f\n", usage.ru_maxrss,
         usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6,
         usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6);
  XShmDetach(dpy, &shm);
  shmdt(shm.shmaddr);
  XCloseDisplay(dpy);
  return 0;
}
