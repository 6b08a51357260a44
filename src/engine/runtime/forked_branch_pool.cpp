/*
 * Runs branches as forked copies of a ScriptedRun, so a branch starts from a state by copying the
 * process instead of replaying input. submit queues a request; collect launches, polls, reads
 * results and ends overdue branches. A branch from the start is forked here, while one from a kept
 * state is forked by that kept branch, on a 'B' message carrying its socket. A branch sends 'P'
 * with its pid, then 'R' with a result or 'E' with an error. A kept branch then blocks on its
 * socket, and closing the pool's end is what tells it to exit.
 */
#include "engine/runtime/forked_branch_pool.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/input_script.h"
#include "engine/runtime/scripted_run.h"

namespace qm {

namespace {

// A branch's socket to the pool, at a fixed place once every other descriptor is closed.
constexpr int kBranchFd = 3;
// Requests and lines are small; anything larger is a fault.
constexpr std::size_t kMaxMessage = 1 << 20;

// Sends one packet, the type byte followed by the body. A descriptor in `passFd` travels as
// SCM_RIGHTS: the receiver gets its own duplicate, so the sender must still close its copy.
bool sendMessage(int fd, char type, const std::string& body, int passFd = -1) {
    std::string data(1, type);
    data += body;
    iovec io{data.data(), data.size()};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (passFd >= 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
    }
    ssize_t sent;
    // MSG_NOSIGNAL turns a vanished peer into a failed send instead of a SIGPIPE that ends the
    // process.
    do sent = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(data.size());
}

// 1 with a message, 0 at the end of the stream, -1 on an error (EAGAIN with `wait` false).
int receiveMessage(int fd, bool wait, char& type, std::string& body, int* passed) {
    const int flags = wait ? 0 : MSG_DONTWAIT;
    ssize_t size;
    // Peeking with MSG_TRUNC gives the full length of the next packet without taking it, so the
    // buffer can be sized first. A packet read into too small a buffer would lose its tail.
    do size = ::recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | flags);
    while (size < 0 && errno == EINTR);
    if (size <= 0) return static_cast<int>(size);
    if (static_cast<std::size_t>(size) > kMaxMessage) return -1;
    std::vector<char> data(static_cast<std::size_t>(size));
    iovec io{data.data(), data.size()};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t got;
    do got = ::recvmsg(fd, &msg, flags);
    while (got < 0 && errno == EINTR);
    if (got <= 0) return static_cast<int>(got);
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        int fdIn = -1;
        std::memcpy(&fdIn, CMSG_DATA(c), sizeof(int));
        // A descriptor the caller did not ask for is already open in this process and would leak
        // if not closed.
        if (passed) *passed = fdIn;
        else ::close(fdIn);
    }
    type = data[0];
    body.assign(data.begin() + 1, data.begin() + got);
    return 1;
}

// A copy must not hold the pool's other sockets open: their ends would never see an end.
void closeDescriptorsFrom(int first) {
    if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
    // Collected before closing, because the directory walk itself uses one of the listed
    // descriptors.
    std::vector<int> open;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        const std::string name = entry.path().filename().string();
        std::from_chars(name.data(), name.data() + name.size(), fd);
        if (fd >= first) open.push_back(fd);
    }
    for (int fd : open) ::close(fd);
}

// "<keep> <frames> <maxFrames>\n<script>"
std::string branchBody(const BranchRequest& r) {
    // A kept request for 60 to 120 frames begins "1 60 120" and a newline, with the script after
    // it.
    return std::string(r.keep ? "1" : "0") + " " + std::to_string(r.frames) + " " + std::to_string(r.maxFrames) + "\n" +
           r.script;
}

bool parseBranchBody(const std::string& body, BranchRequest& r) {
    const std::size_t newline = body.find('\n');
    // The shortest valid header, "0 0 0", has five characters. Only the first newline separates,
    // so the script may contain more of them.
    if (newline == std::string::npos || newline < 5 || (body[0] != '0' && body[0] != '1') || body[1] != ' ') return false;
    r.keep = body[0] == '1';
    const char* end = body.data() + newline;
    auto first = std::from_chars(body.data() + 2, end, r.frames);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ') return false;
    auto second = std::from_chars(first.ptr + 1, end, r.maxFrames);
    if (second.ec != std::errc() || second.ptr != end || r.frames < 0) return false;
    r.script = body.substr(newline + 1);
    return true;
}

// "<frames>\n<line>"
bool parseResultBody(const std::string& body, BranchResult& r) {
    const std::size_t newline = body.find('\n');
    if (newline == std::string::npos) return false;
    auto [end, ec] = std::from_chars(body.data(), body.data() + newline, r.frames);
    // The digits must run right up to the newline; "12x" is refused.
    if (ec != std::errc() || end != body.data() + newline) return false;
    r.line = body.substr(newline + 1);
    return true;
}

