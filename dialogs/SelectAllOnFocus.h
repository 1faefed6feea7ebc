#pragma once

class Dialog;

// EM_SETSEL 0..-1 and EM_SCROLLCARET: the whole text of edit field `id` selected.
void SelectAllOnFocus(Dialog& dialog, int id);
