// SPDX-License-Identifier: MIT
#include "DibImage.h"

#include "FileReport.h"
#include "WholeFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr std::size_t kHeadersSize = sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader);
// Larger than any background a panel could show; a header claiming more is
// corrupt, and allocating it would only exhaust memory.
constexpr std::uint32_t kLargestFileSize = 256u * 1024u * 1024u;
constexpr unsigned char kSignature[2] = {'B', 'M'};

std::atomic<std::uint64_t> LoadCounter{0};

bool ReadBytes(std::FILE* file, void* target, std::size_t size)
{
    return std::fread(target, 1, size, file) == size;
}

long FileSize(std::FILE* file)
{
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long>(status.st_size);
}

// A picture that is refused or held only in part is told to the file report.
void ReportLoad(const char* path, long fileSize, const BitmapFileHeader& header, bool accepted)
{
    const FileDrops drops(path);
    if (!drops.IsWanted())
        return;
    const std::string held = std::to_string(fileSize) + " bytes";
    if (fileSize < static_cast<long>(kHeadersSize))
        drops.WholeFile("shorter than the bitmap headers (" + held + "): not shown");
    else if (std::memcmp(&header.bfType, kSignature, sizeof kSignature) != 0)
        drops.WholeFile("no \"BM\" signature: not shown");
    else if (!accepted)
        drops.WholeFile("the header gives a file size of " + std::to_string(header.bfSize) + " bytes (" +
                        std::to_string(kHeadersSize) + " to " + std::to_string(kLargestFileSize) + " are read): not shown");
    else if (header.bfSize < static_cast<unsigned long>(fileSize))
        drops.WholeFile("the header gives a file size of " + std::to_string(header.bfSize) + " bytes, the file holds " +
                        held + ": cut to the header's size");
    else if (header.bfSize > static_cast<unsigned long>(fileSize))
        drops.WholeFile("the header gives a file size of " + std::to_string(header.bfSize) + " bytes, the file holds " +
                        held + ": what it lacks is not drawn");
}

}  // namespace

int DibImage::ReadHeaders(std::FILE* file)
{
    unsigned char headers[kHeadersSize];
    if (std::fseek(file, 0, SEEK_SET) != 0 || !ReadBytes(file, headers, sizeof headers))
        return 0;
    std::memcpy(&FileHeader, headers, sizeof FileHeader);
    std::memcpy(&InfoHeader, headers + sizeof FileHeader, sizeof InfoHeader);
    return std::memcmp(headers, kSignature, sizeof kSignature) == 0 ? 1 : 0;
}

// Holds min(bfSize, the file's size) bytes: a header that claims more than
// the file has keeps what exists, and decoding reads no further.
int DibImage::Load(const char* path)
{
    Release();
    // A FIFO, a device or a folder named as the picture is refused at once.
    std::FILE* file = OpenRegularStream(path);
    if (file == nullptr)
        return 0;

    const long fileSize = FileSize(file);
    bool loaded = fileSize >= static_cast<long>(kHeadersSize) && ReadHeaders(file) == 1
                  && FileHeader.bfSize >= kHeadersSize && FileHeader.bfSize <= kLargestFileSize;
    ReportLoad(path, fileSize, FileHeader, loaded);
    if (loaded) {
        const std::size_t held = std::min<std::size_t>(FileHeader.bfSize, static_cast<std::size_t>(fileSize));
        FileImage.resize(held);
        loaded = std::fseek(file, 0, SEEK_SET) == 0 && ReadBytes(file, FileImage.data(), held);
    }
    std::fclose(file);

    if (!loaded) {
        std::vector<std::uint8_t>().swap(FileImage);
        return 0;
    }
    Loaded = 1;
    LoadGeneration = ++LoadCounter;
    return 1;
}

int DibImage::Release()
{
    if (!IsLoaded())
        return 0;
    std::vector<std::uint8_t>().swap(FileImage);
    Decoded = DibPixels();
    Loaded = 0;
    return 1;
}

// Load keeps at least the headers, so held bytes are a load not yet decoded.
const DibPixels& DibImage::Pixels()
{
    if (!FileImage.empty()) {
        DecodeDib(FileImage.data(), FileImage.size(), Decoded, kOpaqueAlpha);
        std::vector<std::uint8_t>().swap(FileImage);
    }
    return Decoded;
}

int DibImage::Draw(DibTarget& target)
{
    if (!IsLoaded())
        return 0;
    const Rect whole{0, 0, Width(), Height()};
    target.DrawDib(Pixels(), whole, whole);
    return 1;
}

// Both rectangles are in display coordinates, as the decoded rows are.
int DibImage::DrawPart(DibTarget& target, const Rect& destination, const Rect& source)
{
    if (!IsLoaded())
        return 0;
    target.DrawDib(Pixels(), destination, source);
    return 1;
}
