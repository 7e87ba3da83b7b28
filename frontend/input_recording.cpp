/*
 * Turns input recordings into line-based text and back, and writes them to disk frame by frame
 * while a session runs. Serialize and InputRecordingWriter build on the same SerializeHeader and
 * AppendFrame, so Parse reads the output of both. The writer starts in a temporary file, moves it
 * to the final name once the first frame is written, and goes on appending through the same
 * descriptor. Its calls run Open, Append per frame, then Finish; after a failure it takes no more
 * frames until the next Open.
 */
#include "frontend/input_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine.h"
#include "platform/storage.h"

namespace squish {

namespace {

void AppendFloat(std::string& out, float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc{} ? end : buf);
}

void AppendInt(std::string& out, long long v) {
    // The longest value, the smallest 64-bit integer, takes 20 characters with its sign.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc{} ? end : buf);
}

// The words are views into the line, so its text must outlive them. Runs of blanks yield no empty
// words, which lets Parse look at the first character of w[0] unchecked. Counting '\r' as a blank
// accepts files with CRLF line ends.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view word, T& value) {
    // The whole word has to be used up: "12x" stops at the x and is refused, as is a number too
    // large for T.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc{} && end == word.data() + word.size();
}

bool ParseFloat(std::string_view word, float& value) {
    if (!ParseNumber(word, value)) return false;
    // from_chars also accepts "inf" and "nan", which must not reach positions or frame times.
    return std::isfinite(value);
}

// Typed text and scene names as one word: printable ASCII as it is, every other byte (and '%') as %XX.
void AppendText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up compare and shift as 128 to 255 and give hex
        // indices of 0 to 15.
        const auto b = static_cast<unsigned char>(c);
        // Space is escaped because SplitWords would cut the word there, and '%' because the reader
        // takes each one as the start of an escape.
        if (b > 0x20 && b < 0x7F && b != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0Fu];
        }
    }
}

// Lower case is accepted as well, for files edited by hand; AppendText writes upper case.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// On failure the text may hold the part decoded so far, so callers have to look at the result
// first.
bool ParseText(std::string_view word, std::string& text) {
    text.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        if (i + 2 >= word.size()) return false;  // a '%' needs two digits after it
        const int hi = HexDigit(word[i + 1]), lo = HexDigit(word[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // For example, %20 gives 2 * 16 + 0 = 32, a space. The loop's own increment steps over the
        // third character.
        text += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return !text.empty();
}

}  // namespace

std::string InputRecording::SerializeHeader() const {
    // The number here has to match kVersion, or Parse refuses what this writes.
    std::string out = "squish-input 1\n";
    if (!scene.empty()) {
        out += "scene ";
        AppendText(out, scene);  // "Picture Slime" is one word as Picture%20Slime
        out += "\n";
    }
    // Tests whether a seed is set, not its value, so a seed of 0 is written too.
    if (seed) {
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *seed);
        out += "seed ";
        out.append(buf, end);
        out += "\n";
    }
    return out;
}

// Writes the frame's line and then its events, each starting with the same index: "frame 3 0.016"
// may be followed by "3 touch-down 0 120 45.5", which is finger 0 at x 120, y 45.5. The argument
// order must match the switch in Parse.
void InputRecording::AppendFrame(std::string& out, size_t index, const RecordedFrame& frame) {
    out += "frame ";
    AppendInt(out, static_cast<long long>(index));
    out += ' ';
    AppendFloat(out, frame.deltaTime);
    out += '\n';
    for (const InputEvent& e : frame.events) {
        AppendInt(out, static_cast<long long>(index));
        out += ' ';
        out += InputEventTypeName(e.type);
        switch (e.type) {
            case InputEvent::Type::TouchDown:
            case InputEvent::Type::TouchMove:
            case InputEvent::Type::TouchUp:
                out += ' ';
                AppendInt(out, e.id);
                // After the id, touches carry x and y just as a mouse move does.
                [[fallthrough]];
            case InputEvent::Type::MouseMove:
                out += ' ';
                AppendFloat(out, e.position.x);
                out += ' ';
                AppendFloat(out, e.position.y);
                break;
            case InputEvent::Type::TouchCancel:
                out += ' ';
                AppendInt(out, e.id);
                break;
            case InputEvent::Type::MouseButton:
                out += ' ';
                AppendInt(out, e.id);
                out += e.down ? " 1" : " 0";
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                out += ' ';
                out += KeyName(e.key);
                break;
            case InputEvent::Type::Text:
                out += ' ';
                AppendText(out, e.text);
                break;
        }
        out += '\n';
    }
}

