// Starts a program several times and prints, for each start, the milliseconds from the start
// until the program maps its first top-level window on the X display; then ends it. The same
// measure for any program, ours or another one, since it only watches the display.
//
//   dtu_first_window RUNS PROGRAM [ARGUMENTS...]
//
// Prints one line per run and a last line "min MS median MS". Exits 1 when a run shows no
// window within 20 s.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int ShowTimeoutMs = 20000;
constexpr int SettleMs = 500; // after ending a run, before the next start

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for a MapNotify of a child of the root window; false after timeoutMs.
bool waitForMap(xcb_connection_t *x, xcb_window_t root, Clock::time_point start, int timeoutMs)
{
    pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
    while (msSince(start) < timeoutMs) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == root && !map->override_redirect)
                return true;
        }
        if (xcb_connection_has_error(x))
            return false;
        poll(&watched, 1, 50);
    }
    return false;
}

void drainEvents(xcb_connection_t *x)
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(x))
        std::free(event);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot connect to the X display (DISPLAY)\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> times;
    for (int run = 1; run <= runs; ++run) {
        drainEvents(x);
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[2], argv + 2);
            std::perror(argv[2]);
            _exit(127);
        }
        const bool shown = waitForMap(x, root, start, ShowTimeoutMs);
        const double ms = msSince(start);
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (!shown) {
            std::fprintf(stderr, "run %d: no window within %d ms\n", run, ShowTimeoutMs);
            return 1;
        }
        std::printf("run %d: %.0f ms\n", run, ms);
        std::fflush(stdout);
        times.push_back(ms);
        usleep(SettleMs * 1000);
    }
    std::sort(times.begin(), times.end());
    std::printf("min %.0f ms median %.0f ms\n", times.front(), times[times.size() / 2]);
    xcb_disconnect(x);
    return 0;
}
