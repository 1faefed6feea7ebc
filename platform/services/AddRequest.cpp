// SPDX-License-Identifier: MIT
#include "AddRequest.h"

#include "LauncherData.h"

#include <string>

namespace {

constexpr std::string_view kAddPrefix = "kestrapad: add ";
constexpr std::string_view kAnyPageText = "to the first page with room\n";
constexpr std::string_view kPageText = "to page ";
constexpr std::string_view kQuickText = "as quick ";
constexpr std::string_view kAddedText = "kestrapad: added\n";
constexpr std::string_view kRefusedText = "kestrapad: refused\n";
// A POSIX path can hold a line end but never a NUL byte, so this marks the end of a path without
// any escaping.
constexpr char kPathEnd = '\0';
constexpr char kLineEnd = '\n';

// The cast keeps bytes from 0x80 up out of the range, so UTF-8 text in a file name passes
// unchanged.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The line that names `target`; empty for a target out of range.
std::string TargetLine(const PlacementTarget& target)
{
    if (!target.IsValid())
        return std::string();
    std::string line(kAddPrefix);
    switch (target.Kind) {
    // This text already ends its line and has no number, so it returns here. The other kinds go on
    // to the number: "kestrapad: add to page 3" and a line end.
    case PlacementKind::FirstPageWithRoom: return line.append(kAnyPageText);
    case PlacementKind::Page: line.append(kPageText); break;
    case PlacementKind::Quick: line.append(kQuickText); break;
    }
    return line + std::to_string(target.Number) + kLineEnd;
}

// Every target the channel carries: the fixed set of first lines.
template <typename Visit>
bool AnyTarget(Visit visit)
{
    // A visitor that returns true stops the walk, and AnyTarget then returns true.
    if (visit(PlacementTarget{PlacementKind::FirstPageWithRoom, 0}))
        return true;
    for (int page = 1; page <= kEntryPageCount; ++page)
        if (visit(PlacementTarget{PlacementKind::Page, page}))
            return true;
    for (int quick = 1; quick <= kQuickCount; ++quick)
        if (visit(PlacementTarget{PlacementKind::Quick, quick}))
            return true;
    return false;
}

bool IsCarriedPath(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.size() <= kLongestAddPath &&
           path.find(kPathEnd) == std::string_view::npos;
}

// The path after the first line: whole at its NUL byte, with nothing after it.
MessageState ReadPath(std::string_view rest, std::string& path)
{
    const std::size_t end = rest.find(kPathEnd);
    // Without a NUL byte the path may still be arriving, but only while it starts with '/' and is
    // within the bound. Past that it is malformed, so a sender that never ends its path is not
    // waited for.
    if (end == std::string_view::npos)
        return rest.size() <= kLongestAddPath && (rest.empty() || rest.front() == '/') ? MessageState::Incomplete
                                                                                        : MessageState::Malformed;
    // The NUL must be the last byte received: anything behind it spoils the whole message.
    if (end + 1 != rest.size() || !IsCarriedPath(rest.substr(0, end)))
        return MessageState::Malformed;
    path.assign(rest.substr(0, end));
    return MessageState::Complete;
}

}  // namespace

std::string AddRequestText(const AddRequest& request)
{
    const std::string line = TargetLine(request.Target);
    if (line.empty() || !IsCarriedPath(request.Path))
        return std::string();
    // The closing NUL counts in the string's size. The text must be sent by size, since a C string
    // would lose that byte and the reader would stay at Incomplete.
    return line + request.Path + kPathEnd;
}

MessageState ReadAddRequest(std::string_view received, AddRequest& request)
{
    // Stays Malformed unless some target's line begins with the received bytes or the bytes begin
    // with a whole line. `request` is changed only when the result is Complete.
    MessageState state = MessageState::Malformed;
    AnyTarget([&](const PlacementTarget& target) {
        const std::string line = TargetLine(target);
        if (received.size() < line.size()) {
            // Too short for this line but equal to its start, so more bytes may complete it; no
            // bytes at all are Incomplete too. The walk goes on, because another target's shorter
            // line may already be whole.
            if (std::string_view(line).substr(0, received.size()) == received)
                state = MessageState::Incomplete;
            return false;
        }
        // The line end is part of the comparison, so a number that is the start of a longer one
        // cannot match in its place.
        if (received.substr(0, line.size()) != line)
            return false;
        state = ReadPath(received.substr(line.size()), request.Path);
        if (state == MessageState::Complete)
            request.Target = target;
        // The first line has settled the target, so the walk stops even when the path is
        // incomplete or malformed.
        return true;
    });
    return state;
}

std::string AddAnswerText(const AddAnswer& answer)
{
    std::string text(answer.Added ? kAddedText : kRefusedText);
    // Each byte gives exactly one byte, so cutting before the replacement keeps the written line
    // within the bound that ReadAddAnswer checks.
    for (const char c : std::string_view(answer.Line).substr(0, kLongestAnswerLine))
        text += IsControl(c) ? '?' : c;
    return text + kLineEnd;
}

MessageState ReadAddAnswer(std::string_view received, AddAnswer& answer)
{
    for (const std::string_view first : {kAddedText, kRefusedText}) {
        if (received.substr(0, first.size()) != first)
            continue;
        const std::string_view line = received.substr(first.size());
        // The extra 1 is the line end. A line holding nothing else is accepted and gives an empty
        // Line.
        if (line.empty() || line.back() != kLineEnd || line.size() > kLongestAnswerLine + 1)
            return MessageState::Malformed;
        // A line end is itself a control character, so a second line makes the answer malformed.
        for (const char c : line.substr(0, line.size() - 1))
            if (IsControl(c))
                return MessageState::Malformed;
        answer.Added = first == kAddedText;
        answer.Line.assign(line.substr(0, line.size() - 1));
        return MessageState::Complete;
    }
    return MessageState::Malformed;
}
