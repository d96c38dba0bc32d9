// Starts the page.
boot();
