// Start to window: how long the application takes from its spawn to the first paint of its main
// window, against a plain Qt Widgets window built the same way (start_plain_window), the floor
// any Qt Widgets program on this machine pays.
//
//   dbus-run-session -- build/bin/start_to_window [--runs N] [--display :N] [--compare PROGRAM]
//
// The programs run N times in interleaved rounds, each round starting with another one, so that
// the load of a shared machine falls on all alike, after one unmeasured warm-up run each.
// --compare adds a program to every round (another build's start_app_window, for before and
// after a change). Every run gets a fresh XDG_RUNTIME_DIR (the application keeps one instance
// per user); each program keeps one home folder across its runs, as a user's would. Without
// --display the runner starts its own Xvfb. The programs print their marks
// (bench/start_marks.h); this prints the median of each mark and of the processor time to the
// first paint ("cpu", which a busy machine disturbs far less than the clock), the spread of the
// first paint, and each program's ratios to the plain window.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> markNames = {"main", "application", "shown", "painted", "cpu"};

struct Program {
    std::string label;
    std::string path;
    std::string home;
    std::map<std::string, std::vector<double>> marks;
};

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

std::array<int, 2> makePipe()
{
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    return ends;
}

std::string makeTempDir(const std::string &parent, const char *prefix)
{
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// The environment of one run: the runner's own, with the display, the session folders and the
// spawn time set, and the self-test switched off.
std::vector<std::string> runEnvironment(const std::string &display, const std::string &home,
                                        const std::string &runtime, long long spawned)
{
    const std::map<std::string, std::string> set = {
        {"DISPLAY", display},
        {"QT_QPA_PLATFORM", "xcb"},
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_RUNTIME_DIR", runtime},
        {"NOOKLY_START_T0_NS", std::to_string(spawned)},
    };
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (!set.count(name) && name != "TESSELKO_SMOKE")
            result.push_back(text);
    }
    for (const auto &[name, value] : set)
        result.push_back(name + "=" + value);
    return result;
}

// One start of `program`; its marks, or none when it failed or took longer than 30 s.
std::optional<std::map<std::string, double>> runOnce(const Program &program, const std::string &display,
                                                     const std::string &scratch)
{
    const std::string runtime = makeTempDir(scratch, "runtime-");
    chmod(runtime.c_str(), 0700);
    const std::array<int, 2> out = makePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string errors = scratch + "/stderr-" + std::to_string(getpid());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    const long long spawned = monotonicNanoseconds();
    std::vector<std::string> environment = runEnvironment(display, program.home, runtime, spawned);
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.path;
    char *argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawnError != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", path.c_str(), std::strerror(spawnError));
        std::exit(1);
    }

    std::string output;
    const long long deadline = spawned + 30LL * 1000000000LL;
    char buffer[4096];
    bool timedOut = false;
    for (;;) {
        const long long left = (deadline - monotonicNanoseconds()) / 1000000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, int(left)) <= 0)
            continue;
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, size_t(got));
    }
    close(out[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    fs::remove_all(runtime);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s\n", program.label.c_str(),
                     timedOut              ? "no first paint within 30 s"
                     : WIFSIGNALED(status) ? strsignal(WTERMSIG(status))
                                           : ("exit status " + std::to_string(WEXITSTATUS(status))).c_str());
        // What it said last, for the reason.
        if (FILE *said = std::fopen(errors.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, said))
                std::fprintf(stderr, "  %s", line);
            std::fclose(said);
        }
        return std::nullopt;
    }

    std::map<std::string, double> marks;
    char name[64];
    double milliseconds = 0;
    for (const char *line = output.c_str(); *line;
         line = std::strchr(line, '\n') ? std::strchr(line, '\n') + 1 : "") {
        if (std::sscanf(line, "mark %63s %lf", name, &milliseconds) == 2)
            marks[name] = milliseconds;
    }
    // The processor time to the first paint, the program's own and the kernel's for it: on a
    // busy machine it varies far less than the time on the clock.
    marks["cpu"] = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    if (!marks.count("painted")) {
        std::fprintf(stderr, "%s: ended without a first paint\n", program.label.c_str());
        return std::nullopt;
    }
    return marks;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Starts Xvfb on a display number it chooses itself; returns its pid and sets `display`.
