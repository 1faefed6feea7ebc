// SPDX-License-Identifier: MIT
#include "EntryPlacement.h"

#include "FixedText.h"

namespace {

// Finds a free slot for a program, then fills it in a separate step. FindPlacement turns the
// user's number, counted from 1, into indices from 0 or a refusal. RegisterAt uses those indices
// unchecked, so it needs a placement whose Found() is true.
int FirstEmptySlot(const MenuPage& page)
{
    for (int position = 0; position < kEntriesPerPage; ++position) {
        if (!IsRegistered(page.Entries[position].Flag))
            return position;
    }
    return -1;
}

Placement Refused(PlacementRefusal why)
{
    Placement refused;
    refused.Refusal = why;
    return refused;
}

Placement OnPage(const LauncherData& data, int page)
{
    const int position = FirstEmptySlot(data.Pages[page]);
    if (position < 0)
        return Refused(PlacementRefusal::PageFull);
    Placement found;
    found.Page = page;
    found.Position = position;
    return found;
}

}  // namespace

bool PlacementTarget::IsValid() const
{
    switch (Kind) {
    // A number given without a page or Quick kind is refused, not ignored.
    case PlacementKind::FirstPageWithRoom: return Number == 0;
    case PlacementKind::Page: return Number >= 1 && Number <= kEntryPageCount;
    case PlacementKind::Quick: return Number >= 1 && Number <= kQuickCount;
    }
    return false;
}

Placement FindPlacement(const LauncherData& data, const PlacementTarget& target)
{
    // Must come first: the indexing below subtracts 1, so number 1 reads element 0 and an
    // unchecked 0 would read element -1.
    if (!target.IsValid())
        return Refused(PlacementRefusal::NoSuchPlace);
    if (target.Kind == PlacementKind::Page)
        return OnPage(data, target.Number - 1);
    if (target.Kind == PlacementKind::Quick) {
        if (IsRegistered(data.QuickEntries[target.Number - 1].Flag))
            return Refused(PlacementRefusal::QuickRegistered);
        Placement found;
        found.Quick = target.Number - 1;
        return found;
    }
    // A full page only moves the search on, so the lowest page with room wins.
    for (int page = 0; page < kEntryPageCount; ++page) {
        const Placement found = OnPage(data, page);
        if (found.Found())
            return found;
    }
    return Refused(PlacementRefusal::NoPageWithRoom);
}

void RegisterAt(LauncherData& data, const Placement& place, const char* name, const char* link)
{
    if (place.IsQuick()) {
        QuickEntry& quick = data.QuickEntries[place.Quick];
        quick.Flag = 1;
        CopyText(quick.Name, name);
        CopyText(quick.Link, link);
        return;
    }
    MenuEntry& entry = data.Pages[place.Page].Entries[place.Position];
    entry.Flag = 1;
    CopyText(entry.Name, name);
    CopyText(entry.Link, link);
    // A slot counts as empty by its Flag alone, so an icon path from an earlier entry could still
    // be here.
    entry.IconFile[0] = '\0';
}