// The life of a copy: play the request from here, report, and (kept) serve branches.
[[noreturn]] void becomeBranch(ScriptedRun& run, const ScriptedRun::Settle& settle, int fd, const BranchRequest& request) {
    // The socket moves to the fixed number first, so that everything above it can be closed in one
    // sweep, including the descriptor it came from.
    if (fd != kBranchFd && ::dup2(fd, kBranchFd) < 0) ::_exit(1);
    closeDescriptorsFrom(kBranchFd + 1);
    std::signal(SIGPIPE, SIG_IGN);
    // Branches of this one are reaped by the system; this one is the pool's to reap.
    std::signal(SIGCHLD, SIG_IGN);
    // Sent before any play, since the pool needs the pid to kill a branch that runs too long, and
    // for a branch forked by a kept one it has no other way to learn it.
    if (!sendMessage(kBranchFd, 'P', std::to_string(::getpid()))) ::_exit(1);
    InputScript piece;
    std::string error;
    // The parse is told not to throw: bad JSON gives a discarded value, which goes to loadJson.
    if (!piece.loadJson(nlohmann::json::parse(request.script, nullptr, false), "branch", run.hooks(), error)) {
        sendMessage(kBranchFd, 'E', error);
        ::_exit(1);
    }
    const std::int64_t ran = run.run(piece, request.frames, request.maxFrames, settle);
    // A branch that is not kept ends here. _exit skips the static destructors and stdio buffers
    // inherited from the parent process.
    if (!sendMessage(kBranchFd, 'R', std::to_string(ran) + "\n" + run.lastLine()) || !request.keep) ::_exit(0);
    for (;;) {
        char type = 0;
        std::string body;
        int passed = -1;
        BranchRequest next;
        // Reached with no message once the pool closes its end, which is the normal way for a kept
        // branch to finish.
        if (receiveMessage(kBranchFd, true, type, body, &passed) <= 0 || type != 'B' || passed < 0 ||
            !parseBranchBody(body, next)) {
            ::_exit(0);
        }
        // The copy plays on while this process stays at its end state, so the same state can be
        // branched from again and several copies can run side by side.
        const pid_t pid = ::fork();
        if (pid == 0) becomeBranch(run, settle, passed, next);
        ::close(passed);  // a failed copy shows as an end without a result
    }
}

BranchResult failed(const BranchRequest& r, std::string error) {
    BranchResult out;
    out.ticket = r.ticket;
    out.error = std::move(error);
    return out;
}

}  // namespace

ForkedBranchPool::ForkedBranchPool(std::unique_ptr<ScriptedRun> start, int jobs, double timeoutSeconds,
                                   ScriptedRun::Settle settle, int warmUp)
    : start_(std::move(start)), settle_(std::move(settle)), jobs_(jobs < 1 ? 1 : jobs), timeoutSeconds_(timeoutSeconds) {
    // The warm-up frames are played once, before any fork, so branches from the start begin after
    // them.
    start_->run(InputScript{}, warmUp);
    // Kept branches outlive the branch they were copied from; they are this process's to reap.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ForkedBranchPool::~ForkedBranchPool() {
    for (auto& [fd, r] : running_) {
        // A running branch is busy playing and would not notice its socket closing, so it is
        // killed; a pid still at -1 has not been reported yet and must not reach kill.
        if (r.pid > 0) ::kill(r.pid, SIGKILL);
        ::close(fd);
    }
    for (auto& [id, k] : kept_) ::close(k.fd);
    running_.clear();
    kept_.clear();
    // Kept branches end once their socket closes; wait a little for them to go.
    for (int i = 0; i < 300; ++i) {
        // Up to 300 tries of 10 ms, about three seconds, ending early when waitpid reports that no
        // child is left.
        const pid_t r = ::waitpid(-1, nullptr, WNOHANG);
        if (r < 0) break;
        if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Nothing starts here; launching waits for the next collect.
void ForkedBranchPool::submit(BranchRequest request) { waiting_.push_back(std::move(request)); }

// Starts one request, or puts a failed result in `out`, so a request that cannot start still gets
// an answer.
void ForkedBranchPool::launch(BranchRequest request, std::vector<BranchResult>& out) {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv) != 0) {
        out.push_back(failed(request, std::string("cannot make a socket: ") + std::strerror(errno)));
        return;
    }
    if (request.from == kFromStart) {
        // Flushes stdio first, so the copy does not inherit unwritten text that could come out
        // twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(sv[0]);
            becomeBranch(*start_, settle_, sv[1], request);
        }
        ::close(sv[1]);
        if (pid < 0) {
            ::close(sv[0]);
            out.push_back(failed(request, std::string("cannot start a branch: ") + std::strerror(errno)));
            return;
        }
    } else {
        auto kept = kept_.find(request.from);
        // The kept branch receives its own duplicate of sv[1]. The pool's copy is closed either
        // way, since holding it open would hide the new branch's end.
        const bool sent = kept != kept_.end() && sendMessage(kept->second.fd, 'B', branchBody(request), sv[1]);
        ::close(sv[1]);
        if (!sent) {
            ::close(sv[0]);
            // A kept branch that cannot be reached is forgotten, so later requests for it fail
            // without a send.
            if (kept != kept_.end()) release(request.from);
            out.push_back(failed(request, "the state to branch from is gone"));
            return;
        }
    }
    // The time limit counts from here; the pid stays -1 until the 'P' message arrives.
    running_[sv[0]] = Running{std::move(request), sv[0], -1, Clock::now()};
}

