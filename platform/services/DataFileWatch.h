// SPDX-License-Identifier: MIT
#pragma once

#include "FileIdentity.h"

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

// The data files, as flags: which of them changed, which to read.
enum DataFiles : int { kNoDataFile = 0, kSettingsDataFile = 1, kMenuDataFile = 2, kBothDataFiles = 3 };

// Kestrapad.ini and Menu.dat as other programs leave them. The folder is
// watched through inotify, not the files: editors and sync tools replace a
// file by renaming another over it. Nothing runs while nothing changes.
// Whether a change is another program's is told by the file's identity: the
// panel's own reads and saves make what is there known.
class DataFileWatch {
public:
    explicit DataFileWatch(std::string dataFolder);
    ~DataFileWatch();
    DataFileWatch(const DataFileWatch&) = delete;
    DataFileWatch& operator=(const DataFileWatch&) = delete;

    // What `files` are now is what the panel holds: just before it reads
    // them, just after it saved them.
    void TakeAsKnown(int files);
    // The files that are no longer as last known; known from now on.
    int TakeChanged();
    // Calls `maybeChanged` on the GUI thread whenever a data file was written,
    // renamed, created or removed in the folder, the panel's own saves too.
    // False when the folder cannot be watched.
    bool Start(std::function<void()> maybeChanged);

private:
    void ReadEvents();

    std::string Folder;
    FileIdentity KnownSettings;
    FileIdentity KnownMenu;
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Events;
    std::function<void()> MaybeChanged;
};