std::string InputRecording::Serialize() const {
    std::string out = SerializeHeader();
    for (size_t f = 0; f < frames.size(); ++f) AppendFrame(out, f, frames[f]);
    return out;
}

// Reads line by line and stops at the first bad one, reporting its number through error when that
// is not null. The header must come before any other content; scene and seed may stand anywhere
// after it, and a repeated one replaces the earlier value.
std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string* error) {
    InputRecording rec;
    int lineNumber = 0;
    bool sawHeader = false;
    auto fail = [&](std::string_view why) -> std::optional<InputRecording> {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + std::string(why);
        return std::nullopt;
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Without a further newline, pos goes past text.size() to end the loop. A text that ends
        // in a newline gives one more, empty line, which is skipped below.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNumber;
        std::vector<std::string_view> w = SplitWords(line);
        // Blank lines and comments are counted above before being skipped, so reported line
        // numbers match the file. They may also precede the header.
        if (w.empty() || w[0].front() == '#') continue;
        if (!sawHeader) {
            int version = 0;
            if (w.size() != 2 || w[0] != "squish-input" || !ParseNumber(w[1], version))
                return fail("not a squish input recording (expected \"squish-input 1\")");
            if (version != kVersion) return fail("unsupported recording version " + std::string(w[1]));
            sawHeader = true;
            continue;
        }
        if (w[0] == "scene") {
            if (w.size() != 2 || !ParseText(w[1], rec.scene)) return fail("scene takes one name (a space as %20)");
            continue;
        }
        if (w[0] == "seed") {
            std::uint64_t s = 0;
            if (w.size() != 2 || !ParseNumber(w[1], s)) return fail("seed takes one unsigned integer");
            rec.seed = s;
            continue;
        }
        if (w[0] == "frame") {
            long long n = 0;
            float dt = 0.0f;
            if (w.size() != 3 || !ParseNumber(w[1], n) || !ParseFloat(w[2], dt) || dt < 0.0f)
                return fail("frame takes a number and a frame time >= 0");
            // The number must equal the count of frames read so far, which catches lost, doubled
            // or swapped frames.
            if (n != static_cast<long long>(rec.frames.size()))
                return fail("frames must be numbered 0, 1, 2, ... in order");
            rec.frames.push_back(RecordedFrame{dt, {}});
            continue;
        }
        long long frame = 0;
        if (!ParseNumber(w[0], frame)) return fail("unknown line '" + std::string(w[0]) + "'");
        // Events belong to the latest frame: after "frame 0" and "frame 1", a line starting with 0
        // is refused. The test for no frames comes first, since back() below needs one.
        if (rec.frames.empty() || frame != static_cast<long long>(rec.frames.size()) - 1)
            return fail("an event must follow the line of its own frame");
        if (w.size() < 2) return fail("event without a type");
        // Fields the type does not use keep their defaults, the same ones the InputEvent factories
        // fill in, so a loaded event compares equal to the recorded one.
        InputEvent e;
        if (!ParseInputEventType(w[1], e.type)) return fail("unknown event '" + std::string(w[1]) + "'");
        bool ok = false;
        switch (e.type) {
            case InputEvent::Type::TouchDown:
            case InputEvent::Type::TouchMove:
            case InputEvent::Type::TouchUp:
                ok = w.size() == 5 && ParseNumber(w[2], e.id) && ParseFloat(w[3], e.position.x) &&
                     ParseFloat(w[4], e.position.y);
                break;
            case InputEvent::Type::TouchCancel: ok = w.size() == 3 && ParseNumber(w[2], e.id); break;
            case InputEvent::Type::MouseMove:
                ok = w.size() == 4 && ParseFloat(w[2], e.position.x) && ParseFloat(w[3], e.position.y);
                break;
            case InputEvent::Type::MouseButton: {
                int down = -1;
                // Range checks are part of the parse: buttons 0 to 2, and a state of exactly 0 or
                // 1.
                ok = w.size() == 4 && ParseNumber(w[2], e.id) && e.id >= 0 && e.id <= 2 && ParseNumber(w[3], down) &&
                     (down == 0 || down == 1);
                e.down = down == 1;
                break;
            }
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp: ok = w.size() == 3 && ParseKey(w[2], e.key); break;
            case InputEvent::Type::Text: ok = w.size() == 3 && ParseText(w[2], e.text); break;
        }
        if (!ok) return fail("bad arguments for " + std::string(w[1]));
        rec.frames.back().events.push_back(e);
    }
    // Reached by a text of nothing but blank lines and comments.
    if (!sawHeader) return fail("empty recording");
    return rec;
}

