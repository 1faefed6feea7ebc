// SPDX-License-Identifier: MIT
#include "DrawnTextCache.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Sized by what a clock tick redraws: of its two lines only the date comes
// back unchanged (the time, new every second, is not remembered at all);
// the second place keeps a label of a full paint from pushing the date out.
// More drawings would be memory kept for texts that are not drawn again
// over the same pixels.
constexpr std::size_t kMaxDrawings = 2;
// A label line takes about 11 KiB before and after, 45 KiB at a ratio of 2
// (a quarter of the bound).
constexpr std::size_t kMaxBytes = 192 * 1024;

// The rectangles whose last text is kept: every label line of a window.
constexpr std::size_t kMaxLastTexts = 32;

bool SameDrawing(const DrawnTextCache::Drawing& a, const DrawnTextCache::Drawing& b)
{
    return a.Rect == b.Rect && a.Color == b.Color && a.Ratio == b.Ratio && a.Direction == b.Direction &&
           a.Text == b.Text && a.Font == b.Font;
}

bool SamePixels(const QImage& image, const QRect& area, const QImage& copy)
{
    if (copy.size() != area.size() || copy.format() != image.format())
        return false;
    const std::size_t rowBytes = std::size_t(area.width()) * std::size_t(image.depth() / 8);
    const std::size_t offset = std::size_t(area.left()) * std::size_t(image.depth() / 8);
    for (int row = 0; row < area.height(); ++row)
        if (std::memcmp(image.constScanLine(area.top() + row) + offset, copy.constScanLine(row), rowBytes) != 0)
            return false;
    return true;
}

void CopyPixels(const QImage& copy, QImage& image, const QRect& area)
{
    const std::size_t rowBytes = std::size_t(area.width()) * std::size_t(image.depth() / 8);
    const std::size_t offset = std::size_t(area.left()) * std::size_t(image.depth() / 8);
    // Not memcpy: built for size, it would be inlined as a byte-wise string move.
    for (int row = 0; row < area.height(); ++row)
        std::copy_n(copy.constScanLine(row), rowBytes, image.scanLine(area.top() + row) + offset);
}

std::size_t BytesOf(const QImage& image)
{
    return std::size_t(image.sizeInBytes());
}

}  // namespace

bool DrawnTextCache::Replay(const Drawing& drawing, QImage& image, const QRect& area)
{
    Entry* entry = Find(drawing, image, area);
    if (!entry)
        return false;
    CopyPixels(entry->After, image, area);
    entry->LastUse = ++Uses;
    return true;
}

bool DrawnTextCache::WorthRemembering(const Drawing& drawing)
{
    const auto seen = std::find_if(LastTexts.begin(), LastTexts.end(),
                                   [&drawing](const LastText& last) { return last.Rect == drawing.Rect; });
    if (seen == LastTexts.end()) {
        if (LastTexts.size() >= kMaxLastTexts)
            LastTexts.pop_back();
        LastTexts.insert(LastTexts.begin(), LastText{drawing.Rect, drawing.Text});
        return false;
    }
    const bool unchanged = seen->Text == drawing.Text;
    if (!unchanged)
        seen->Text = drawing.Text;
    std::rotate(LastTexts.begin(), seen, seen + 1);
    return unchanged;
}

void DrawnTextCache::Remember(const Drawing& drawing, QImage before, QImage after)
{
    const std::size_t bytes = BytesOf(before) + BytesOf(after);
    if (bytes > kMaxBytes / 4)
        return;
    MakeRoomFor(bytes);
    Entries.push_back(Entry{drawing, std::move(before), std::move(after), ++Uses});
    Bytes += bytes;
}

DrawnTextCache::Entry* DrawnTextCache::Find(const Drawing& drawing, const QImage& image, const QRect& area)
{
    for (Entry& entry : Entries)
        if (SameDrawing(entry.Key, drawing) && SamePixels(image, area, entry.Before))
            return &entry;
    return nullptr;
}

void DrawnTextCache::MakeRoomFor(std::size_t bytes)
{
    while (!Entries.empty() && (Entries.size() >= kMaxDrawings || Bytes + bytes > kMaxBytes)) {
        const auto oldest = std::min_element(Entries.begin(), Entries.end(),
                                             [](const Entry& a, const Entry& b) { return a.LastUse < b.LastUse; });
        Bytes -= BytesOf(oldest->Before) + BytesOf(oldest->After);
        Entries.erase(oldest);
    }
}
