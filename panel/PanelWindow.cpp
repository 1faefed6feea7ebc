// Replaced by the panel window.
