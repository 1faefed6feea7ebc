// SPDX-License-Identifier: MIT
#include "DataFileWatch.h"

#include "MenuFile.h"
#include "SettingsFile.h"

#include <QSocketNotifier>

#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A file closed after writing (cp, an editor saving in place), renamed into
// place or away, made or removed; attribute and access events are not
// asked for, so reading a file wakes nothing.
constexpr std::uint32_t kWatchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
constexpr std::size_t kEventBufferSize = 16 * (sizeof(inotify_event) + NAME_MAX + 1);

bool NamesDataFile(const inotify_event& event)
{
    return event.len > 0 && (std::strcmp(event.name, kSettingsFileName) == 0 || std::strcmp(event.name, kMenuFileName) == 0);
}

}  // namespace

DataFileWatch::DataFileWatch(std::string dataFolder) : Folder(std::move(dataFolder)) {}

DataFileWatch::~DataFileWatch()
{
    Events.reset();
    if (Fd >= 0)
        close(Fd);
}

void DataFileWatch::TakeAsKnown(int files)
{
    if (files & kSettingsDataFile)
        KnownSettings = CurrentIdentity(Folder + kSettingsFileName);
    if (files & kMenuDataFile)
        KnownMenu = CurrentIdentity(Folder + kMenuFileName);
}

int DataFileWatch::TakeChanged()
{
    int changed = kNoDataFile;
    if (CurrentIdentity(Folder + kSettingsFileName) != KnownSettings)
        changed |= kSettingsDataFile;
    if (CurrentIdentity(Folder + kMenuFileName) != KnownMenu)
        changed |= kMenuDataFile;
    TakeAsKnown(changed);
    return changed;
}

bool DataFileWatch::Start(std::function<void()> maybeChanged)
{
    if (Fd >= 0)
        return true;
    Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (Fd < 0)
        return false;
    if (inotify_add_watch(Fd, Folder.c_str(), kWatchedEvents | IN_ONLYDIR) < 0) {
        close(Fd);
        Fd = -1;
        return false;
    }
    MaybeChanged = std::move(maybeChanged);
    Events = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
    QObject::connect(Events.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
    return true;
}

// All pending events at once: a save of ours is several (its temporary
// made, written, renamed), and the lock file and the temporaries are no
// concern of the panel's.
void DataFileWatch::ReadEvents()
{
    alignas(inotify_event) char buffer[kEventBufferSize];
    bool dataFileTouched = false;
    for (;;) {
        const ssize_t got = read(Fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            dataFileTouched = dataFileTouched || NamesDataFile(*event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (dataFileTouched && MaybeChanged)
        MaybeChanged();
}
