// SPDX-License-Identifier: MIT
#include "StartupPieces.h"

#include <algorithm>
#include <cstring>

std::vector<StartupPiece> StartupPieces(const std::string& message)
{
    const std::size_t total = message.size() + 1;  // the closing zero byte
    std::vector<StartupPiece> pieces;
    pieces.reserve((total + kStartupBytesPerPiece - 1) / kStartupBytesPerPiece);
    for (std::size_t offset = 0; offset < total; offset += kStartupBytesPerPiece) {
        StartupPiece piece {};
        std::memcpy(piece.data(), message.c_str() + offset, std::min(kStartupBytesPerPiece, total - offset));
        pieces.push_back(piece);
    }
    return pieces;
}
