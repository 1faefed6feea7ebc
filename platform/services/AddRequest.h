// SPDX-License-Identifier: MIT
#pragma once

#include "EntryPlacement.h"

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// The one request of the one-panel channel that carries data: a file to be
// registered, and where. Its text is a fixed line naming the target, then
// the path up to a NUL byte, and nothing after it; the answer is a fixed
// line, added or refused, then one line for the user.

constexpr std::size_t kLongestAddPath = PATH_MAX - 1;
// The answer's line names the path, with a few words around it.
constexpr std::size_t kLongestAnswerLine = kLongestAddPath + 1024;

struct AddRequest {
    std::string Path;  // absolute, no NUL byte, at most kLongestAddPath bytes
    PlacementTarget Target;
};

struct AddAnswer {
    bool Added = false;
    std::string Line;  // where it went, or why not; no line end
};

// What the bytes received so far are: the start of a message, something
// else, or a whole message (given back).
enum class MessageState { Incomplete, Malformed, Complete };

// Empty when `request` is none the channel carries: a relative or empty
// path, one with a NUL byte or past the bound, a target out of range.
std::string AddRequestText(const AddRequest& request);
MessageState ReadAddRequest(std::string_view received, AddRequest& request);

// Control characters in the line are written as '?', so the answer is one
// line whatever a file's name holds; the line is cut at its bound.
std::string AddAnswerText(const AddAnswer& answer);
// Read once the panel has closed the connection: anything short is malformed.
MessageState ReadAddAnswer(std::string_view received, AddAnswer& answer);
