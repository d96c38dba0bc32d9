// Starts the page. Part 3.2's boot() takes this place once persistence exists.
paintFrame();
