#include "databases/message_files.h"

#include "databases/database_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "formats/database_names.h"
#include "formats/block_file.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr const char* kDamagedHeader = "Message header size error in database.\r\nThis message will be deleted also.";

std::string Reason(int error) { return std::strerror(error); }

// A header field from a copy: its first bytes, completed with `fill`.
template <size_t N>
void PutField(char (&field)[N], std::string_view copy, char fill) {
    std::memset(field, fill, N);
    std::memcpy(field, copy.data(), std::min(copy.size(), N));
}
template <size_t N>
void PutField(unsigned char (&field)[N], std::string_view copy) {
    std::memset(field, 0, N);
    std::memcpy(field, copy.data(), std::min(copy.size(), N));
}
char FirstByte(std::string_view copy) { return copy.empty() ? '\0' : copy.front(); }

// A copy holds a field up to its first zero byte.
template <size_t N>
std::string CopyOf(const char (&field)[N]) {
    return std::string(field, std::find(field, field + N, '\0'));
}

// Two digits of a clock value; out-of-range values of a broken clock still
// give two digits, so the field keeps its layout.
std::string TwoDigits(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
    return text;
}

QwkHeader BuildHeader(const AppState& state, int numBlocks, const std::tm& now, bool keepNumDateTime) {
    const HeaderFields& copy = state.settings.header;
    QwkHeader h;
    h.status = FirstByte(copy.status);
    if (keepNumDateTime) {
        PutField(h.num, copy.num, '\0');
        PutField(h.date, copy.date, '\0');
        PutField(h.time, copy.time, '\0');
    } else {
        // A reply carries its conference in the number field; the BBS gives
        // it its real number when the reply arrives.
        PutField(h.num, DecimalText(state.currentConference), ' ');
        PutField(h.date, TwoDigits(now.tm_mon + 1) + "-" + TwoDigits(now.tm_mday) + "-" + TwoDigits(now.tm_year + 1900),
                 ' ');
        PutField(h.time, TwoDigits(now.tm_hour) + ":" + TwoDigits(now.tm_min), ' ');
    }
    PutField(h.to, copy.to, '\0');
    PutField(h.from, copy.from, '\0');
    PutField(h.subj, copy.subj, '\0');
    PutField(h.password, copy.password, '\0');
    PutField(h.ref, copy.ref, '\0');
    PutField(h.blocks, DecimalText(numBlocks), ' ');
    h.active = FirstByte(copy.active);
    h.conf[0] = static_cast<unsigned char>(state.currentConference % 256);
    h.conf[1] = static_cast<unsigned char>(state.currentConference / 256);
    PutField(h.logical, copy.logical);
    h.netTag = ' ';
    return h;
}

enum class CopyOutcome { kRemoved, kNotFound, kReadFailed, kWriteFailed };

// Copies in to out without the message whose header lies at target and
// without the blocks that hold no plausible header. What follows the last
// message (trailing padding, a piece shorter than a block) is copied as it
// stands: it is not the user's to lose.
CopyOutcome CopyAllBut(BlockFile& in, OutputFile& out, int64_t target, Ui& ui, Sound& sound) {
    const int64_t size = in.size();
    std::string bytes;
    if (!in.ReadText(bytes, std::min<int64_t>(kBlockSize, size))) return CopyOutcome::kReadFailed;
    if (!out.Write(bytes)) return CopyOutcome::kWriteFailed;
    bool removed = false;
    int64_t dataAt = 0;  // no byte before this is known to be trailing padding
    QwkHeader raw;
    const std::string_view header(reinterpret_cast<const char*>(&raw), kBlockSize);
    while (size - in.position() >= kBlockSize) {
        const int64_t at = in.position();
        if (!ReadHeader(in, raw)) return CopyOutcome::kReadFailed;
        const int32_t numBlocks = ParseNumBlocks(raw);
        if (!IsPlausible(numBlocks, size - in.position())) {
            if (IsPadding(header) && at >= dataAt && (dataAt = FirstDataAt(in, at)) >= size) {
                in.Seek(at);
                break;
            }
            removed = removed || at == target;
            sound.Play(sound::kAppError);
            ui.MessageBox(kDamagedHeader, kCaption, kBoxOk);
            continue;
        }
        if (!in.ReadText(bytes, BodyBytes(numBlocks))) return CopyOutcome::kReadFailed;
        if (at == target) {
            removed = true;
            continue;
        }
        if (!out.Write(header) || !out.Write(bytes)) return CopyOutcome::kWriteFailed;
    }
    while (in.position() < size) {
        if (!in.ReadText(bytes, std::min<int64_t>(1 << 20, size - in.position()))) return CopyOutcome::kReadFailed;
        if (!out.Write(bytes)) return CopyOutcome::kWriteFailed;
    }
    return removed ? CopyOutcome::kRemoved : CopyOutcome::kNotFound;
}

