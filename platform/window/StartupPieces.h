// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// A startup-notification message travels in client messages of 20 bytes
// each; its closing zero byte travels too, so a message whose length is a
// multiple of 20 ends in a piece of zeros.
constexpr std::size_t kStartupBytesPerPiece = 20;
using StartupPiece = std::array<char, kStartupBytesPerPiece>;

// The pieces of `message` in the order they are sent, the last padded with zeros.
std::vector<StartupPiece> StartupPieces(const std::string& message);
