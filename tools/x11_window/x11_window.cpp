// A small X11 client for the tests and the start-up benchmark, on a real X server:
//   x11_window wait NAME [TIMEOUT_MS]  waits until a top-level window titled
//       NAME is mapped, then prints "x y width height screen_width screen_height"
//   x11_window frame NAME              prints its outer frame as the window
//       manager placed it, "x y width height screen_width screen_height" (the
//       window itself where no window manager frames it).
//   x11_window close NAME              asks it to close (WM_DELETE_WINDOW), as
//       a window manager's close box does.
//   x11_window shot NAME FILE          saves what it shows as a PPM picture.
//   x11_window launch NAME PROGRAM [ARGS...]  starts PROGRAM and prints, in
//       milliseconds from the launch, when its window NAME is mapped and when
//       it shows its first drawn frame (its pixels no longer the flat black of
//       an unpainted window), then its resident memory one second later, KiB.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

Window FindMapped(Display *d, Window w, const char *name)
{
    XWindowAttributes attrs;
    if (XGetWindowAttributes(d, w, &attrs) && attrs.map_state == IsViewable) {
        char *title = nullptr;
        if (XFetchName(d, w, &title) && title) {
            const bool match = std::strcmp(title, name) == 0;
            XFree(title);
            if (match)
                return w;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = FindMapped(d, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// True once the window shows something other than one flat colour along its
// diagonal: the background and at least one control have been drawn.
bool Drawn(Display *d, Window w)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, w, &attrs))
        return false;
    XImage *image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attrs.width),
                              static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 1, 1);
    bool varied = false;
    for (int i = 0; i < 200 && !varied; ++i)
        varied = XGetPixel(image, attrs.width * i / 200, attrs.height * i / 200) != first;
    const bool painted = first != 0 && varied; // an unpainted window is black here
    XDestroyImage(image);
    return painted;
}

long ResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The launch mode: see the top of this file.
int Launch(Display *d, int argc, char *argv[])
{
    using Clock = std::chrono::steady_clock;
    const Window root = DefaultRootWindow(d);
    const auto start = Clock::now();
    auto since = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    if (argc < 4)
        return 2;
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    Window w = 0;
    while (!(w = FindMapped(d, root, argv[2])) && since() < 30000)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double mapped = since();
    while (w && !Drawn(d, w) && since() < 30000)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double drawn = since();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rss = ResidentKib(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!w)
        return 1;
    std::printf("%.1f %.1f %ld\n", mapped, drawn, rss);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_window wait|frame|close|shot|launch NAME ...\n");
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_window: no display\n");
        return 2;
    }
    if (std::strcmp(argv[1], "launch") == 0)
        return Launch(d, argc, argv);
    const Window root = DefaultRootWindow(d);
    const int timeoutMs
            = argc > 3 && std::strcmp(argv[1], "wait") == 0 ? std::atoi(argv[3]) : 20000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Window w = 0;
    while (!(w = FindMapped(d, root, argv[2]))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "x11_window: no window \"%s\"\n", argv[2]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (std::strcmp(argv[1], "wait") == 0) {
        XWindowAttributes attrs;
        XGetWindowAttributes(d, w, &attrs);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
        std::printf("%d %d %d %d %d %d\n", x, y, attrs.width, attrs.height,
                    DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    } else if (std::strcmp(argv[1], "frame") == 0) {
        // The window manager's frame is the window's ancestor just below the root.
        Window top = w;
        for (;;) {
            Window rootReturn, parent, *children = nullptr;
            unsigned int n = 0;
            if (!XQueryTree(d, top, &rootReturn, &parent, &children, &n))
                break;
            if (children)
                XFree(children);
            if (parent == rootReturn)
                break;
            top = parent;
        }
        XWindowAttributes attrs;
        XGetWindowAttributes(d, top, &attrs);
        std::printf("%d %d %d %d %d %d\n", attrs.x, attrs.y, attrs.width + 2 * attrs.border_width,
                    attrs.height + 2 * attrs.border_width, DisplayWidth(d, DefaultScreen(d)),
                    DisplayHeight(d, DefaultScreen(d)));
    } else if (std::strcmp(argv[1], "shot") == 0 && argc > 3) {
        XWindowAttributes attrs;
        XGetWindowAttributes(d, w, &attrs);
        XImage *image = XGetImage(d, w, 0, 0, static_cast<unsigned>(attrs.width),
                                  static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
        if (!image)
            return 1;
        FILE *out = std::fopen(argv[3], "wb");
        if (!out)
            return 1;
        std::fprintf(out, "P6\n%d %d\n255\n", attrs.width, attrs.height);
        for (int y = 0; y < attrs.height; ++y)
            for (int x = 0; x < attrs.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3]
                        = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                           static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, out);
            }
        std::fclose(out);
        XDestroyImage(image);
    } else if (std::strcmp(argv[1], "close") == 0) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
    }
    XCloseDisplay(d);
    return 0;
}