void ReportDeleteFailure(Ui& ui, const std::string& name, const std::string& why) {
    ui.MessageBox("\r\nThe message could not be deleted from " + name + ".\r\n" + why + "\r\n" + name +
                      " is as it was.",
                  kCaption, kBoxExclamation);
}

bool CannotReadToEnd(Ui& ui, const std::string& path) {
    ui.MessageBox("\r\nCannot read " + path + " to its end.\r\nThe folder was not copied.", kCaption, kBoxExclamation);
    return false;
}

}  // namespace

std::string NameBlock(std::string_view text) {
    std::string block(text.substr(0, kBlockSize));
    block.resize(kBlockSize, ' ');
    return block;
}

bool CreateDatabaseFile(const std::string& path, std::string_view nameText, Ui& ui) {
    Result result = ReplaceFileAtomically(path, NameBlock(nameText));
    if (result.ok) return true;
    ui.MessageBox("\r\n" + result.error + "\r\nThe message file was not created.", kCaption, kBoxExclamation);
    return false;
}

std::string MessageBody(const EditBox& edit) {
    std::string body;
    for (int line = 0; line < edit.LineCount(); ++line) {
        const size_t start = body.size();
        body += edit.LineText(line);
        // Byte 227 (CP437 pi) is the line end itself: inside a line it would
        // split it in two, so it goes out as '*', as producers write it.
        std::replace(body.begin() + static_cast<std::ptrdiff_t>(start), body.end(), kQwkLineEnd, '*');
        body += kQwkLineEnd;
    }
    if (body.size() % kBlockSize != 0) body.append(kBlockSize - body.size() % kBlockSize, ' ');
    return body;
}

std::string MessageBodyUtf8(const EditBox& edit) {
    std::string body;
    for (int line = 0; line < edit.LineCount(); ++line) {
        const size_t start = body.size();
        body += edit.LineTextUtf8(line);
        // LF ends the line in UTF-8, as byte 227 does in CP437.
        std::replace(body.begin() + static_cast<std::ptrdiff_t>(start), body.end(), '\n', '*');
        body += '\n';
    }
    if (body.size() % kBlockSize != 0) body.append(kBlockSize - body.size() % kBlockSize, ' ');
    return body;
}

int NumBlocksFor(int64_t bodyBytes) {
    int64_t blocks = 1 + bodyBytes / kBlockSize + (bodyBytes % kBlockSize != 0 ? 1 : 0);
    return static_cast<int>(std::min<int64_t>(blocks, INT32_MAX));
}

bool AppendMessage(AppState& state, const EditBox& edit, const std::string& path, const std::tm& now,
                   bool keepNumDateTime, Ui& ui, Charset body) {
    const bool utf8 = body == Charset::kUtf8;
    int64_t lineBytes = 0;
    for (int line = 0; line < edit.LineCount(); ++line)
        lineBytes += (utf8 ? static_cast<int64_t>(edit.LineTextUtf8(line).size()) : edit.LineLength(line)) + 1;
    const int numBlocks = NumBlocksFor(lineBytes);
    if (numBlocks > kMaxBlocks) {
        ui.MessageBox("\r\nThis message is too long to be stored: it would take " + DecimalText(numBlocks) +
                          " blocks, and a message may have at most " + DecimalText(kMaxBlocks) + ".",
                      kCaption, kBoxExclamation);
        return false;
    }
    const QwkHeader header = BuildHeader(state, numBlocks, now, keepNumDateTime);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += utf8 ? MessageBodyUtf8(edit) : MessageBody(edit);

    static constexpr const char* kAsItWas = "The file is as it was.";
    static constexpr const char* kPartLeft = "The file could not be cut back and may hold part of it.";
    auto fail = [&](int error, const std::string& outcome) {
        ui.MessageBox("\r\nThe message could not be written to " + path + ":\r\n" + Reason(error) + "\r\n" + outcome,
                      kCaption, kBoxExclamation);
        return false;
    };
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno, "Nothing was written.");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return fail(error, "Nothing was written.");
    }
    const off_t oldSize = st.st_size;
    bool written = ::lseek(fd, oldSize, SEEK_SET) == oldSize && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (!written) {
        // Half a message would shift every message behind it off its blocks.
        bool restored = ::ftruncate(fd, oldSize) == 0;
        ::close(fd);
        return fail(error, restored ? kAsItWas : kPartLeft);
    }
    if (::close(fd) != 0) {
        error = errno;
        return fail(error, ::truncate(path.c_str(), oldSize) == 0 ? kAsItWas : kPartLeft);
    }

    HeaderFields& copy = state.header();
    copy.num = CopyOf(header.num);
    copy.date = CopyOf(header.date);
    copy.time = CopyOf(header.time);
    copy.blocks = CopyOf(header.blocks);
    copy.netTag = " ";
    return true;
}

