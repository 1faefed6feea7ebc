// SPDX-License-Identifier: MIT
// Watches the clock line of one or more windows with XGetImage and prints,
// for each change of its pixels, how far into the real second the change was
// seen, as "<window index> <milliseconds into the second> <leftmost changed
// column> <real second>". The leftmost column tells a change of the last
// digit alone from one that also changed the tens of seconds, which lets the
// caller check that the second shown is the real one.
// Usage: clock-lag CHANGES WINDOW X Y WIDTH HEIGHT [WINDOW X Y WIDTH HEIGHT ...]
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMaxWindows = 4 };
// A poll every half millisecond bounds the error of each reading; XGetImage
// of a clock line on Xvfb takes a fraction of that.
static const long kPollNanoseconds = 500000;
static const double kTimeoutSeconds = 600.0;

struct Watched {
    Window Id;
    int X, Y, Width, Height;
    char* Last;
    size_t Bytes;
    int Changes;
};

static struct timespec RealNow(void)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The leftmost column whose pixels differ between `image` and `previous`, -1 when none.
static int LeftmostChange(const XImage* image, const char* previous, int width, int height)
{
    int leftmost = -1;
    const int bytesPerPixel = image->bits_per_pixel / 8;
    for (int y = 0; y < height; ++y) {
        const char* now = image->data + (size_t)y * image->bytes_per_line;
        const char* before = previous + (size_t)y * image->bytes_per_line;
        for (int x = 0; x < width && (leftmost < 0 || x < leftmost); ++x) {
            if (memcmp(now + x * bytesPerPixel, before + x * bytesPerPixel, bytesPerPixel) != 0) {
                leftmost = x;
                break;
            }
        }
    }
    return leftmost;
}

static int IgnoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 7 || (argc - 2) % 5 != 0 || (argc - 2) / 5 > kMaxWindows) {
        fprintf(stderr, "usage: clock-lag CHANGES WINDOW X Y WIDTH HEIGHT [WINDOW X Y WIDTH HEIGHT ...]\n");
        return 2;
    }
    const int wanted = atoi(argv[1]);
    const int count = (argc - 2) / 5;
    struct Watched watched[kMaxWindows];
    for (int i = 0; i < count; ++i) {
        char** field = argv + 2 + 5 * i;
        watched[i] = (struct Watched){(Window)strtoul(field[0], NULL, 0), atoi(field[1]), atoi(field[2]),
                                      atoi(field[3]), atoi(field[4]), NULL, 0, 0};
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "clock-lag: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    const struct timespec started = RealNow();
    const struct timespec pause = {0, kPollNanoseconds};
    int done = 0;
    while (done < count) {
        for (int i = 0; i < count; ++i) {
            struct Watched* w = &watched[i];
            if (w->Changes > wanted)
                continue;
            XImage* image = XGetImage(display, w->Id, w->X, w->Y, (unsigned)w->Width, (unsigned)w->Height,
                                      AllPlanes, ZPixmap);
            // The reply has come back, so the server had drawn whatever it shows by now.
            const struct timespec seen = RealNow();
            if (image == NULL)
                continue;
            const size_t bytes = (size_t)image->bytes_per_line * (size_t)w->Height;
            if (w->Last == NULL) {
                w->Last = malloc(bytes);
                w->Bytes = bytes;
                memcpy(w->Last, image->data, bytes);
            } else if (bytes == w->Bytes && memcmp(w->Last, image->data, bytes) != 0) {
                // The first change only ends a second of unknown start; it is not counted.
                if (w->Changes > 0)
                    printf("%d %.3f %d %ld\n", i, (double)seen.tv_nsec / 1.0e6,
                           LeftmostChange(image, w->Last, w->Width, w->Height), (long)seen.tv_sec);
                memcpy(w->Last, image->data, bytes);
                if (++w->Changes > wanted)
                    ++done;
            }
            XDestroyImage(image);
        }
        fflush(stdout);
        if (RealNow().tv_sec - started.tv_sec > kTimeoutSeconds) {
            fprintf(stderr, "clock-lag: timed out\n");
            return 1;
        }
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    return 0;
}
