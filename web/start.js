// Starts the page. The persistence layer's boot() takes this place once it exists.
paintFrame();