void CheckFileSize(const std::string& path, Ui& ui, Sound& sound) {
    std::optional<int64_t> size = FileSize(path);
    if (!size || *size % kBlockSize == 0) return;
    sound.Play(sound::kAppError);
    ui.MessageBox("Error! Generated outbox file is not a valid size!", kCaption, kBoxOk);
}

void CheckFileSize(const std::string& path, Ui& ui) {
    SilentSound silent;
    CheckFileSize(path, ui, silent);
}

bool AppendToOutbox(AppState& state, const EditBox& edit, const std::tm& now, Ui& ui, Sound& sound, Charset body) {
    const PacketInfo& info = state.packetInfo();
    if (info.bbsId.empty() || info.msgFileName.empty()) {
        ui.MessageBox("\r\nNo packet has been read yet, so there is no BBS to send this message to.\r\n"
                      "Open a packet first; the message was not sent.",
                      kCaption, kBoxExclamation);
        return false;
    }
    const std::string outbox = OutboxDirectory(state.programDirectory);
    if (Result made = MakeDirectory(outbox); !made.ok) {
        ui.MessageBox("\r\n" + made.error + "\r\nThe message was not sent.", kCaption, kBoxExclamation);
        return false;
    }
    std::optional<std::string> name = FindFileNoCase(outbox, info.msgFileName);
    const std::string path = JoinPath(outbox, name.value_or(info.msgFileName));
    if (!name && !CreateDatabaseFile(path, info.bbsId, ui)) return false;
    if (!AppendMessage(state, edit, path, now, false, ui, body)) {
        // An outbox made for this message alone would go out as an empty reply.
        if (!name) RemoveFile(path);
        return false;
    }
    CheckFileSize(path, ui, sound);
    return true;
}

bool AppendToOutbox(AppState& state, const EditBox& edit, const std::tm& now, Ui& ui) {
    SilentSound silent;
    return AppendToOutbox(state, edit, now, ui, silent);
}

bool AppendToDatabase(AppState& state, const EditBox& edit, const std::string& fileName, const std::tm& now,
                      Ui& ui, Sound& sound) {
    const std::string& directory = state.programDirectory;
    std::optional<std::string> name = FindFileNoCase(directory, fileName);
    // The name block keeps the name as formed; the file itself gets the
    // upper-case name every database file has.
    const std::string path = JoinPath(directory, name.value_or(UpperAscii(fileName)));
    if (!name && !CreateDatabaseFile(path, fileName, ui)) return false;
    if (!AppendMessage(state, edit, path, now, true, ui)) {
        if (!name) RemoveFile(path);
        return false;
    }
    CheckFileSize(path, ui, sound);
    return true;
}

bool AppendToDatabase(AppState& state, const EditBox& edit, const std::string& fileName, const std::tm& now,
                      Ui& ui) {
    SilentSound silent;
    return AppendToDatabase(state, edit, fileName, now, ui, silent);
}

bool DeleteMessage(AppState& state, Ui& ui, Sound& sound) {
    const std::string directory = SourceDirectory(state);
    const std::string& sourceFileName = state.settings.sourceFileName;
    std::optional<std::string> name = FindFileNoCase(directory, sourceFileName);
    if (!name) return false;
    std::optional<int64_t> target = OffsetAtPosition(state);
    if (!target) return false;

    const std::string sourcePath = JoinPath(directory, *name);
    BlockFile in;
    if (!in.Open(sourcePath)) {
        ReportDeleteFailure(ui, *name, "It cannot be read: " + Reason(errno));
        return false;
    }
    // A temporary of ours, which start-up clears when a delete is killed.
    OutputFile out;
    if (!out.CreateBeside(sourcePath, ModeOf(sourcePath))) {
        if (!out.path().empty()) RemoveFile(out.path());
        ReportDeleteFailure(ui, *name, "Cannot write beside it: " + Reason(out.error()));
        return false;
    }
    const std::string tempPath = out.path();
    CopyOutcome outcome = CopyAllBut(in, out, *target, ui, sound);
    in.Close();
    if (outcome == CopyOutcome::kRemoved && !out.Finish()) outcome = CopyOutcome::kWriteFailed;
    if (outcome != CopyOutcome::kRemoved) {
        RemoveFile(tempPath);
        if (outcome == CopyOutcome::kNotFound)
            ReportDeleteFailure(ui, *name,
                                "The message on show is no longer in it; the file has changed since it was loaded.");
        else if (outcome == CopyOutcome::kReadFailed)
            ReportDeleteFailure(ui, *name, "It could not be read to its end.");
        else
            ReportDeleteFailure(ui, *name, "Cannot write " + tempPath + ": " + Reason(out.error()));
        return false;
    }

    Result backup = KeepBackup(directory, sourcePath, BackupName(sourceFileName, *name));
    if (!backup.ok) {
        RemoveFile(tempPath);
        ReportDeleteFailure(ui, *name, backup.error);
        return false;
    }
    if (::rename(tempPath.c_str(), sourcePath.c_str()) != 0) {
        int error = errno;
        RemoveFile(tempPath);
        ReportDeleteFailure(ui, *name, "Cannot replace it: " + Reason(error));
        return false;
    }
    SyncDirectory(directory);
    return true;
}

