// SPDX-License-Identifier: MIT
// Starts a program and prints the milliseconds from just before its spawn to
// the first map of a top-level window that belongs to it, as
// "<pid> <milliseconds>". The program keeps running; the caller ends it.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static const int kTimeoutMilliseconds = 30000;

static double NowMilliseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
}

static long WindowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data != NULL) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = (long)*(unsigned long*)data;
        XFree(data);
    }
    return pid;
}

// A window manager maps its frame on the root and the client inside it, so
// the mapped root child or one of its children carries the program's pid.
static int BelongsTo(Display* display, Window window, Atom pidAtom, pid_t pid)
{
    if (WindowPid(display, window, pidAtom) == pid)
        return 1;
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    int found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = WindowPid(display, children[i], pidAtom) == pid;
        if (children != NULL)
            XFree(children);
    }
    return found;
}

static int IgnoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: wait-map PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wait-map: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The program's output must not hold the caller's pipe open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid;
    double start = NowMilliseconds();
    if (posix_spawn(&pid, argv[1], &actions, NULL, argv + 1, environ) != 0) {
        perror("wait-map: posix_spawn");
        return 2;
    }

    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            double mapped = NowMilliseconds();
            if (BelongsTo(display, event.xmap.window, pidAtom, pid)) {
                printf("%d %.3f\n", (int)pid, mapped - start);
                XCloseDisplay(display);
                return 0;
            }
        }
        if (NowMilliseconds() - start > kTimeoutMilliseconds) {
            fprintf(stderr, "wait-map: no window of pid %d was mapped\n", (int)pid);
            printf("%d -1\n", (int)pid);
            return 1;
        }
        poll(&connection, 1, 100);
    }
}
