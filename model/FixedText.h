// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Byte operations on code page 932 texts held in fixed-size buffers.

// True for the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char byte);

// The number of bytes of `text` (of `length` bytes) that fit in `maxBytes`
// without cutting a double-byte character in two.
std::size_t SafeCutLength(const char* text, std::size_t length, std::size_t maxBytes);

// Copies `source` into `target` of `size` bytes (terminator included), cut at
// size - 1 bytes and never inside a double-byte character.
void CopyText(char* target, std::size_t size, const char* source);
void CopyText(char* target, std::size_t size, const char* source, std::size_t length);

template <std::size_t N>
void CopyText(char (&target)[N], const char* source) { CopyText(target, N, source); }