bool InputRecording::Save(const std::string& path) const { return WriteTextFile(path, Serialize()); }

std::optional<InputRecording> InputRecording::Load(const std::string& path) {
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        if (!FileExists(path)) Log::Error("input recording " + path + ": no such file");
        return std::nullopt;
    }
    std::string why;
    std::optional<InputRecording> rec = Parse(*text, &why);
    if (!rec) Log::Error("input recording " + path + ": " + why);
    return rec;
}

// =============================================================================================
// Writing while the session plays
// =============================================================================================

bool InputRecordingWriter::Open(const std::string& path, const InputRecording& header, std::string* error) {
    // Ends a session still open; its temporary file is removed if it had not been renamed yet.
    Close();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::error_code ec;
    if (path.empty() || path.back() == '/' || std::filesystem::is_directory(path, ec)) return fail("it is a folder");
    path_ = path;
    // Beside the target, so the rename stays within one folder. A recording already at the path
    // remains until the first frame of the new one is written.
    temp_ = path + ".tmp";
    inPlace_ = false;
    failed_ = false;
    frames_ = 0;
    size_ = 0;
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) return fail(std::strerror(errno));
    if (!Write(header.SerializeHeader())) {
        // Saved before Close, whose system calls may change errno.
        const int why = errno;
        Close();
        return fail(std::strerror(why));
    }
    return true;
}

bool InputRecordingWriter::Append(const RecordedFrame& frame) {
    if (fd_ < 0 || failed_) return false;
    lines_.clear();
    // frames_ doubles as the index, giving the 0, 1, 2 numbering that Parse insists on. It goes up
    // after a successful write, so it counts complete frames.
    InputRecording::AppendFrame(lines_, frames_, frame);
    if (!Write(lines_)) return Fail("write", errno);
    if (!inPlace_ && !PutInPlace()) return false;
    ++frames_;
    return true;
}

bool InputRecordingWriter::Finish() {
    // Nothing is open, so a repeated call reports the same outcome again.
    if (fd_ < 0) return !failed_;
    // A session without frames was not renamed by Append, so its header is put in place here. This
    // has to precede Close, which would delete the temporary file.
    if (!failed_ && !inPlace_) PutInPlace();
    // Runs after a failed write as well, so the frames kept so far still get flushed.
    if (inPlace_ && ::fsync(fd_) != 0) Fail("flush", errno);
    Close();
    return !failed_;
}

void InputRecordingWriter::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // Once renamed, the recording no longer has the temporary name and must stay.
    if (!inPlace_) ::unlink(temp_.c_str());
}

// rename replaces an existing file in one step, and the open descriptor follows the file, so later
// frames land under the final name.
bool InputRecordingWriter::PutInPlace() {
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail("rename", errno);
    inPlace_ = true;
    return true;
}

// One write of whole lines. A part written before a failure is cut off again, so the file still
// ends at the end of a line.
bool InputRecordingWriter::Write(std::string_view text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
        // A signal interrupted the call before anything was written; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk.
            const int why = n < 0 ? errno : ENOSPC;
            // size_ still has the length before this call: with 100 bytes in the file and 30 of 50
            // new ones written, it is cut back to 100. ftruncate does not move the file offset,
            // hence the seek.
            if (written > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) == 0)
                (void)::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
            // The clean-up may have changed errno, which the callers read for their message.
            errno = why;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    size_ += written;
    return true;
}

// Logs the first failure alone and returns false, so callers can return its result directly. The
// mark it sets lasts until the next Open.
bool InputRecordingWriter::Fail(const std::string& step, int error) {
    if (!failed_)
        Log::Error("input recording " + path_ + " (" + step + "): " + std::strerror(error) +
                   (inPlace_ ? "; it keeps the first " + std::to_string(frames_) + " frames" : "; nothing is kept"));
    failed_ = true;
    return false;
}

}  // namespace squish