pid_t startXvfb(std::string &display)
{
    const std::array<int, 2> fds = makePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {
        const_cast<char *>("Xvfb"),      const_cast<char *>("-displayfd"), const_cast<char *>("3"),
        const_cast<char *>("-screen"),   const_cast<char *>("0"),          const_cast<char *>("1600x1000x24"),
        const_cast<char *>("-nolisten"), const_cast<char *>("tcp"),        nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start Xvfb; give --display\n");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char number[32] = {};
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0) {
        std::fprintf(stderr, "Xvfb gave no display number\n");
        std::exit(1);
    }
    display = ":" + std::string(number, size_t(got));
    display.erase(display.find_last_not_of("\n") + 1);
    // The number is written before the server listens; wait for its socket.
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i)
        usleep(50000);
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 30;
    std::string display;
    std::vector<std::string> compared;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--display" && i + 1 < argc)
            display = argv[++i];
        else if (arg == "--compare" && i + 1 < argc)
            compared.push_back(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--display :N] [--compare PROGRAM]...\n", argv[0]);
            return 2;
        }
    }
    const pid_t xvfb = display.empty() ? startXvfb(display) : 0;
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        std::fprintf(stderr, "no session bus: run under dbus-run-session for a desktop's start\n");

    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string scratch = makeTempDir(fs::temp_directory_path().string(), "start_to_window-");
    std::vector<Program> programs = {
        {"plain window", (here / "start_plain_window").string(), makeTempDir(scratch, "home-plain-"), {}},
        {"application", (here / "start_app_window").string(), makeTempDir(scratch, "home-app-"), {}},
    };
    // Another build's start_app_window, say, run in the same rounds.
    for (size_t k = 0; k < compared.size(); ++k)
        programs.push_back({"compared " + std::to_string(k + 1),
                            fs::absolute(compared[k]).string(),
                            makeTempDir(scratch, "home-compared-"),
                            {}});

    int failures = 0;
    for (const Program &program : programs) // warm-up: caches, fonts, the home folders' first files
        if (!runOnce(program, display, scratch))
            ++failures;
    // Each round runs every program once, starting with a different one each time.
    std::vector<std::vector<double>> ratios(programs.size());
    for (int run = 0; run < runs; ++run) {
        std::vector<std::optional<double>> painted(programs.size());
        if (xvfb > 0 && waitpid(xvfb, nullptr, WNOHANG) != 0) {
            std::fprintf(stderr, "the X server on %s has gone\n", display.c_str());
            return 1;
        }
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t which = (k + size_t(run)) % programs.size();
            Program &program = programs[which];
            const auto marks = runOnce(program, display, scratch);
            if (!marks) {
                ++failures;
                continue;
            }
            for (const auto &[name, milliseconds] : *marks)
                program.marks[name].push_back(milliseconds);
            painted[which] = marks->at("painted");
        }
        for (size_t k = 1; k < programs.size(); ++k)
            if (painted[0] && painted[k])
                ratios[k].push_back(*painted[k] / *painted[0]);
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    fs::remove_all(scratch);

    std::printf("start to window, %d interleaved rounds (milliseconds since spawn, medians)\n", runs);
    std::printf("%-14s", "program");
    for (const std::string &name : markNames)
        std::printf("%12s", name.c_str());
    std::printf("%12s%12s%6s\n", "paint min", "paint max", "runs");
    for (const Program &program : programs) {
        std::printf("%-14s", program.label.c_str());
        for (const std::string &name : markNames) {
            const auto found = program.marks.find(name);
            std::printf("%12.1f", found == program.marks.end() ? 0.0 : median(found->second));
        }
        const auto painted = program.marks.find("painted");
        const std::vector<double> none;
        const std::vector<double> &values = painted == program.marks.end() ? none : painted->second;
        std::printf("%12.1f%12.1f%6zu\n",
                    values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()),
                    values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), values.size());
    }
    std::printf("against the plain window     painted: ratio of medians, median of per-round ratios;"
                " cpu: ratio of medians\n");
    const double plain = median(programs[0].marks["painted"]);
    const double plainCpu = median(programs[0].marks["cpu"]);
    for (size_t k = 1; k < programs.size(); ++k) {
        const double paint = median(programs[k].marks["painted"]);
        const double cpu = median(programs[k].marks["cpu"]);
        std::printf("%-14s%28.3f%12.3f%12.3f\n", programs[k].label.c_str(), plain > 0 ? paint / plain : 0.0,
                    median(ratios[k]), plainCpu > 0 ? cpu / plainCpu : 0.0);
    }
    if (failures)
        std::printf("failed runs: %d\n", failures);
    return failures ? 1 : 0;
}