bool DeleteMessage(AppState& state, Ui& ui) {
    SilentSound silent;
    return DeleteMessage(state, ui, silent);
}

void DeleteShownMessage(AppState& state, Ui& ui, Sound& sound, const std::function<void()>& reload) {
    sound.Play(sound::kTrashButton);
    if (state.totalCount == 0) {
        ui.MessageBox("\r\nThis database has no messages to delete!", kCaption, kBoxInformation);
        return;
    }
    if (ui.MessageBox("\r\nDelete this message\r\nfrom this database?", kCaption,
                      kBoxYesNoQuestion | kBoxSecondDefault) != kAnswerYes)
        return;
    DeleteMessage(state, ui, sound);
    reload();
}

bool CopyDatabase(const AppState& state, std::string_view oldName, std::string_view newName, Ui& ui) {
    const std::string& directory = state.programDirectory;
    std::optional<std::string> oldFile = FindFileNoCase(directory, DatabaseFileName(oldName));
    if (!oldFile) return false;
    // One file for both names: its name block changes in place. Another
    // database's file is never written over.
    std::optional<std::string> newFile = FindFileNoCase(directory, DatabaseFileName(newName));
    if (newFile && !EqualsNoCase(*newFile, *oldFile)) {
        ui.MessageBox("\r\nSorry, the first 8 letters of folder names must be unique!", kCaption, kBoxStop);
        return false;
    }
    const std::string target = JoinPath(directory, newFile.value_or(DatabaseFileName(newName)));

    BlockFile in;
    const std::string oldPath = JoinPath(directory, *oldFile);
    if (!in.Open(oldPath)) {
        ui.MessageBox("\r\nCannot read " + oldPath + ": " + Reason(errno) + "\r\nThe folder was not copied.", kCaption,
                      kBoxExclamation);
        return false;
    }
    const int64_t size = in.size();
    std::string copy = NameBlock(newName);
    in.Skip(std::min<int64_t>(kBlockSize, size));
    QwkHeader raw;
    std::string body;
    // What lies behind the last message (padding, a piece shorter than a
    // block) holds no message and stays behind.
    while (size - in.position() >= kBlockSize) {
        const int64_t at = in.position();
        if (!ReadHeader(in, raw)) return CannotReadToEnd(ui, oldPath);
        const int32_t numBlocks = ParseNumBlocks(raw);
        if (!IsPlausible(numBlocks, size - in.position())) {
            if (IsPadding(std::string_view(reinterpret_cast<const char*>(&raw), kBlockSize)) &&
                FirstDataAt(in, at) >= size)
                break;
            ui.MessageBox("\r\nMessage header size error in database.\r\nThe header at byte " + DecimalText(at) +
                              " of " + *oldFile + " gives NumBlocks " + DecimalText(numBlocks) + ", and " +
                              DecimalText(size - in.position()) +
                              " bytes follow it.\r\nThe folder was not copied.",
                          kCaption, kBoxExclamation);
            return false;
        }
        if (!in.ReadText(body, BodyBytes(numBlocks))) return CannotReadToEnd(ui, oldPath);
        copy.append(reinterpret_cast<const char*>(&raw), kBlockSize);
        copy += body;
    }
    Result result = ReplaceFileAtomically(target, copy);
    if (result.ok) return true;
    ui.MessageBox("\r\n" + result.error + "\r\nThe folder was not copied.", kCaption, kBoxExclamation);
    return false;
}

}  // namespace lp
