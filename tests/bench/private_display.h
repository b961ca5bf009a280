#pragma once
// A private X desktop for benchmarks that measure windows as a user meets them: an X
// server (Xvfb) on a display number it picks itself, a session bus of its own and a real
// window manager (openbox) managing the screen, as the journeys' desktops have. Started before the
// application object (the display is set in the environment for this process and every program it
// starts) and stopped when the object goes. Without "-x11" on the command line nothing is started
// and the benchmark runs where QT_QPA_PLATFORM points (offscreen where no display is at hand).
#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wayfold_bench {

// Whether the command line asks for the private X desktop.
inline bool wantsPrivateDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-x11") == 0)
            return true;
    return false;
}

class PrivateDisplay {
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    ~PrivateDisplay() {
        // The window manager first: the server going first would leave it complaining.
        stop(windowManager_);
        stop(accessibility_);
        stop(bus_);
        stop(server_);
    }

    // Starts the server and the window manager; false, with `error` set, when either does
    // not come up within a minute.
    bool start(int width = 1280, int height = 800) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return fail("no pipe for the X server's display number");
        // The server writes the display number it took to the descriptor it is given.
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        server_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                         "-dpi", "96", "-noreset"},
                        pipe[1]);
        ::close(pipe[1]);
        if (server_ <= 0) {
            ::close(pipe[0]);
            return fail("Xvfb could not be started");
        }
        std::string number;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (number.empty())
            return fail("Xvfb did not say which display it took");
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");

        // A session bus of its own, as a desktop session has: the programs and Qt talk to it
        // at start (the platform theme, the accessibility bus, the tray).
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return fail("no pipe for the session bus's address");
        bus_ = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=3"}, pipe[1]);
        ::close(pipe[1]);
        std::string address;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(pipe[0]);
        if (bus_ <= 0 || address.empty())
            return fail("dbus-daemon did not give its session bus's address");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // The accessibility bus runs in a desktop session before any program starts; left
        // to the bus to start on the first program's question, each start would wait for it.
        accessibility_ = spawn({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
        for (int i = 0; i < 600 && accessibility_ > 0; ++i) {
            if (output({"dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        "string:org.a11y.Bus"})
                    .find("true") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }

        windowManager_ = spawn({"openbox", "--sm-disable"});
        if (windowManager_ <= 0)
            return fail("openbox could not be started");
        // The window manager has taken the screen once it names its check window.
        for (int i = 0; i < 600; ++i) {
            if (output({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return fail("openbox did not take the screen in 60 s");
    }

    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    // Starts `command` with descriptor `toFd3` (when >= 0) as its descriptor 3 and its
    // output into /dev/null unless `toStdout` (>= 0) takes it. The child ends with this
    // process, however this one ends.
    static pid_t spawn(const std::vector<std::string>& command, int toFd3 = -1, int toStdout = -1) {
        std::vector<char*> argv;
        argv.reserve(command.size() + 1);
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(toStdout >= 0 ? toStdout : null, 1);
        ::dup2(null, 2);
        if (toFd3 == 3)
            ::fcntl(3, F_SETFD, 0); // kept across exec
        else if (toFd3 >= 0)
            ::dup2(toFd3, 3);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    // What a short command printed on its standard output.
    static std::string output(const std::vector<std::string>& command) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return {};
        const pid_t pid = spawn(command, -1, pipe[1]);
        ::close(pipe[1]);
        std::string out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, size_t(n));
        ::close(pipe[0]);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        return out;
    }

    static void stop(pid_t pid) {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    bool fail(const char* what) {
        error_ = what;
        return false;
    }

    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    pid_t bus_ = 0;
    pid_t accessibility_ = 0;
    std::string display_;
    std::string error_;
};

} // namespace wayfold_bench