void ForkedBranchPool::launchWaiting(std::vector<BranchResult>& out) {
    // The limit covers running branches only. Kept ones have left running_ and take no job slot.
    while (!waiting_.empty() && static_cast<int>(running_.size()) < jobs_) {
        BranchRequest r = std::move(waiting_.front());
        waiting_.pop_front();
        launch(std::move(r), out);
    }
}

// Reads what has arrived without blocking. True means the branch is still at work; false means its
// result is in `out` and the caller must erase the entry, whose descriptor is by then closed or
// handed to kept_.
bool ForkedBranchPool::readFrom(Running& r, std::vector<BranchResult>& out) {
    for (;;) {
        char type = 0;
        std::string body;
        const int got = receiveMessage(r.fd, false, type, body, nullptr);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got == 1 && type == 'P') {
            std::from_chars(body.data(), body.data() + body.size(), r.pid);
            continue;
        }
        BranchResult result;
        result.ticket = r.request.ticket;
        if (got == 1 && type == 'R' && parseResultBody(body, result)) {
            result.ok = true;
            if (r.request.keep) {
                result.kept = nextKept_++;
                // The socket changes owner here: it stays open as the way to branch from this
                // state and is closed by release or the destructor.
                kept_[result.kept] = Kept{r.fd, r.pid};
            }
        } else {
            result.error = got == 1 && type == 'E' ? body : "the branch ended without a result";
        }
        if (result.kept < 0) ::close(r.fd);
        out.push_back(std::move(result));
        return false;
    }
}

// Runs after the reading in collect, so a result that has just been read counts even if its time
// is up.
void ForkedBranchPool::endTimedOut(std::vector<BranchResult>& out) {
    const auto now = Clock::now();
    for (auto it = running_.begin(); it != running_.end();) {
        if (std::chrono::duration<double>(now - it->second.started).count() < timeoutSeconds_) {
            ++it;
            continue;
        }
        if (it->second.pid > 0) ::kill(it->second.pid, SIGKILL);
        ::close(it->first);
        out.push_back(failed(it->second.request, "the branch ran past " + std::to_string(timeoutSeconds_) + " s"));
        it = running_.erase(it);
    }
}

void ForkedBranchPool::reap() {
    // Waits on any child, because branches forked by a kept one pass to this process when that one
    // exits.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

std::vector<BranchResult> ForkedBranchPool::collect(int timeoutMs) {
    std::vector<BranchResult> out;
    launchWaiting(out);
    if (!running_.empty()) {
        std::vector<pollfd> fds;
        for (const auto& [fd, r] : running_) fds.push_back({fd, POLLIN, 0});
        // Results already in hand, such as failed launches, are returned without waiting for more.
        const int wait = out.empty() ? timeoutMs : 0;
        if (::poll(fds.data(), fds.size(), wait) > 0) {
            for (const pollfd& p : fds) {
                if (!p.revents) continue;
                auto it = running_.find(p.fd);
                if (it != running_.end() && !readFrom(it->second, out)) running_.erase(it);
            }
        }
    }
    endTimedOut(out);
    reap();
    // Fills the slots freed in this call, so new branches run while the caller handles the
    // results.
    launchWaiting(out);
    return out;
}

// An unknown id is ignored. Branches already forked from this state have sockets of their own and
// play on.
void ForkedBranchPool::release(int kept) {
    auto it = kept_.find(kept);
    if (it == kept_.end()) return;
    ::close(it->second.fd);  // the branch sees its socket end and exits
    kept_.erase(it);
}

}  // namespace qm
