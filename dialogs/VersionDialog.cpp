// Replaced by the version dialog.
