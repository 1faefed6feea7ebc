// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Where the readers tell what they leave out of a file: a line skipped, a
// line or a value cut to its buffer, a picture cut or refused. What is read
// stays the same whether anyone listens or not.
class FileReport {
public:
    virtual ~FileReport() = default;
    // Whether the report is read at all; readers look for nothing when not.
    virtual bool IsWanted() const = 0;
    // `line` (from 1; kWholeFile for the file as a whole) of `path` was left
    // out or cut, for `reason`: code page 932 text, our own words in ASCII.
    virtual void Dropped(const std::string& path, int line, const std::string& reason) = 0;
};

constexpr int kWholeFile = 0;

// The report the readers tell; none until one is set, once at start-up.
void SetFileReport(FileReport* report);

// What one reading of one file tells the report, when it is wanted.
class FileDrops {
public:
    explicit FileDrops(const std::string& path);
    bool IsWanted() const { return Report != nullptr; }
    void Line(int line, const std::string& reason) const;
    void WholeFile(const std::string& reason) const;

private:
    FileReport* Report;
    std::string Path;  // kept only when the report is wanted
};
